#pragma once

#include <Velmor3D/render_system/OverlayRenderer.h>

namespace Lumen
{
class GlRenderSystem;

// Draws a panel as rectangles of window pixels, filled with the first pass of a material: its diffuse
// colour, unlit, and its textures, whose top left corner is the rectangle's. Meant for the render
// system's overlay brackets, which give the window's pixels from its top left.
class GlOverlayRenderer : public Velmor3D::OverlayRenderer
{
public:
    explicit GlOverlayRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    // The panel's rectangle.
    void DrawPanel() override;
    // The four border strips inside the rectangle, and the panel's material in what they leave.
    void DrawBorderPanel() override;

private:
    GlRenderSystem& m_system;
};
} // namespace Lumen
