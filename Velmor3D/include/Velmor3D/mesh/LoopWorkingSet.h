#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Edge.h>
#include <Velmor3D/mesh/FaceEdges.h>
#include <Velmor3D/mesh/Submesh.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Vertex.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Velmor3D
{
// What one Loop pass knows of its submesh: the faces it took from their groups with their edges, the
// valence of every vertex and a copy of every position from before the smoothing. Vertices are known by
// their index in the submesh, the middles of the edges following them in the order of the edges, so that
// nothing the pass makes depends on where objects lie in memory.
class VELMOR3D_API LoopWorkingSet
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using VertexPtr = Velmor::Templates::SharedPtr<Velmor::Math::Vertex>;

    // Takes every face out of the submesh's groups and gets the edges of those the pass can divide.
    explicit LoopWorkingSet(Submesh* p_pSubmesh);
    // A working set that never divided gives the faces back to their groups.
    ~LoopWorkingSet();
    LoopWorkingSet(const LoopWorkingSet&) = delete;
    LoopWorkingSet& operator=(const LoopWorkingSet&) = delete;

    // One middle vertex per edge, and in place of every face its four faces, in its group. A face the pass
    // cannot divide goes back to its group as it was.
    void Divide();
    // Moves every vertex of a divided face, and every middle, to the weighted average of itself and its
    // neighbours about the centre, each from the positions before the smoothing. Does nothing before Divide;
    // the working set is spent afterwards.
    void Smooth(const Point3& p_centre);

    // The edges in the order the faces meet them.
    const std::vector<Edge>& GetEdges() const { return m_edges; }
    // Until Divide: the faces taken from the groups, in the order of the groups and of their faces.
    const std::vector<FaceEdges>& GetFaceEdges() const { return m_faceEdges; }
    // The number of distinct neighbours of the vertex of that index: before Divide its edges, afterwards
    // for a middle its edges in the divided faces. 0 for a vertex no divided face has.
    int32_t GetValence(unsigned int p_uiIndex) const;

    // The weight of a vertex's own position against its n neighbours in the smoothing.
    static float Weight(int32_t p_iValence);

private:
    using EdgeEnds = std::array<uint32_t, 2>;

    struct DivisibleFace
    {
        // Its place in the face edges.
        uint32_t entry;
        std::array<uint32_t, 3> corners;
    };

    // The indices of the face's corners, when all three are distinct vertices of the submesh.
    bool _corners(const Face& p_face, std::array<uint32_t, 3>& p_corners) const;
    // The edges of those faces, each once, with the valences of their ends.
    void _getEdges(const std::vector<DivisibleFace>& p_faces);
    VertexPtr _divide(uint32_t p_edge);
    // The vertex of that index takes c + (w (v - c) + the sum) / (w + n) for its valence n.
    void _move(uint32_t p_index, const Point3& p_neighbourSum, const Point3& p_centre);
    void _release();

    Submesh* m_submesh;
    // The submesh's vertices when the set was built; the middles follow them.
    uint32_t m_nbVertices = 0;
    std::vector<VertexPtr> m_vertices;
    std::vector<Point3> m_savedCopies;
    std::vector<int32_t> m_valences;
    std::vector<Edge> m_edges;
    // The indices of each edge's ends, the lower first.
    std::vector<EdgeEnds> m_ends;
    std::vector<FaceEdges> m_faceEdges;
    // After Divide, the middles joined to the middle of edge e, ascending, from m_firstNeighbour[e]: its
    // valence less its two ends.
    std::vector<uint32_t> m_firstNeighbour;
    std::vector<uint32_t> m_neighbours;
    bool m_bDivided = false;
};
} // namespace Velmor3D
