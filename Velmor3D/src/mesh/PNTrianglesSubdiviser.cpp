#include "PositionCell.h"

#include <Velmor3D/mesh/PNTrianglesSubdiviser.h>

#include <VelmorUtils/NumericPolicy.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using Velmor::Math::Point;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
namespace
{
// The vertices of a submesh by position, in a grid of cells a few times as wide as the tolerance of
// position equality: a vertex equal to a point lies in the point's cell or in a neighbour within the
// tolerance of it. One open-addressed array holds them, so a pass allocates nothing per vertex.
class VertexGrid
{
public:
    // Room for that many vertices before it grows.
    explicit VertexGrid(size_t p_expected)
    {
        size_t l_slots = 16;
        while (l_slots < 2 * p_expected)
        {
            l_slots *= 2;
        }
        m_slots.resize(l_slots);
    }

    // Every vertex is held, an equal of an earlier one too: equality within a tolerance does not carry
    // over from one vertex to the next. The vertices come in the order of their indices. A position that
    // is not finite is equal to nothing: it is never looked for, so it is not held.
    void Insert(const Point3& p_point, uint32_t p_index)
    {
        const Coords l_coords = {p_point[0], p_point[1], p_point[2]};
        Cell l_cell;
        if (CellOf(l_coords, 0.0, l_cell))
        {
            _insert(l_coords, l_cell, p_index);
        }
    }

    // The lowest index held for a position equal to the point, as a search of the vertex list in order
    // would find it; when there is none, the point is entered with p_index, the next index, which is the
    // result. A point that is not finite has no equal: it takes p_index and is not entered.
    uint32_t FindOrInsert(const Point3& p_point, uint32_t p_index)
    {
        const Coords l_coords = {p_point[0], p_point[1], p_point[2]};
        Cell l_low;
        Cell l_high;
        Cell l_own;
        if (!CellOf(l_coords, -sm_reach, l_low))
        {
            return p_index;
        }
        CellOf(l_coords, sm_reach, l_high);
        CellOf(l_coords, 0.0, l_own);
        uint32_t l_found = sm_empty;
        size_t l_free = 0;
        Cell l_cell;
        for (l_cell[0] = l_low[0]; l_cell[0] <= l_high[0]; ++l_cell[0])
        {
            for (l_cell[1] = l_low[1]; l_cell[1] <= l_high[1]; ++l_cell[1])
            {
                for (l_cell[2] = l_low[2]; l_cell[2] <= l_high[2]; ++l_cell[2])
                {
                    size_t l_at = _start(l_cell);
                    for (; m_slots[l_at].index != sm_empty; l_at = _next(l_at))
                    {
                        const Slot& l_slot = m_slots[l_at];
                        if (Policy::Equals(l_slot.coords[0], l_coords[0]) &&
                            Policy::Equals(l_slot.coords[1], l_coords[1]) &&
                            Policy::Equals(l_slot.coords[2], l_coords[2]))
                        {
                            l_found = std::min(l_found, l_slot.index);
                            // A cell's vertices come along its run in the order they were entered: the
                            // first of them that is equal is its lowest.
                            if (CellOf(l_slot.coords) == l_cell)
                            {
                                break;
                            }
                        }
                    }
                    if (l_cell == l_own)
                    {
                        l_free = l_at;
                    }
                }
            }
        }
        if (l_found != sm_empty)
        {
            return l_found;
        }
        _store(l_free, l_coords, p_index);
        return p_index;
    }

private:
    using Cell = std::array<int64_t, 3>;
    using Policy = Velmor::Math::NumericPolicy<float>;
    static constexpr uint32_t sm_empty = std::numeric_limits<uint32_t>::max();
    // Two coordinates are equal when they differ by less than the float epsilon.
    static constexpr double sm_tolerance = std::numeric_limits<float>::epsilon();
    // A power of two, as the tolerance is, so that scaling a coordinate is exact: coordinates that are
    // equal are then never more than the reach apart, in cells. At this width a point's tolerance crosses
    // into a neighbour on one axis in eight, and cells crowd only with vertices closer than 2e-6; cells
    // as wide as the tolerance would make every look-up visit 27.
    static constexpr double sm_cellWidth = 16 * sm_tolerance;
    static constexpr double sm_reach = sm_tolerance / sm_cellWidth;
    // The coordinates without the point's table of virtual functions: four slots to a cache line.
    using Coords = std::array<float, 3>;

    struct Slot
    {
        Coords coords;
        uint32_t index = sm_empty;
    };

    static constexpr double sm_cellsPerUnit = 1.0 / sm_cellWidth;

    // The cells of the three coordinates moved by p_shift cells; false when one is not finite.
    static bool CellOf(const Coords& p_coords, double p_shift, Cell& p_cell)
    {
        return PositionCell(p_coords[0], sm_cellsPerUnit, p_shift, p_cell[0]) &&
               PositionCell(p_coords[1], sm_cellsPerUnit, p_shift, p_cell[1]) &&
               PositionCell(p_coords[2], sm_cellsPerUnit, p_shift, p_cell[2]);
    }

    // The cell of coordinates held, which are finite.
    static Cell CellOf(const Coords& p_coords)
    {
        Cell l_cell;
        CellOf(p_coords, 0.0, l_cell);
        return l_cell;
    }

