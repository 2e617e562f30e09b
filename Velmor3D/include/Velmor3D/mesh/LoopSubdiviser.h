#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/LoopWorkingSet.h>
#include <Velmor3D/mesh/Subdiviser.h>

namespace Velmor3D
{
// Loop's scheme for one pass: every face splits into four at the middles of its edges, then every vertex
// moves to a weighted average of itself and its neighbours, by its valence.
class VELMOR3D_API LoopSubdiviser : public Subdiviser
{
public:
    // Builds the working set: the faces leave their groups until the pass puts their four faces there, or
    // until the subdivider goes without a pass.
    explicit LoopSubdiviser(Submesh* p_pSubmesh);

    // The divide step, then the smoothing about the centre (the origin without one). The working set
    // serves one pass: a second call changes nothing.
    void Subdivide(Submesh::Point3Ptr p_pCentre) override;

private:
    LoopWorkingSet m_workingSet;
};
} // namespace Velmor3D
