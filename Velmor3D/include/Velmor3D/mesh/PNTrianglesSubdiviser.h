#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Subdiviser.h>

namespace Velmor3D
{
// Splits every face into four and pushes each new edge vertex out onto the sphere about the centre that
// the edge's two ends suggest, so that a coarse closed mesh rounds off with every pass.
class VELMOR3D_API PNTrianglesSubdiviser : public Subdiviser
{
public:
    explicit PNTrianglesSubdiviser(Submesh* p_pSubmesh);

    // Without a centre, the edge points are taken about the origin.
    void Subdivide(Submesh::Point3Ptr p_pCentre) override;
};
} // namespace Velmor3D
