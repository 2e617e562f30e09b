#pragma once

#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/Ray.h>
#include <VelmorUtils/Matrix4x4.h>
#include <VelmorUtils/Point.h>

namespace Velmor3D
{
class Face;
class Geometry;
class Scene;
class SceneNode;
class Submesh;
} // namespace Velmor3D

namespace Velmor::Math
{
class Vertex;
}

namespace Lumen
{
// Finds, on the processor, the nearest face that a ray of the scene meets among the geometries that the
// frame draws, each placed as the frame places it: the visible, displayable tree from the root node,
// every node by its position, rotation matrix and scale, every geometry by its centre and rotation.
class GlPicker
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;

    GlPicker(const Point3& p_origin, const Point3& p_direction);

    void Pick(Velmor3D::Scene& p_scene);
    bool HasHit() const { return m_pFace != nullptr; }
    // The geometry, submesh, face, or the face's vertex nearest to the hit; null without a hit.
    void* GetFound(Velmor3D::Camera::eSELECTION_MODE p_eMode) const;

private:
    void _visit(Velmor3D::SceneNode& p_node, const Velmor::Math::Matrix4x4& p_parent);
    void _test(Velmor3D::Geometry& p_geometry, const Velmor::Math::Matrix4x4& p_placement);

    Velmor3D::Ray m_ray;
    float m_distance = -1.0f;
    Velmor3D::Geometry* m_pGeometry = nullptr;
    Velmor3D::Submesh* m_pSubmesh = nullptr;
    Velmor3D::Face* m_pFace = nullptr;
    Velmor::Math::Vertex* m_pVertex = nullptr;
};
} // namespace Lumen
