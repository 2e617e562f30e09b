#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Interpolator.h>
#include <VelmorUtils/Point.h>

namespace Velmor3D
{
// The point on the segment from the source to the destination; the source up to 0, the destination
// from 1 on.
class VELMOR3D_API VertexLinearInterpolator : public Interpolator<Velmor::Math::Point<float, 3>>
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;

    VertexLinearInterpolator(const Point3& p_source, const Point3& p_destination);

    Point3 Interpolate(float p_percent) override;
};
} // namespace Velmor3D
