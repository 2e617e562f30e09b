#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Ray.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
// p_ray brought into the frame of the geometry's mesh as the frame draws it: the mesh turned by the
// geometry's orientation and moved by its centre, then, node after node up to the root, scaled, turned
// and moved as each node draws its subtree. A distance along the ray returned is the same distance along
// p_ray. A node scaled to nothing along an axis leaves nothing to meet: the direction returned is null.
// The ray is returned as built, its direction not normalised.
VELMOR3D_API Ray InMeshFrame(const Ray& p_ray, const Geometry& p_geometry);

// A point of the geometry's mesh frame where the frame draws it: the inverse of InMeshFrame.
VELMOR3D_API Velmor::Math::Point<float, 3> FromMeshFrame(const Velmor::Math::Point<float, 3>& p_point,
                                                        const Geometry& p_geometry);

// The distance along p_ray, in units of its direction's length, to the nearest face ahead of the
// geometry's mesh where it is drawn (as InMeshFrame places it). The face and submesh met are stored
// where given; -1, storing nothing, when the ray meets no face.
VELMOR3D_API float Intersects(const Ray& p_ray, Velmor::Templates::SharedPtr<Geometry> p_pGeometry,
                              Velmor::Templates::SharedPtr<Face>* p_pFace,
                              Velmor::Templates::SharedPtr<Submesh>* p_pSubmesh);
} // namespace Velmor3D
