#pragma once

#include <Velmor3D/render_system/RendererDriver.h>

#include <memory>

namespace Lumen
{
class GlRenderSystem;

// The plug-in's driver. It owns the render system, which goes with it, before the library is unloaded.
class GlRendererDriver : public Velmor3D::RendererDriver
{
public:
    GlRendererDriver();
    ~GlRendererDriver() override;

    Velmor::String GetName() const override { return "OpenGL 2.1 render system"; }
    // Makes the render system the first time; later calls answer the same one.
    Velmor3D::RenderSystem* CreateRenderSystem() override;

private:
    std::unique_ptr<GlRenderSystem> m_pRenderSystem;
};
} // namespace Lumen
