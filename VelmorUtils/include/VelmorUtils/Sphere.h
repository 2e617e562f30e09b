/*
 * Tests points against a sphere by comparing their distance from the inherited centre with the
 * radius.
 */
#pragma once

#include <VelmorUtils/ComboBox.h>
#include <VelmorUtils/Container.h>

namespace Velmor::Math
{
// A bounding sphere.
class Sphere : public Container
{
public:
    Sphere(const Point<float, 3>& p_center, float p_radius) : Container(p_center), m_radius(p_radius) {}

    // The sphere through the corners of a box.
    explicit Sphere(const ComboBox& p_box)
        : Container(p_box.GetCenter()), m_radius((p_box.GetMax() - p_box.GetCenter()).GetLength())
    {
    }

    bool IsWithin(const Point<float, 3>& p_point) const override
    {
        // The limit itself is excluded: with radius 5, a point offset by (3, 4, 0) is at distance
        // 5 and fails.
        return (p_point - m_center).GetLength() < m_radius;
    }

    bool IsOnLimits(const Point<float, 3>& p_point) const override
    {
        return NumericPolicy<float>::Equals((p_point - m_center).GetLength(), m_radius);
    }

    float GetRadius() const { return m_radius; }

private:
    // Built from a box, half its diagonal.
    float m_radius;
};
} // namespace Velmor::Math
