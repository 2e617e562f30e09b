#pragma once

#include <Velmor3D/render_system/OverlayRenderer.h>

namespace Lumen
{
// The renderer every overlay asks for. The engine has no overlay class yet whose position, size and
// material a panel could be drawn from, so panels draw nothing; the render system's overlay brackets set
// the 2D state they will be drawn in.
class GlOverlayRenderer : public Velmor3D::OverlayRenderer
{
public:
    void DrawPanel() override {}
    void DrawBorderPanel() override {}
};
} // namespace Lumen
