#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Draws the 2D panels of overlays.
class VELMOR3D_API OverlayRenderer : public Renderer<Overlay, OverlayRenderer>
{
public:
    virtual void DrawPanel() = 0;
    virtual void DrawBorderPanel() = 0;

protected:
    OverlayRenderer() = default;
};
} // namespace Velmor3D
