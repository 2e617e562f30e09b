/*
 * Holds a mesh edge and makes its middle vertex at most once; later calls return that same vertex.
 */
#include <Velmor3D/mesh/Edge.h>
#include <Velmor3D/mesh/Submesh.h>

namespace Velmor3D
{
Edge::Edge(VertexPtr p_pVertex1, VertexPtr p_pVertex2, bool p_bToDivide)
    : m_pVertex1(p_pVertex1), m_pVertex2(p_pVertex2), m_bToDivide(p_bToDivide)
{
}

// Ends at x = 2 and x = 6 with a ratio of 0.5 give 4. The result is null as long as no division
// has taken place.
Edge::VertexPtr Edge::Divide(Submesh* p_pSubmesh, float p_ratio)
{
    if (m_bToDivide && !m_bDivided && !m_pVertex1.null() && !m_pVertex2.null())
    {
        m_pMiddle = p_pSubmesh->AddVertex((*m_pVertex1 + *m_pVertex2) * p_ratio);
        m_bDivided = true;
    }
    return m_pMiddle;
}
} // namespace Velmor3D
