/*
 * Keeps the drivers that plug-ins register in order of arrival, so that an index names a driver
 * and a failed registration can be undone by cutting the end of the list.
 */
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>

namespace Velmor3D
{
RendererDriver::~RendererDriver() = default;

void RendererServer::AddRendererDriver(Velmor::Templates::SharedPtr<RendererDriver> p_pDriver)
{
    m_drivers.push_back(p_pDriver);
}

// An index past the end gives an empty pointer.
Velmor::Templates::SharedPtr<RendererDriver> RendererServer::GetDriver(unsigned int p_uiIndex) const
{
    return p_uiIndex < m_drivers.size() ? m_drivers[p_uiIndex]
                                        : Velmor::Templates::SharedPtr<RendererDriver>();
}

// Keeps the first p_uiCount drivers: with three drivers and a count of 1, those at 1 and 2 go. A
// count at or above the size changes nothing.
void RendererServer::_removeDriversFrom(unsigned int p_uiCount)
{
    if (p_uiCount < m_drivers.size())
    {
        m_drivers.erase(m_drivers.begin() + p_uiCount, m_drivers.end());
    }
}

void RendererServer::Cleanup()
{
    m_drivers.clear();
}
} // namespace Velmor3D
