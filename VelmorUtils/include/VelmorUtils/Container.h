#pragma once

#include <VelmorUtils/Point.h>

namespace Velmor::Math
{
// A volume around a centre that a point may lie within or on the limits of.
class Container
{
public:
    explicit Container(const Point<float, 3>& p_center) : m_center(p_center) {}
    virtual ~Container() = default;

    virtual bool IsWithin(const Point<float, 3>& p_point) const = 0;
    virtual bool IsOnLimits(const Point<float, 3>& p_point) const = 0;

    Point<float, 3> GetCenter() const { return m_center; }

protected:
    Point<float, 3> m_center;
};
} // namespace Velmor::Math
