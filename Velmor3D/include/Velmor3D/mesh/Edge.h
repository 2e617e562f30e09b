#pragma once

#include <Velmor3D/Export.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Vertex.h>

#include <cstdint>

namespace Velmor3D
{
class Submesh;

// One edge of the faces a Loop pass divides: its two ends, how many faces it has and, once divided, the
// vertex at its middle. It holds no face: a face is released as soon as the pass has split it.
class VELMOR3D_API Edge
{
public:
    using VertexPtr = Velmor::Templates::SharedPtr<Velmor::Math::Vertex>;

    // The edge of one face, not divided yet.
    Edge(VertexPtr p_pVertex1, VertexPtr p_pVertex2, bool p_bToDivide);

    // One more face on the edge.
    void AddFace() { ++m_iUsers; }
    // The vertex (first end + second end) × ratio, added to the submesh the first time; the same vertex
    // afterwards. Empty for an edge not to be divided.
    VertexPtr Divide(Submesh* p_pSubmesh, float p_ratio);

    VertexPtr GetVertex1() const { return m_pVertex1; }
    VertexPtr GetVertex2() const { return m_pVertex2; }
    // Empty until the edge is divided.
    VertexPtr GetMiddle() const { return m_pMiddle; }
    // The faces on the edge: 1 on a boundary, 2 inside a closed mesh.
    int32_t GetUsers() const { return m_iUsers; }

private:
    VertexPtr m_pVertex1;
    VertexPtr m_pVertex2;
    VertexPtr m_pMiddle;
    bool m_bDivided = false;
    bool m_bToDivide;
    int32_t m_iUsers = 1;
};
} // namespace Velmor3D
