/*
 * Refines a mesh by replacing its triangles, one smoothing group after another, with four smaller
 * ones each, rounding the shape about a centre. The original corners stay where they are; the new
 * edge points are placed at the mean distance of the edge's ends from the centre. One position
 * table serves the whole pass, so faces that meet at an edge, even from different groups, share
 * the vertex made for it.
 */
#include <Velmor3D/mesh/PNTrianglesSubdiviser.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

using Velmor::Math::Point;
using Velmor::Math::Vertex;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
namespace
{
// A position by the bits of its coordinates, -0 taken as 0.
using PositionKey = std::array<uint32_t, 3>;

PositionKey KeyOf(const Point3& p_point)
{
    PositionKey l_key;
    for (size_t l_axis = 0; l_axis < 3; ++l_axis)
    {
        // Adding +0 turns -0 into +0 and leaves other numbers alone; otherwise equal positions
        // could differ in their bits.
        const float l_coord = p_point[l_axis] + 0.0f;
        std::memcpy(&l_key[l_axis], &l_coord, sizeof(l_coord));
    }
    return l_key;
}

struct PositionHash
{
    size_t operator()(const PositionKey& p_key) const
    {
        uint64_t l_hash = 14695981039346656037ull;
        for (const uint32_t l_word : p_key)
        {
            l_hash = (l_hash ^ l_word) * 1099511628211ull;
        }
        // Multiplying carries differences only towards the high bits, so these are folded into the
        // low ones.
        return size_t(l_hash ^ (l_hash >> 32));
    }
};

// Sums and means symmetric in the two ends: both faces of an edge get the same point, bit for bit.
Point3 EdgePoint(const Point3& p_a, const Point3& p_b, const Point3& p_centre)
{
    // About the centre (0, 0, 0), the ends (1, 0, 0) and (0, 3, 0) have mean distance 2 and sum
    // (1, 3, 0), which puts the point near (0.63, 1.90, 0).
    const Point3 l_da = p_a - p_centre;
    const Point3 l_db = p_b - p_centre;
    const float l_radius = (l_da.GetLength() + l_db.GetLength()) / 2.0f;
    return (l_da + l_db).GetNormalised() * l_radius + p_centre;
}

Point<float, 2> Middle(const Point3& p_from, const Point3& p_to)
{
    return Point<float, 2>(p_from[0] + (p_to[0] - p_from[0]) / 2.0f,
                           p_from[1] + (p_to[1] - p_from[1]) / 2.0f);
}

Point<float, 2> UV(const Point3& p_texCoord)
{
    return Point<float, 2>(p_texCoord[0], p_texCoord[1]);
}
} // namespace

PNTrianglesSubdiviser::PNTrianglesSubdiviser(Submesh* p_pSubmesh) : Subdiviser(p_pSubmesh) {}

void PNTrianglesSubdiviser::Subdivide(Submesh::Point3Ptr p_pCentre)
{
    const Point3 l_centre = p_pCentre.null() ? Point3() : *p_pCentre;
    // Exact positions in place of a search of the whole vertex list for every edge: the first vertex at a
    // position is the one reused, as the search would find it.
    std::unordered_map<PositionKey, Submesh::VertexPtr, PositionHash> l_byPosition;
    // A closed mesh has three edges for two faces, so two places per face leave room; needing more
    // only costs a rehash.
    l_byPosition.reserve(m_vertices.size() + 2 * size_t(m_submesh->GetNbFaces()));
    for (const Submesh::VertexPtr& l_pVertex : m_vertices)
    {
        l_byPosition.emplace(KeyOf(*l_pVertex), l_pVertex);
    }
    const auto l_edgeVertex = [&](const Submesh::VertexPtr& p_pA, const Submesh::VertexPtr& p_pB)
    {
        const Point3 l_point = EdgePoint(*p_pA, *p_pB, l_centre);
        // An empty pointer goes in first, so one lookup either finds the vertex or reserves the
        // place that is filled just below.
        const auto l_found = l_byPosition.emplace(KeyOf(l_point), Submesh::VertexPtr());
        if (l_found.second)
        {
            l_found.first->second = m_submesh->AddVertex(l_point);
        }
        return l_found.first->second;
    };

    for (size_t l_group = 0; l_group < m_smoothGroups.size(); ++l_group)
    {
        SmoothingGroup::FacePtrArray l_faces;
        // The old faces are moved aside so that the loop walks a list that adding faces cannot
        // change; they stay alive while their corners are read.
        std::swap(l_faces, m_smoothGroups[l_group]->faces);
        m_smoothGroups[l_group]->faces.reserve(4 * l_faces.size());
        const unsigned int l_groupIndex = static_cast<unsigned int>(l_group);
        for (const Submesh::FacePtr& l_pFace : l_faces)
        {
            const Face::Corner& l_p = l_pFace->corners[0];
            const Face::Corner& l_q = l_pFace->corners[1];
            const Face::Corner& l_r = l_pFace->corners[2];
            const Submesh::VertexPtr l_pPQ = l_edgeVertex(l_p.vertex, l_q.vertex);
            const Submesh::VertexPtr l_pQR = l_edgeVertex(l_q.vertex, l_r.vertex);
            const Submesh::VertexPtr l_pPR = l_edgeVertex(l_p.vertex, l_r.vertex);
            // Texture coordinates are halved face by face, not shared by position, so the two
            // sides of a seam keep their own.
            const Point<float, 2> l_tPQ = Middle(l_p.texCoord, l_q.texCoord);
            const Point<float, 2> l_tQR = Middle(l_q.texCoord, l_r.texCoord);
            const Point<float, 2> l_tPR = Middle(l_p.texCoord, l_r.texCoord);
            const auto l_add = [&](const Submesh::VertexPtr& p_pA, const Point<float, 2>& p_tA,
                                   const Submesh::VertexPtr& p_pB, const Point<float, 2>& p_tB,
                                   const Submesh::VertexPtr& p_pC, const Point<float, 2>& p_tC)
            {
                const Submesh::FacePtr l_pNew = m_submesh->AddFace(p_pA, p_pB, p_pC, l_groupIndex);
                if (!l_pNew.null())
                {
                    l_pNew->SetTexCoordV1(p_tA);
                    l_pNew->SetTexCoordV2(p_tB);
                    l_pNew->SetTexCoordV3(p_tC);
                }
            };
            // All four keep the turning sense of p, q, r, so the new faces are turned the same way
            // as the old one.
            l_add(l_p.vertex, UV(l_p.texCoord), l_pPQ, l_tPQ, l_pPR, l_tPR);
            l_add(l_q.vertex, UV(l_q.texCoord), l_pQR, l_tQR, l_pPQ, l_tPQ);
            l_add(l_r.vertex, UV(l_r.texCoord), l_pPR, l_tPR, l_pQR, l_tQR);
            l_add(l_pPQ, l_tPQ, l_pQR, l_tQR, l_pPR, l_tPR);
        }
    }
}
} // namespace Velmor3D
