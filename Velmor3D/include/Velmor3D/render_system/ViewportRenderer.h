#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>
#include <Velmor3D/render_system/Viewport.h>
#include <VelmorUtils/Point.h>

namespace Velmor3D
{
// Sets up a viewport's projection.
class VELMOR3D_API ViewportRenderer : public Renderer<Viewport, ViewportRenderer>
{
public:
    ViewportRenderer() = default;

    virtual void Apply(Viewport::eTYPE p_type) = 0;
    // The direction, in the scene, of the ray through a window point.
    virtual Velmor::Math::Point<float, 3> GetDirection(const Velmor::Math::Point<int, 2>& p_point) = 0;
};
} // namespace Velmor3D
