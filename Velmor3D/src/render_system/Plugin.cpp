/*
 * Opens a plug-in library and looks up its two entry points; each failed step throws, so a Plugin
 * that finishes construction has both functions.
 */
#include <Velmor3D/render_system/Plugin.h>
#include <VelmorUtils/Exception.h>

#include <iostream>

using Velmor::String;

namespace Velmor3D
{
namespace
{
[[noreturn]] void Fail(const char* p_step, const Velmor::Utils::DynamicLibrary& p_library)
{
    std::cerr << p_step << p_library.GetLastError() << std::endl;
    throw Velmor::Utils::Exception(String(p_step) + p_library.GetLastError(), __FILE__,
                                   "Velmor3D::Plugin::Plugin", __LINE__);
}
} // namespace

Plugin::Plugin(const String& p_fileName) : m_pLibrary(new Velmor::Utils::DynamicLibrary)
{
    std::cout << "Plugin name [" << p_fileName << "]" << std::endl;
    if (!m_pLibrary->Open(p_fileName))
    {
        Fail("Error encountered while loading plugin : ", *m_pLibrary);
    }
    // The cast checks nothing: the exported function must really have the type
    // GetRequiredVersionFunction, or calling it is undefined behaviour. The lookup uses the plain
    // name, so an export with a C++ mangled name is not found. The same holds for RegisterPlugin.
    m_pfnGetRequiredVersion =
        reinterpret_cast<GetRequiredVersionFunction>(m_pLibrary->GetFunction("GetRequiredVersion"));
    if (!m_pfnGetRequiredVersion)
    {
        Fail("Error encountered while loading plugin factory : ", *m_pLibrary);
    }
    m_pfnRegisterPlugin = reinterpret_cast<RegisterPluginFunction>(m_pLibrary->GetFunction("RegisterPlugin"));
    if (!m_pfnRegisterPlugin)
    {
        Fail("Error encountered while loading plugin destroyer : ", *m_pLibrary);
    }
}

Plugin::~Plugin() = default;
} // namespace Velmor3D
