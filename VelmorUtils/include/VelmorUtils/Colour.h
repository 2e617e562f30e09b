#pragma once

#include <VelmorUtils/Point.h>

namespace Velmor::Math
{
// Red, green, blue and alpha.
class Colour : public Point<float, 4>
{
public:
    Colour() = default;
    Colour(float p_red, float p_green, float p_blue, float p_alpha) : Point(p_red, p_green, p_blue, p_alpha)
    {
    }
    Colour(const Point<float, 4>& p_point) : Point(p_point) {}
};
} // namespace Velmor::Math
