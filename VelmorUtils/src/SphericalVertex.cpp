#include <VelmorUtils/NumericPolicy.h>
#include <VelmorUtils/SphericalVertex.h>

#include <algorithm>
#include <cmath>

namespace Velmor::Math
{
SphericalVertex::SphericalVertex(float p_radius, float p_phi, float p_theta)
    : m_radius(p_radius), m_phi(p_phi), m_theta(p_theta)
{
}

SphericalVertex::SphericalVertex(const Point<float, 3>& p_point)
    : m_radius(p_point.GetLength()), m_phi(0.0f), m_theta(0.0f)
{
    if (NumericPolicy<float>::IsNull(m_radius))
    {
        return;
    }
    // Rounding can carry each quotient a little past ±1, where acos and asin give NaN.
    m_phi = std::acos(std::clamp(p_point[2] / m_radius, -1.0f, 1.0f));
    // The distance from the z axis.
    const float l_distance = std::sin(m_phi) * m_radius;
    if (NumericPolicy<float>::IsNull(l_distance))
    {
        return;
    }
    if (p_point[0] - l_distance < 0.001f)
    {
        m_theta = std::asin(std::clamp(p_point[1] / l_distance, -1.0f, 1.0f));
    }
    else
    {
        m_theta = std::acos(std::clamp(p_point[0] / l_distance, -1.0f, 1.0f));
    }
}
} // namespace Velmor::Math
