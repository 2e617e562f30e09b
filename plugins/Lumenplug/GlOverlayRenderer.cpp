/*
 * Draws overlay panels as immediate-mode quads in the first pass of their material. Both draw
 * methods check the type of the target and that a context is current, work out rectangles from the
 * bounds, and hand them to Fill, which applies the pass, emits the corners and removes the pass. Y
 * grows downwards, so a rectangle's y is its top edge.
 */
#include "GlOverlayRenderer.h"
#include "GlRenderSystem.h"

#include <Velmor3D/render_system/BorderPanelOverlay.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <initializer_list>

using Velmor::Templates::SharedPtr;

namespace Lumen
{
namespace
{
// Top left corner and extent. Fill skips one whose width or height is not positive, so callers may
// pass empty strips.
struct Rectangle
{
    float m_x;
    float m_y;
    float m_width;
    float m_height;
};

void Corner(unsigned int p_uiUnits, float p_s, float p_t, float p_x, float p_y)
{
    for (unsigned int l_uiUnit = 0; l_uiUnit < p_uiUnits; ++l_uiUnit)
    {
        // glVertex2f takes the texture coordinates current when it is called, so those of the
        // units are set before it.
        glMultiTexCoord2f(GLenum(GL_TEXTURE0 + l_uiUnit), p_s, p_t);
    }
    glVertex2f(p_x, p_y);
}

// The rectangles in the first pass of the material; nothing without one. The corners run clockwise on
// the screen, as the engine's front faces do.
void Fill(const SharedPtr<Velmor3D::Material>& p_pMaterial, std::initializer_list<Rectangle> p_rectangles,
          int p_iTextureUnits)
{
    if (p_pMaterial.null() || p_pMaterial->GetNbPasses() == 0)
    {
        return;
    }
    const SharedPtr<Velmor3D::Pass> l_pPass = p_pMaterial->GetPass(0);
    // A negative unit count is raised to 0 before the conversion to unsigned, which would turn it
    // into a huge one.
    const unsigned int l_uiUnits = std::min(l_pPass->GetNbTexUnits(), unsigned(std::max(p_iTextureUnits, 0)));
    l_pPass->Apply2D(Velmor3D::eTriangles);
    glBegin(GL_QUADS);
    for (const Rectangle& l_rectangle : p_rectangles)
    {
        if (l_rectangle.m_width <= 0.0f || l_rectangle.m_height <= 0.0f)
        {
            continue;
        }
        const float l_right = l_rectangle.m_x + l_rectangle.m_width;
        const float l_bottom = l_rectangle.m_y + l_rectangle.m_height;
        // A rectangle at (10, 20) of 100 by 50 gives (10, 20), (110, 20), (110, 70) and (10, 70),
        // with t going from 1 at the top to 0 at the bottom.
        Corner(l_uiUnits, 0.0f, 1.0f, l_rectangle.m_x, l_rectangle.m_y);
        Corner(l_uiUnits, 1.0f, 1.0f, l_right, l_rectangle.m_y);
        Corner(l_uiUnits, 1.0f, 0.0f, l_right, l_bottom);
        Corner(l_uiUnits, 0.0f, 0.0f, l_rectangle.m_x, l_bottom);
    }
    glEnd();
    l_pPass->Remove();
}

Rectangle Bounds(const Velmor3D::Overlay& p_overlay)
{
    const Velmor3D::Overlay::Point2 l_position = p_overlay.GetPosition();
    const Velmor3D::Overlay::Point2 l_size = p_overlay.GetSize();
    return {l_position[0], l_position[1], l_size[0], l_size[1]};
}
} // namespace

void GlOverlayRenderer::DrawPanel()
{
    const auto* l_pPanel = dynamic_cast<const Velmor3D::PanelOverlay*>(GetTarget());
    if (!l_pPanel || !m_system.HasContext())
    {
        return;
    }
    Fill(l_pPanel->GetMaterial(), {Bounds(*l_pPanel)}, m_system.GetTextureUnits());
}

void GlOverlayRenderer::DrawBorderPanel()
{
    const auto* l_pPanel = dynamic_cast<const Velmor3D::BorderPanelOverlay*>(GetTarget());
    if (!l_pPanel || !m_system.HasContext())
    {
        return;
    }
    const Rectangle l_bounds = Bounds(*l_pPanel);
    // Borders wider than the panel are held to it.
    const float l_left = std::clamp(l_pPanel->GetLeftBorderSize(), 0.0f, std::max(l_bounds.m_width, 0.0f));
    // The left border is served first and the right one gets what remains: on a panel 100 wide,
    // borders of 70 and 50 become 70 and 30, and the inner width is 0. Top and bottom share the
    // height in the same way.
    const float l_right =
        std::clamp(l_pPanel->GetRightBorderSize(), 0.0f, std::max(l_bounds.m_width - l_left, 0.0f));
    const float l_top = std::clamp(l_pPanel->GetTopBorderSize(), 0.0f, std::max(l_bounds.m_height, 0.0f));
    const float l_bottom =
        std::clamp(l_pPanel->GetBottomBorderSize(), 0.0f, std::max(l_bounds.m_height - l_top, 0.0f));
    const float l_innerWidth = l_bounds.m_width - l_left - l_right;
    const float l_innerHeight = l_bounds.m_height - l_top - l_bottom;
    const float l_innerY = l_bounds.m_y + l_top;
    Fill(l_pPanel->GetMaterial(), {{l_bounds.m_x + l_left, l_innerY, l_innerWidth, l_innerHeight}},
         m_system.GetTextureUnits());
    // The top and bottom strips span the whole width and take the corners; the side strips cover
    // only the inner height. The strips thus do not overlap, which would show with a see-through
    // material.
    Fill(l_pPanel->GetBorderMaterial(),
         {{l_bounds.m_x, l_bounds.m_y, l_bounds.m_width, l_top},
          {l_bounds.m_x, l_bounds.m_y + l_bounds.m_height - l_bottom, l_bounds.m_width, l_bottom},
          {l_bounds.m_x, l_innerY, l_left, l_innerHeight},
          {l_bounds.m_x + l_bounds.m_width - l_right, l_innerY, l_right, l_innerHeight}},
         m_system.GetTextureUnits());
}
} // namespace Lumen
