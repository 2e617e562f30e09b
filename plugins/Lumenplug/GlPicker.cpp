/*
 * Walks the scene graph from its root, carrying the placement of each node down to its children,
 * and tests the ray against the triangles of the geometries shown. _visit composes the node
 * placements; _test adds the geometry's own and keeps the nearest hit in the members that GetFound
 * reads. Those members are set together, so they describe one and the same hit. Pick does not
 * clear them, so a second call can only replace the hit by a nearer one.
 */
#include "GlPicker.h"

#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneNode.h>

#include <algorithm>

using Velmor::Math::Matrix4x4;
using Velmor::Math::Vector3;
using Velmor::Math::Vector4;

namespace Lumen
{
namespace
{
Vector3 ToVector(const GlPicker::Point3& p_point)
{
    return {p_point[0], p_point[1], p_point[2]};
}

GlPicker::Point3 Transform(const Matrix4x4& p_matrix, const GlPicker::Point3& p_point)
{
    // The matrix is indexed by column and the point taken with a w of 1, so the fourth column adds
    // the translation. The resulting w is dropped, which suits placements without perspective.
    const Vector4 l_result =
        p_matrix[0] * p_point[0] + p_matrix[1] * p_point[1] + p_matrix[2] * p_point[2] + p_matrix[3];
    return GlPicker::Point3(l_result.x, l_result.y, l_result.z);
}

// The 16 floats of a rotation, read column by column as the frame reads them.
Matrix4x4 Placed(const Matrix4x4& p_parent, const GlPicker::Point3& p_position, const float* p_rotation)
{
    Matrix4x4 l_result = Velmor::Math::Translate(p_parent, ToVector(p_position));
    l_result *= Matrix4x4(p_rotation);
    return l_result;
}
} // namespace

GlPicker::GlPicker(const Point3& p_origin, const Point3& p_direction) : m_ray(p_origin, p_direction) {}

void GlPicker::Pick(Velmor3D::Scene& p_scene)
{
    const Velmor3D::Scene::NodePtr l_pRoot = p_scene.GetRootNode();
    if (!l_pRoot.null())
    {
        _visit(*l_pRoot, Matrix4x4(1.0f));
    }
}

void* GlPicker::GetFound(Velmor3D::Camera::eSELECTION_MODE p_eMode) const
{
    // The pointer's type goes with the mode, so it has to be cast back to that type. A value
    // outside the enumeration gives null.
    switch (p_eMode)
    {
    case Velmor3D::Camera::eGeometry:
        return m_pGeometry;
    case Velmor3D::Camera::eSubmesh:
        return m_pSubmesh;
    case Velmor3D::Camera::eFace:
        return m_pFace;
    case Velmor3D::Camera::eVertex:
        return m_pVertex;
    }
    return nullptr;
}

void GlPicker::_visit(Velmor3D::SceneNode& p_node, const Matrix4x4& p_parent)
{
    // A hidden node hides its whole branch, since its children are not visited either.
    if (!p_node.IsVisible() || !p_node.IsDisplayable())
    {
        return;
    }
    // The children receive the placement with the scale in it, so a node scaled by 2 also doubles
    // the offsets of its children.
    const Matrix4x4 l_placement = Velmor::Math::Scale(
        Placed(p_parent, p_node.GetPosition(), p_node.Get4x4RotationMatrix()), ToVector(p_node.GetScale()));
    for (const auto& l_entry : p_node.GetAttachedGeometries())
    {
        if (auto* l_pGeometry = dynamic_cast<Velmor3D::Geometry*>(l_entry.second))
        {
            _test(*l_pGeometry, l_placement);
        }
    }
    for (const auto& l_entry : p_node.GetChilds())
    {
        _visit(*l_entry.second, l_placement);
    }
}

void GlPicker::_test(Velmor3D::Geometry& p_geometry, const Matrix4x4& p_placement)
{
    const Velmor3D::Geometry::MeshPtr l_pMesh = p_geometry.GetMesh();
    if (!p_geometry.IsVisible() || l_pMesh.null() || !l_pMesh->IsOk() || !p_geometry.HasListsCreated())
    {
        return;
    }
    // No scale is read from the geometry; the node's, already in p_placement, acts on its centre
    // as well.
    const Matrix4x4 l_placement =
        Placed(p_placement, p_geometry.GetCenter(), p_geometry.Get4x4RotationMatrix());
    for (unsigned int l_uiSubmesh = 0; l_uiSubmesh < l_pMesh->GetNbSubmeshes(); ++l_uiSubmesh)
    {
        const Velmor3D::Mesh::SubmeshPtr l_pSubmesh = l_pMesh->GetSubmesh(l_uiSubmesh);
        for (const Velmor3D::Submesh::SmoothGroupPtr& l_pGroup : l_pSubmesh->GetSmoothGroups())
        {
            for (const Velmor3D::Submesh::FacePtr& l_pFace : l_pGroup->faces)
            {
                // A face may be made without its vertices; there is nothing of it to hit.
                if (std::any_of(l_pFace->corners.begin(), l_pFace->corners.end(),
                                [](const Velmor3D::Face::Corner& p_corner)
                                { return p_corner.vertex.null(); }))
                {
                    continue;
                }
                Point3 l_corners[3];
                for (int i = 0; i < 3; ++i)
                {
                    // The corners are moved into the scene's space, not the ray into the mesh's,
                    // so distances found in different geometries can be compared directly.
                    l_corners[i] = Transform(l_placement, *l_pFace->corners[i].vertex);
                }
                const float l_distance = m_ray.Intersects(l_corners[0], l_corners[1], l_corners[2]);
                // A negative distance counts as a miss. The first hit is taken whatever its
                // distance; later ones must be strictly nearer, so after a hit at 5 another at 5
                // is passed over and one at 4.5 is taken.
                if (l_distance < 0.0f || (m_pFace && l_distance >= m_distance))
                {
                    continue;
                }
                const Point3 l_hit = m_ray.GetOrigin() + m_ray.GetDirection() * l_distance;
                int l_iNearest = 0;
                for (int i = 1; i < 3; ++i)
                {
                    // Squared lengths order the corners as the lengths do, without a square root.
                    // On a tie the lower index stays.
                    if ((l_corners[i] - l_hit).GetSquaredLength() <
                        (l_corners[l_iNearest] - l_hit).GetSquaredLength())
                    {
                        l_iNearest = i;
                    }
                }
                m_distance = l_distance;
                // These pointers own nothing: they hold only while the scene keeps the geometry
                // and its mesh.
                m_pGeometry = &p_geometry;
                m_pSubmesh = l_pSubmesh.get();
                m_pFace = l_pFace.get();
                m_pVertex = l_pFace->corners[l_iNearest].vertex.get();
            }
        }
    }
}
} // namespace Lumen
