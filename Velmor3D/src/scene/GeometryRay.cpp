#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/NumericPolicy.h>
#include <VelmorUtils/Quaternion.h>

using Velmor::Math::NumericPolicy;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
namespace
{
// A placement is drawn as a move, then the 16 floats of its orientation read as the graphics interface
// reads them, which turns by the opposite of the orientation, then a scale. Undoing one moves the point
// back, turns it by the orientation itself and unscales it. Points and directions undo alike but for the
// move, so that a distance along the ray stays a distance along the ray given.
void Undo(const Point3& p_position, const Quaternion& p_orientation, Point3& p_origin, Point3& p_direction)
{
    p_origin = p_orientation * (p_origin - p_position);
    p_direction = p_orientation * p_direction;
}

// False when the node or one of its ancestors flattens the drawing along an axis.
bool IntoNodeFrame(const SceneNode* p_pNode, Point3& p_origin, Point3& p_direction)
{
    if (!p_pNode)
    {
        return true;
    }
    if (!IntoNodeFrame(p_pNode->GetParent(), p_origin, p_direction))
    {
        return false;
    }
    Undo(p_pNode->GetPosition(), p_pNode->GetOrientation(), p_origin, p_direction);
    const Point3& l_scale = p_pNode->GetScale();
    for (size_t i = 0; i < 3; ++i)
    {
        if (NumericPolicy<float>::IsNull(l_scale[i]))
        {
            return false;
        }
        p_origin[i] /= l_scale[i];
        p_direction[i] /= l_scale[i];
    }
    return true;
}

Quaternion Conjugate(const Quaternion& p_orientation)
{
    return Quaternion(p_orientation[3], -p_orientation[0], -p_orientation[1], -p_orientation[2]);
}

// The inverse of IntoNodeFrame for a point: scaled, turned back and moved node after node up to the root.
Point3 OutOfNodeFrame(const SceneNode* p_pNode, Point3 p_point)
{
    for (; p_pNode; p_pNode = p_pNode->GetParent())
    {
        const Point3& l_scale = p_pNode->GetScale();
        for (size_t i = 0; i < 3; ++i)
        {
            p_point[i] *= l_scale[i];
        }
        p_point = Conjugate(p_pNode->GetOrientation()) * p_point + p_pNode->GetPosition();
    }
    return p_point;
}

// Whether the ray passes, ahead of its origin, farther from the sphere's centre than its radius, so that
// no face inside can be met. A mesh not measured yet has no sphere and rejects nothing.
bool Misses(const Ray& p_ray, const SharedPtr<Velmor::Math::Sphere>& p_pSphere)
{
    if (p_pSphere.null())
    {
        return false;
    }
    // The corners the sphere was measured from lie on it: their faces must not fall out at its rounding.
    const float l_radius = p_pSphere->GetRadius() * 1.0001f + 1e-4f;
    const float l_squaredRadius = l_radius * l_radius;
    const Point3 l_toCentre = p_pSphere->GetCenter() - p_ray.GetOrigin();
    if (l_toCentre.GetSquaredLength() <= l_squaredRadius)
    {
        return false;
    }
    const Point3& l_direction = p_ray.GetDirection();
    const float l_along = l_toCentre.DotProduct(l_direction);
    const float l_squaredLength = l_direction.GetSquaredLength();
    if (l_along <= 0.0f || l_squaredLength <= 0.0f)
    {
        return true;
    }
    // From the nearest point of the ray rather than by the difference of two squares, which loses the
    // radius when the origin is far.
    return (l_toCentre - l_direction * (l_along / l_squaredLength)).GetSquaredLength() > l_squaredRadius;
}
} // namespace

Ray InMeshFrame(const Ray& p_ray, const Geometry& p_geometry)
{
    Point3 l_origin = p_ray.GetOrigin();
    Point3 l_direction = p_ray.GetDirection();
    if (!IntoNodeFrame(p_geometry.GetParent(), l_origin, l_direction))
    {
        return Ray(l_origin, Point3());
    }
    Undo(p_geometry.GetCenter(), p_geometry.GetOrientation(), l_origin, l_direction);
    return Ray(l_origin, l_direction);
}

Point3 FromMeshFrame(const Point3& p_point, const Geometry& p_geometry)
{
    return OutOfNodeFrame(p_geometry.GetParent(),
                          Conjugate(p_geometry.GetOrientation()) * p_point + p_geometry.GetCenter());
}

float Intersects(const Ray& p_ray, SharedPtr<Geometry> p_pGeometry, SharedPtr<Face>* p_pFace,
                 SharedPtr<Submesh>* p_pSubmesh)
{
    if (p_pGeometry.null() || p_pGeometry->GetMesh().null())
    {
        return -1.0f;
    }
    const Ray l_ray = InMeshFrame(p_ray, *p_pGeometry);
    const Geometry::MeshPtr l_pMesh = p_pGeometry->GetMesh();
    if (Misses(l_ray, l_pMesh->GetSphere()))
    {
        return -1.0f;
    }
    float l_nearest = -1.0f;
    SharedPtr<Face> l_pFace;
    SharedPtr<Submesh> l_pSubmesh;
    for (unsigned int l_index = 0; l_index < l_pMesh->GetNbSubmeshes(); ++l_index)
    {
        const SharedPtr<Submesh> l_pCandidate = l_pMesh->GetSubmesh(l_index);
        if (Misses(l_ray, l_pCandidate->GetSphere()))
        {
            continue;
        }
        for (const Submesh::SmoothGroupPtr& l_pGroup : l_pCandidate->GetSmoothGroups())
        {
            for (const SharedPtr<Face>& l_pCandidateFace : l_pGroup->faces)
            {
                const float l_distance = l_ray.Intersects(*l_pCandidateFace);
                if (l_distance >= 0.0f && (l_nearest < 0.0f || l_distance < l_nearest))
                {
                    l_nearest = l_distance;
                    l_pFace = l_pCandidateFace;
                    l_pSubmesh = l_pCandidate;
                }
            }
        }
    }
    if (l_nearest >= 0.0f)
    {
        if (p_pFace)
        {
            *p_pFace = l_pFace;
        }
        if (p_pSubmesh)
        {
            *p_pSubmesh = l_pSubmesh;
        }
    }
    return l_nearest;
}
} // namespace Velmor3D
