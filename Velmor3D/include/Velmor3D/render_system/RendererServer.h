#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/SharedPtr.h>

#include <vector>

namespace Velmor3D
{
// The drivers the plug-ins registered, in registration order.
class VELMOR3D_API RendererServer
{
public:
    RendererServer() = default;
    ~RendererServer() { Cleanup(); }
    RendererServer(const RendererServer&) = delete;
    RendererServer& operator=(const RendererServer&) = delete;

    void AddRendererDriver(Velmor::Templates::SharedPtr<RendererDriver> p_pDriver);
    // Null when the index is not below the count.
    Velmor::Templates::SharedPtr<RendererDriver> GetDriver(unsigned int p_uiIndex) const;
    unsigned int GetDriverCount() const { return static_cast<unsigned int>(m_drivers.size()); }
    void Cleanup();

private:
    friend class Root;
    // Drops the drivers registered from position p_uiCount on: those of a plug-in whose registration failed.
    void _removeDriversFrom(unsigned int p_uiCount);

    std::vector<Velmor::Templates::SharedPtr<RendererDriver>> m_drivers;
};
} // namespace Velmor3D
