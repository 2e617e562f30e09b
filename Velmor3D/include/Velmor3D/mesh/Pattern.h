#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Vertex.h>

#include <vector>

namespace Velmor3D
{
// An ordered list of shared vertices: a polyline, or the profile a projection mesh sweeps. A copy holds
// the same vertex objects.
class VELMOR3D_API Pattern
{
public:
    using VertexPtr = Velmor::Templates::SharedPtr<Velmor::Math::Vertex>;

    unsigned int GetNumVertex() const { return static_cast<unsigned int>(m_vertices.size()); }
    // Before the vertex at that position, or after the last one for a position past it. A null vertex is
    // not added.
    void AddVertex(VertexPtr p_pVertex, unsigned int p_uiPosition);
    // Shared, not copied; null for an index out of range.
    VertexPtr GetVertex(unsigned int p_uiIndex) const;
    // Whether the first and the last vertices stand at one position: a single vertex does, an empty pattern
    // does not.
    bool IsClosed() const;
    // The same vertex objects in the reverse order.
    Velmor::Templates::SharedPtr<Pattern> GetReversed() const;
    // The render system draws the polyline.
    void Display(eDRAW_TYPE p_eDisplayMode);

private:
    std::vector<VertexPtr> m_vertices;
};
} // namespace Velmor3D
