#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/Ray.h>
#include <VelmorUtils/NumericPolicy.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using Velmor::Math::ComboBox;
using Velmor::Math::NumericPolicy;
using Velmor::Math::Point;
using Velmor::Math::Sphere;

namespace Velmor3D
{
namespace
{
// Nearer than this along the ray, a sphere is not met.
constexpr float s_sphereThreshold = 0.1f;
// A point counts as on the ray within 1e-3 of it.
constexpr float s_pointSquaredTolerance = 1e-6f;

// The two triangles of each face of the box, over its corners numbered by bits: bit 0 takes the
// maximum x, bit 1 the maximum y, bit 2 the maximum z.
constexpr std::array<std::array<int, 3>, 12> s_boxTriangles = {{
    {{0, 2, 6}},
    {{0, 6, 4}}, // x minimum
    {{1, 3, 7}},
    {{1, 7, 5}}, // x maximum
    {{0, 1, 5}},
    {{0, 5, 4}}, // y minimum
    {{2, 3, 7}},
    {{2, 7, 6}}, // y maximum
    {{0, 1, 3}},
    {{0, 3, 2}}, // z minimum
    {{4, 5, 7}},
    {{4, 7, 6}}, // z maximum
}};
} // namespace

Ray::Ray(const Point3& p_origin, const Point3& p_direction) : m_origin(p_origin), m_direction(p_direction) {}

Ray::Ray(int p_x, int p_y, const Camera& p_camera) : Ray(Point<int, 2>(p_x, p_y), p_camera) {}

// The camera is drawn by turning the scene against its orientation, then moving it by its position: the
// eye, the point of the scene drawn at the origin, is the position undone and turned by the orientation.
Ray::Ray(const Point<int, 2>& p_pixel, const Camera& p_camera)
    : m_origin(p_camera.GetOrientation() * (Point3() - p_camera.GetPosition())),
      m_direction(p_camera.GetViewport()->GetDirection(p_pixel))
{
    m_direction.Normalise();
}

Ray::Ray(const Ray& p_other) : m_origin(p_other.m_origin), m_direction(p_other.m_direction.GetNormalised()) {}

bool Ray::ProjectVertex(const Point3& p_vector, Point3& p_result) const
{
    const float l_squaredLength = m_direction.GetSquaredLength();
    const float l_along = m_direction.DotProduct(p_vector);
    if (l_along < 0.0f || NumericPolicy<float>::IsNull(l_squaredLength))
    {
        return false;
    }
    p_result = m_direction * (l_along / l_squaredLength);
    return true;
}

float Ray::Intersects(const Sphere& p_sphere) const
{
    // The roots of |origin + t direction - centre|² = radius², for a direction of any length.
    const float l_squaredLength = m_direction.GetSquaredLength();
    if (NumericPolicy<float>::IsNull(l_squaredLength))
    {
        return -1.0f;
    }
    const Point3 l_toCentre = p_sphere.GetCenter() - m_origin;
    const float l_along = m_direction.DotProduct(l_toCentre);
    const float l_discriminant =
        l_along * l_along -
        l_squaredLength * (l_toCentre.GetSquaredLength() - p_sphere.GetRadius() * p_sphere.GetRadius());
    if (l_discriminant < 0.0f)
    {
        return -1.0f;
    }
    const float l_root = std::sqrt(l_discriminant);
    const float l_near = (l_along - l_root) / l_squaredLength;
    const float l_far = (l_along + l_root) / l_squaredLength;
    if (l_near > s_sphereThreshold)
    {
        return l_near;
    }
    if (l_far > s_sphereThreshold)
    {
        return l_far;
    }
    return -1.0f;
}

float Ray::Intersects(const Point3& p_a, const Point3& p_b, const Point3& p_c) const
{
    const Point3 l_edge1 = p_b - p_a;
    const Point3 l_edge2 = p_c - p_a;
    const Point3 l_p = m_direction.CrossProduct(l_edge2);
    const float l_determinant = l_edge1.DotProduct(l_p);
    if (NumericPolicy<float>::IsNull(l_determinant))
    {
        return -1.0f;
    }
    const float l_inverse = 1.0f / l_determinant;
    const Point3 l_s = m_origin - p_a;
    const float l_u = l_s.DotProduct(l_p) * l_inverse;
    if (l_u < 0.0f || l_u > 1.0f)
    {
        return -1.0f;
    }
    const Point3 l_q = l_s.CrossProduct(l_edge1);
    const float l_v = m_direction.DotProduct(l_q) * l_inverse;
    if (l_v < 0.0f || l_u + l_v > 1.0f)
    {
        return -1.0f;
    }
    const float l_distance = l_edge2.DotProduct(l_q) * l_inverse;
    return NumericPolicy<float>::IsNull(l_distance) ? -1.0f : l_distance;
}

float Ray::Intersects(const ComboBox& p_box) const
{
    const Point3 l_min = p_box.GetMin();
    const Point3 l_max = p_box.GetMax();
    std::array<Point3, 8> l_corners;
    for (size_t i = 0; i < l_corners.size(); ++i)
    {
        l_corners[i] = Point3((i & 1) ? l_max[0] : l_min[0], (i & 2) ? l_max[1] : l_min[1],
                              (i & 4) ? l_max[2] : l_min[2]);
    }
    float l_nearest = std::numeric_limits<float>::infinity();
    for (const std::array<int, 3>& l_triangle : s_boxTriangles)
    {
        const float l_distance =
            Intersects(l_corners[l_triangle[0]], l_corners[l_triangle[1]], l_corners[l_triangle[2]]);
        if (l_distance >= 0.0f)
        {
            l_nearest = std::min(l_nearest, l_distance);
        }
    }
    return std::isinf(l_nearest) ? -1.0f : l_nearest;
}

float Ray::Intersects(const Face& p_face) const
{
    for (const Face::Corner& l_corner : p_face.corners)
    {
        if (l_corner.vertex.null())
        {
            return -1.0f;
        }
    }
    return Intersects(*p_face.corners[0].vertex, *p_face.corners[1].vertex, *p_face.corners[2].vertex);
}

float Ray::Intersects(const Point3& p_point) const
{
    const Point3 l_toPoint = p_point - m_origin;
    Point3 l_foot;
    if (!ProjectVertex(l_toPoint, l_foot) ||
        (l_toPoint - l_foot).GetSquaredLength() >= s_pointSquaredTolerance)
    {
        return -1.0f;
    }
    return std::sqrt(l_foot.GetSquaredLength() / m_direction.GetSquaredLength());
}
} // namespace Velmor3D
