#include <Velmor3D/mesh/PNTrianglesSubdiviser.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using Velmor::Math::Point;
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
        const float l_coord = p_point[l_axis] + 0.0f;
        std::memcpy(&l_key[l_axis], &l_coord, sizeof(l_coord));
    }
    return l_key;
}

// Every bit of the key reaches the low bits, which pick the slot: round coordinates differ in their high
// bits only.
uint64_t HashOf(const PositionKey& p_key)
{
    uint64_t l_hash = 0;
    for (const uint32_t l_word : p_key)
    {
        l_hash = (l_hash ^ l_word) * 0x9E3779B97F4A7C15ull;
        l_hash ^= l_hash >> 32;
    }
    return l_hash;
}

// The vertices of a submesh by exact position, as indices into its vertex list, in one open-addressed
// array: a pass allocates nothing per vertex.
class PositionTable
{
public:
    // Room for that many positions before it grows.
    explicit PositionTable(size_t p_expected)
    {
        size_t l_slots = 16;
        while (l_slots < 2 * p_expected)
        {
            l_slots *= 2;
        }
        m_slots.resize(l_slots);
    }

    // The index held for the position; a new position takes p_index.
    uint32_t Insert(const PositionKey& p_key, uint32_t p_index)
    {
        Slot& l_slot = _find(p_key);
        if (l_slot.index != sm_empty)
        {
            return l_slot.index;
        }
        l_slot = {p_key, p_index};
        if (2 * ++m_count > m_slots.size())
        {
            _grow();
        }
        return p_index;
    }

private:
    static constexpr uint32_t sm_empty = std::numeric_limits<uint32_t>::max();

    struct Slot
    {
        PositionKey key;
        uint32_t index = sm_empty;
    };

    Slot& _find(const PositionKey& p_key)
    {
        const size_t l_mask = m_slots.size() - 1;
        for (size_t l_at = size_t(HashOf(p_key)) & l_mask;; l_at = (l_at + 1) & l_mask)
        {
            Slot& l_slot = m_slots[l_at];
            if (l_slot.index == sm_empty || l_slot.key == p_key)
            {
                return l_slot;
            }
        }
    }

    void _grow()
    {
        std::vector<Slot> l_old(2 * m_slots.size());
        l_old.swap(m_slots);
        for (const Slot& l_slot : l_old)
        {
            if (l_slot.index != sm_empty)
            {
                _find(l_slot.key) = l_slot;
            }
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// Sums and means symmetric in the two ends: both faces of an edge get the same point, bit for bit.
Point3 EdgePoint(const Point3& p_a, const Point3& p_b, const Point3& p_centre)
{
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
    // A closed mesh gains one vertex per edge: three for every two faces.
    const size_t l_expected = m_vertices.size() + 3 * size_t(m_submesh->GetNbFaces()) / 2;
    m_submesh->_reserveVertices(l_expected);
    // Exact positions in place of a search of the whole vertex list for every edge: the first vertex at a
    // position is the one reused, as the search would find it.
    PositionTable l_byPosition(l_expected);
    for (size_t l_index = 0; l_index < m_vertices.size(); ++l_index)
    {
        l_byPosition.Insert(KeyOf(*m_vertices[l_index]), static_cast<uint32_t>(l_index));
    }
    const auto l_edgeVertex = [&](const Face::Corner& p_a, const Face::Corner& p_b)
    {
        const Point3 l_point = EdgePoint(*p_a.vertex, *p_b.vertex, l_centre);
        const uint32_t l_next = static_cast<uint32_t>(m_vertices.size());
        const uint32_t l_index = l_byPosition.Insert(KeyOf(l_point), l_next);
        if (l_index == l_next)
        {
            m_submesh->AddVertex(l_point[0], l_point[1], l_point[2]);
        }
        return l_index;
    };

    // The buffers grow once for the whole pass, by what adding the faces one by one would give them.
    unsigned int l_added = 0;
    for (size_t l_group = 0; l_group < m_smoothGroups.size(); ++l_group)
    {
        SmoothingGroup::FacePtrArray l_faces;
        std::swap(l_faces, m_smoothGroups[l_group]->faces);
        m_smoothGroups[l_group]->faces.reserve(4 * l_faces.size());
        const unsigned int l_groupIndex = static_cast<unsigned int>(l_group);
        const auto l_add = [&](const Submesh::VertexPtr& p_pA, const Point<float, 2>& p_tA,
                               const Submesh::VertexPtr& p_pB, const Point<float, 2>& p_tB,
                               const Submesh::VertexPtr& p_pC, const Point<float, 2>& p_tC)
        {
            if (!m_submesh->_addFace(p_pA, p_tA, p_pB, p_tB, p_pC, p_tC, l_groupIndex).null())
            {
                ++l_added;
            }
        };
        // Each face is released once split, so that the next faces can reuse its memory while it is in cache.
        for (Submesh::FacePtr& l_pFace : l_faces)
        {
            const Face::Corner& l_p = l_pFace->corners[0];
            const Face::Corner& l_q = l_pFace->corners[1];
            const Face::Corner& l_r = l_pFace->corners[2];
            const uint32_t l_iPQ = l_edgeVertex(l_p, l_q);
            const uint32_t l_iQR = l_edgeVertex(l_q, l_r);
            const uint32_t l_iPR = l_edgeVertex(l_p, l_r);
            // Taken once all three are in: adding a vertex may move the list.
            const Submesh::VertexPtr& l_pPQ = m_vertices[l_iPQ];
            const Submesh::VertexPtr& l_pQR = m_vertices[l_iQR];
            const Submesh::VertexPtr& l_pPR = m_vertices[l_iPR];
            const Point<float, 2> l_tPQ = Middle(l_p.texCoord, l_q.texCoord);
            const Point<float, 2> l_tQR = Middle(l_q.texCoord, l_r.texCoord);
            const Point<float, 2> l_tPR = Middle(l_p.texCoord, l_r.texCoord);
            l_add(l_p.vertex, UV(l_p.texCoord), l_pPQ, l_tPQ, l_pPR, l_tPR);
            l_add(l_q.vertex, UV(l_q.texCoord), l_pQR, l_tQR, l_pPQ, l_tPQ);
            l_add(l_r.vertex, UV(l_r.texCoord), l_pPR, l_tPR, l_pQR, l_tQR);
            l_add(l_pPQ, l_tPQ, l_pQR, l_tQR, l_pPR, l_tPR);
            l_pFace.reset();
        }
    }
    m_submesh->_growBuffersForFaces(l_added);
}
} // namespace Velmor3D
