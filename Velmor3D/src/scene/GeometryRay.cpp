#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/Quaternion.h>

using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
namespace
{
Point3 TurnBack(const Quaternion& p_orientation, const Point3& p_point)
{
    const Quaternion l_inverse(p_orientation[3], -p_orientation[0], -p_orientation[1], -p_orientation[2]);
    return l_inverse * p_point;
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

float Intersects(const Ray& p_ray, SharedPtr<Geometry> p_pGeometry, SharedPtr<Face>* p_pFace,
                 SharedPtr<Submesh>* p_pSubmesh)
{
    if (p_pGeometry.null() || p_pGeometry->GetMesh().null())
    {
        return -1.0f;
    }
    // The ray is brought into the mesh's own frame; turns keep lengths, so distances along it stay.
    Point3 l_origin = p_ray.GetOrigin();
    Point3 l_direction = p_ray.GetDirection();
    if (const SceneNode* l_pNode = p_pGeometry->GetParent())
    {
        l_origin = TurnBack(l_pNode->GetDerivedOrientation(), l_origin - l_pNode->GetDerivedPosition());
        l_direction = TurnBack(l_pNode->GetDerivedOrientation(), l_direction);
    }
    const Ray l_ray(TurnBack(p_pGeometry->GetOrientation(), l_origin - p_pGeometry->GetCenter()),
                    TurnBack(p_pGeometry->GetOrientation(), l_direction));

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
