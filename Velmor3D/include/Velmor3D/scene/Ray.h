#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <VelmorUtils/ComboBox.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Sphere.h>

namespace Velmor3D
{
// A picking ray: an origin and a direction. The Intersects family answers the distance to what the ray
// meets, in units of the direction's length, or -1 for no hit.
class VELMOR3D_API Ray
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;

    // The direction is kept as given, not normalised.
    Ray(const Point3& p_origin, const Point3& p_direction);
    // Through a window pixel: from the eye the camera is drawn from, along the direction its viewport
    // gives, normalised, so that distances are the eye's.
    Ray(int p_x, int p_y, const Camera& p_camera);
    Ray(const Velmor::Math::Point<int, 2>& p_pixel, const Camera& p_camera);
    // The copy's direction is normalised; assignment copies the direction as it is.
    Ray(const Ray& p_other);
    Ray& operator=(const Ray& p_other) = default;

    // The projection of p_vector on the direction; false, and p_result untouched, when p_vector points
    // backwards or the direction is null.
    bool ProjectVertex(const Point3& p_vector, Point3& p_result) const;

    // The near intersection, or the far one when the near one is within 0.1 of the origin.
    float Intersects(const Velmor::Math::Sphere& p_sphere) const;
    // Both sides of the triangle count, and so do its edges and corners; a triangle behind the origin
    // gives a negative distance.
    float Intersects(const Point3& p_a, const Point3& p_b, const Point3& p_c) const;
    // The nearest face ahead: from inside, the face the ray leaves through.
    float Intersects(const Velmor::Math::ComboBox& p_box) const;
    // The triangle of the face's vertex positions, in its corner order; -1 for a face missing a vertex.
    float Intersects(const Face& p_face) const;
    // A point ahead on the ray, within 1e-3 of it.
    float Intersects(const Point3& p_point) const;

    const Point3& GetOrigin() const { return m_origin; }
    const Point3& GetDirection() const { return m_direction; }

private:
    Point3 m_origin;
    Point3 m_direction;
};
} // namespace Velmor3D
