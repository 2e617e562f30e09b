#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Ray.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
// The distance along p_ray, in units of its direction's length, to the nearest face ahead of the
// geometry's mesh as drawn: turned by the geometry's orientation, moved by its centre, then placed by its
// node's derived orientation and position. The face and submesh met are stored where given; -1, storing
// nothing, when the ray meets no face.
VELMOR3D_API float Intersects(const Ray& p_ray, Velmor::Templates::SharedPtr<Geometry> p_pGeometry,
                              Velmor::Templates::SharedPtr<Face>* p_pFace,
                              Velmor::Templates::SharedPtr<Submesh>* p_pSubmesh);
} // namespace Velmor3D
