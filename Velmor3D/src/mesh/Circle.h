#pragma once

#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Point.h>

#include <cmath>

// The circle of sides under cones and cylinders, in the xz plane around the y axis, and the texture
// coordinates of the discs that close them.
namespace Velmor3D::Circle
{
// Point k of n, at the angle k · 2π / n: from its index, so that rounding does not build up along the
// circle.
inline Velmor::Math::Point<float, 3> GetPoint(float p_radius, unsigned int p_uiIndex, unsigned int p_uiCount)
{
    const float l_angle = float(p_uiIndex) * (Velmor::Math::PiMult2 / float(p_uiCount));
    return Velmor::Math::Point<float, 3>(p_radius * std::cos(l_angle), 0.0f, p_radius * std::sin(l_angle));
}

// The disc's picture as seen from below. A disc without radius has every point at its centre, which
// gets the picture's centre rather than a division by 0.
inline Velmor::Math::Point<float, 2> Planar(const Velmor::Math::Point<float, 3>& p_point, float p_radius)
{
    if (p_radius == 0.0f)
    {
        return Velmor::Math::Point<float, 2>(0.5f, 0.5f);
    }
    return Velmor::Math::Point<float, 2>((p_point[0] / p_radius + 1.0f) / 2.0f,
                                         (p_point[2] / p_radius + 1.0f) / 2.0f);
}

// The disc's picture as seen from above.
inline Velmor::Math::Point<float, 2> Mirrored(const Velmor::Math::Point<float, 3>& p_point, float p_radius)
{
    const Velmor::Math::Point<float, 2> l_planar = Planar(p_point, p_radius);
    return Velmor::Math::Point<float, 2>(1.0f - l_planar[0], l_planar[1]);
}
} // namespace Velmor3D::Circle
