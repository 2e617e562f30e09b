/*
 * Builds the one render system on first request and keeps ownership, so callers borrow a pointer
 * the driver outlives.
 */
#include "GlRendererDriver.h"
#include "GlRenderSystem.h"

namespace Lumen
{
GlRendererDriver::GlRendererDriver() = default;

GlRendererDriver::~GlRendererDriver() = default;

Velmor3D::RenderSystem* GlRendererDriver::CreateRenderSystem()
{
    if (!m_pRenderSystem)
    {
        m_pRenderSystem = std::make_unique<GlRenderSystem>();
    }
    return m_pRenderSystem.get();
}
} // namespace Lumen
