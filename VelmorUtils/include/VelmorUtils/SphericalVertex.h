#pragma once

#include <VelmorUtils/Point.h>

namespace Velmor::Math
{
// Spherical coordinates: the radius, phi the angle from the z axis and theta the angle about it, in
// radians.
class SphericalVertex
{
public:
    SphericalVertex(float p_radius, float p_phi, float p_theta);
    // The origin gives (0, 0, 0) and a point on the z axis a theta of 0, where the angles are undefined.
    explicit SphericalVertex(const Point<float, 3>& p_point);

    float GetRadius() const { return m_radius; }
    float GetPhi() const { return m_phi; }
    float GetTheta() const { return m_theta; }

private:
    float m_radius;
    float m_phi;
    float m_theta;
};
} // namespace Velmor::Math
