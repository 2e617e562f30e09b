#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Submesh.h>

namespace Velmor3D
{
// Refines the faces of one submesh in place, one pass a call. The submesh owns its subdividers.
class VELMOR3D_API Subdiviser
{
public:
    explicit Subdiviser(Submesh* p_pSubmesh);
    virtual ~Subdiviser();

    virtual void Subdivide(Submesh::Point3Ptr p_pCentre) = 0;

protected:
    Submesh* m_submesh;
    const Submesh::VertexPtrArray& m_vertices;
    const Submesh::SmoothGroupPtrArray& m_smoothGroups;
};
} // namespace Velmor3D
