/*
 * Holds an ordered list of shared vertices and tolerates bad input: a null vertex is dropped, a
 * position past the end appends, and an index out of range yields a null pointer.
 */
#include <Velmor3D/mesh/Pattern.h>
#include <Velmor3D/render_system/RenderSystem.h>

using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
void Pattern::AddVertex(VertexPtr p_pVertex, unsigned int p_uiPosition)
{
    if (p_pVertex.null())
    {
        return;
    }
    if (p_uiPosition < m_vertices.size())
    {
        m_vertices.insert(m_vertices.begin() + p_uiPosition, p_pVertex);
    }
    else
    {
        m_vertices.push_back(p_pVertex);
    }
}

Pattern::VertexPtr Pattern::GetVertex(unsigned int p_uiIndex) const
{
    return p_uiIndex < m_vertices.size() ? m_vertices[p_uiIndex] : VertexPtr();
}

// Compares the end vertices by value, not by pointer; a single vertex counts as closed, an empty
// pattern does not.
bool Pattern::IsClosed() const
{
    return !m_vertices.empty() && *m_vertices.front() == *m_vertices.back();
}

// The result has its own list but shares the vertex objects.
SharedPtr<Pattern> Pattern::GetReversed() const
{
    SharedPtr<Pattern> l_pReversed(new Pattern);
    l_pReversed->m_vertices.assign(m_vertices.rbegin(), m_vertices.rend());
    return l_pReversed;
}

void Pattern::Display(eDRAW_TYPE p_eDisplayMode)
{
    if (RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr())
    {
        l_pRenderSystem->DisplayPattern(p_eDisplayMode, this);
    }
}
} // namespace Velmor3D
