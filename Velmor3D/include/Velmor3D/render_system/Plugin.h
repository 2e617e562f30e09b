#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/DynamicLibrary.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A render-system plug-in library and its two entry points. Copies share the library, which the last
// copy unloads.
class VELMOR3D_API Plugin
{
public:
    using GetRequiredVersionFunction = void (*)(int& p_version);
    using RegisterPluginFunction = void (*)(Root& p_root);

    // Loads the library and finds "GetRequiredVersion" and "RegisterPlugin"; throws Exception (after a
    // line on the standard error stream) when either step fails.
    explicit Plugin(const Velmor::String& p_fileName);
    Plugin(const Plugin&) = default;
    ~Plugin();

    void RegisterPlugin(Root& p_root) const { m_pfnRegisterPlugin(p_root); }
    void GetRequiredVersion(int& p_version) const { m_pfnGetRequiredVersion(p_version); }

private:
    Plugin& operator=(const Plugin&) = default;

    GetRequiredVersionFunction m_pfnGetRequiredVersion = nullptr;
    RegisterPluginFunction m_pfnRegisterPlugin = nullptr;
    Velmor::Templates::SharedPtr<Velmor::Utils::DynamicLibrary> m_pLibrary;
};
} // namespace Velmor3D
