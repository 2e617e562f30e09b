/*
 * Blends two points linearly, clamping the fraction: 0 or less gives the source, 1 or more the
 * destination, and 0.25 between 0 and 8 gives 2.
 */
#include <Velmor3D/scene/VertexLinearInterpolator.h>

namespace Velmor3D
{
VertexLinearInterpolator::VertexLinearInterpolator(const Point3& p_source, const Point3& p_destination)
    : Interpolator(p_source, p_destination)
{
}

VertexLinearInterpolator::Point3 VertexLinearInterpolator::Interpolate(float p_percent)
{
    if (p_percent <= 0.0f)
    {
        return m_source;
    }
    if (p_percent >= 1.0f)
    {
        return m_destination;
    }
    m_buffer = (m_destination - m_source) * p_percent;
    return m_source + m_buffer;
}
} // namespace Velmor3D
