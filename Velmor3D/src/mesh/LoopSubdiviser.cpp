/*
 * Runs one Loop subdivision step on a submesh; Divide must come before Smooth, which does nothing
 * on an undivided set.
 */
#include <Velmor3D/mesh/LoopSubdiviser.h>

namespace Velmor3D
{
LoopSubdiviser::LoopSubdiviser(Submesh* p_pSubmesh) : Subdiviser(p_pSubmesh), m_workingSet(p_pSubmesh) {}

void LoopSubdiviser::Subdivide(Submesh::Point3Ptr p_pCentre)
{
    m_workingSet.Divide();
    m_workingSet.Smooth(p_pCentre.null() ? Submesh::Point3() : *p_pCentre);
}
} // namespace Velmor3D
