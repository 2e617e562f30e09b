#pragma once

#include <VelmorUtils/Container.h>

namespace Velmor::Math
{
// An axis-aligned box from its two corners.
class ComboBox : public Container
{
public:
    ComboBox(const Point<float, 3>& p_min, const Point<float, 3>& p_max)
        : Container(p_min + (p_max - p_min) / 2.0f), m_min(p_min), m_max(p_max)
    {
    }

    // Strictly between the corners on every axis.
    bool IsWithin(const Point<float, 3>& p_point) const override
    {
        for (size_t i = 0; i < 3; ++i)
        {
            if (!(m_min[i] < p_point[i] && p_point[i] < m_max[i]))
            {
                return false;
            }
        }
        return true;
    }

    // Not within, and level with a corner on at least one axis: the other coordinates are not compared,
    // so a point far away in the plane of a face counts.
    bool IsOnLimits(const Point<float, 3>& p_point) const override
    {
        if (IsWithin(p_point))
        {
            return false;
        }
        for (size_t i = 0; i < 3; ++i)
        {
            if (NumericPolicy<float>::Equals(p_point[i], m_min[i]) ||
                NumericPolicy<float>::Equals(p_point[i], m_max[i]))
            {
                return true;
            }
        }
        return false;
    }

    Point<float, 3> GetMin() const { return m_min; }
    Point<float, 3> GetMax() const { return m_max; }

private:
    Point<float, 3> m_min;
    Point<float, 3> m_max;
};
} // namespace Velmor::Math