    // The vertices of a cell sit in the run of occupied slots that starts at the cell's slot; the run
    // also holds vertices of other cells. Every bit of the cell reaches the low bits, which pick the slot.
    size_t _start(const Cell& p_cell) const
    {
        uint64_t l_hash = 0;
        for (const int64_t l_coord : p_cell)
        {
            l_hash = (l_hash ^ uint64_t(l_coord)) * 0x9E3779B97F4A7C15ull;
            l_hash ^= l_hash >> 32;
        }
        return size_t(l_hash) & (m_slots.size() - 1);
    }

    size_t _next(size_t p_at) const { return (p_at + 1) & (m_slots.size() - 1); }

    size_t _endOfRun(size_t p_at) const
    {
        while (m_slots[p_at].index != sm_empty)
        {
            p_at = _next(p_at);
        }
        return p_at;
    }

    void _insert(const Coords& p_coords, const Cell& p_cell, uint32_t p_index)
    {
        _store(_endOfRun(_start(p_cell)), p_coords, p_index);
    }

    void _store(size_t p_at, const Coords& p_coords, uint32_t p_index)
    {
        m_slots[p_at] = {p_coords, p_index};
        if (2 * ++m_count > m_slots.size())
        {
            // Entered again in the order of their indices, so that each cell's run keeps that order.
            std::vector<Slot> l_held;
            l_held.reserve(m_count);
            std::copy_if(m_slots.begin(), m_slots.end(), std::back_inserter(l_held),
                         [](const Slot& p_slot) { return p_slot.index != sm_empty; });
            std::sort(l_held.begin(), l_held.end(),
                      [](const Slot& p_a, const Slot& p_b) { return p_a.index < p_b.index; });
            m_slots.assign(2 * m_slots.size(), Slot());
            m_count = 0;
            for (const Slot& l_slot : l_held)
            {
                _insert(l_slot.coords, CellOf(l_slot.coords), l_slot.index);
            }
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// The edge points already found, filed under the lower of an edge's two vertex indices: the second face
// of an edge, which would compute the same point and find the same vertex, takes it from here. A few
// edges per vertex; the grid answers for the others.
class EdgePoints
{
public:
    explicit EdgePoints(size_t p_nbVertices) : m_entries(sm_perVertex * p_nbVertices) {}

    // The vertex found for the edge, or sm_none.
    uint32_t Find(uint32_t p_a, uint32_t p_b) const
    {
        const Entry* l_entries = _entries(p_a, p_b);
        for (size_t l_at = 0; l_entries && l_at < sm_perVertex && l_entries[l_at].other != sm_none; ++l_at)
        {
            if (l_entries[l_at].other == std::max(p_a, p_b))
            {
                return l_entries[l_at].vertex;
            }
        }
        return sm_none;
    }

    void Add(uint32_t p_a, uint32_t p_b, uint32_t p_vertex)
    {
        Entry* l_entries = const_cast<Entry*>(_entries(p_a, p_b));
        for (size_t l_at = 0; l_entries && l_at < sm_perVertex; ++l_at)
        {
            if (l_entries[l_at].other == sm_none)
            {
                l_entries[l_at] = {std::max(p_a, p_b), p_vertex};
                return;
            }
        }
    }

    static constexpr uint32_t sm_none = std::numeric_limits<uint32_t>::max();

private:
    static constexpr size_t sm_perVertex = 4;

    struct Entry
    {
        uint32_t other = sm_none;
        uint32_t vertex = sm_none;
    };

    const Entry* _entries(uint32_t p_a, uint32_t p_b) const
    {
        const size_t l_at = sm_perVertex * std::min(p_a, p_b);
        return l_at < m_entries.size() ? &m_entries[l_at] : nullptr;
    }

    std::vector<Entry> m_entries;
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
    // A grid of the vertices in place of a search of the whole vertex list for every edge.
    VertexGrid l_grid(l_expected);
    for (size_t l_index = 0; l_index < m_vertices.size(); ++l_index)
    {
        l_grid.Insert(*m_vertices[l_index], static_cast<uint32_t>(l_index));
    }
    EdgePoints l_found(m_vertices.size());
    const auto l_edgeVertex = [&](const Face::Corner& p_a, const Face::Corner& p_b)
    {
        // A corner outside the submesh has no index to file its edge under.
        const bool l_bFiled = m_submesh->_isMyVertex(p_a.vertex) && m_submesh->_isMyVertex(p_b.vertex);
        const uint32_t l_a = uint32_t(p_a.vertex->index);
        const uint32_t l_b = uint32_t(p_b.vertex->index);
        const uint32_t l_known = l_bFiled ? l_found.Find(l_a, l_b) : EdgePoints::sm_none;
        if (l_known != EdgePoints::sm_none)
        {
            return l_known;
        }
        const Point3 l_point = EdgePoint(*p_a.vertex, *p_b.vertex, l_centre);
        const uint32_t l_next = static_cast<uint32_t>(m_vertices.size());
        const uint32_t l_index = l_grid.FindOrInsert(l_point, l_next);
        if (l_index == l_next)
        {
            m_submesh->AddVertex(l_point[0], l_point[1], l_point[2]);
        }
        if (l_bFiled)
        {
            l_found.Add(l_a, l_b, l_index);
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
            if (m_submesh->_addFace(p_pA, p_tA, p_pB, p_tB, p_pC, p_tC, l_groupIndex))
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
