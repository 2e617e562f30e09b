/*
 * Finds a submesh vertex equal to a given position without comparing against all of them. It is a
 * hash table with linear probing: a slot holds a vertex index plus one, 0 marking a free slot, and
 * the hash of the cell the vertex lies in. Insert files a vertex under one cell, and Find searches
 * the eight cells that a match could lie in. The table refers to the submesh's vertices by index,
 * so their order and positions must not change after insertion.
 */
#include "VertexGrid.h"

#include "../mesh/PositionCell.h"

using Velmor::Math::Point;

namespace Velmor3D
{
namespace
{
// Cells of 2^-22, twice the float epsilon.
constexpr double CellsPerUnit = 4194304.0;
} // namespace

int64_t VertexGrid::Find(const Point<float, 3>& p_position) const
{
    // Within epsilon, half a cell, of the position: from the cell of the position moved down by half a
    // cell to the next one up.
    Cell l_low{};
    // Counted in cells, a coordinate of 10.3 moves down to 9.8, so cells 9 and 10 are searched and
    // cover 9.8 to 10.8.
    if (m_slots.empty() || !_cellOf(p_position, -0.5, l_low))
    {
        return -1;
    }
    // The eight cells are asked for at once, so that the memory fetches of their slots overlap.
    const size_t l_mask = m_slots.size() - 1;
    std::array<uint32_t, 8> l_hashes;
    for (size_t l_cell = 0; l_cell < l_hashes.size(); ++l_cell)
    {
        // The three bits of l_cell choose the step on each axis: 5 is binary 101, one up on the
        // first and third axes.
        l_hashes[l_cell] = _hash({l_low[0] + int64_t(l_cell & 1), l_low[1] + int64_t((l_cell >> 1) & 1),
                                  l_low[2] + int64_t(l_cell >> 2)});
        __builtin_prefetch(&m_slots[l_hashes[l_cell] & l_mask]);
    }
    const Submesh::VertexPtrArray& l_vertices = m_submesh.GetVertices();
    int64_t l_found = -1;
    for (const uint32_t l_hash : l_hashes)
    {
        for (size_t l_slot = l_hash & l_mask; m_slots[l_slot].m_vertexPlusOne != 0;
             l_slot = (l_slot + 1) & l_mask)
        {
            const int64_t l_index = int64_t(m_slots[l_slot].m_vertexPlusOne) - 1;
            // The hash is compared first to spare most vertex reads, but different cells can share
            // one, so the position decides. Among equal vertices the lowest index wins, whatever
            // the order of the slots.
            if (m_slots[l_slot].m_hash == l_hash && (l_found < 0 || l_index < l_found) &&
                *l_vertices[size_t(l_index)] == p_position)
            {
                l_found = l_index;
            }
        }
    }
    return l_found;
}

// The vertex has to be in the submesh already. One whose position has no cell is left out, and
// Find gives -1 for such a position too.
void VertexGrid::Insert(uint32_t p_index)
{
    Cell l_cell{};
    if (!_cellOf(*m_submesh.GetVertices()[p_index], 0.0, l_cell))
    {
        return;
    }
    // Keeps at least half the slots free, so that probing always meets a free one and stops. With
    // 32 slots, the 17th vertex makes 34 > 32 and doubles the table.
    if (2 * (m_count + 1) > m_slots.size())
    {
        _grow();
    }
    _place(p_index + 1, _hash(l_cell));
    ++m_count;
}

bool VertexGrid::_cellOf(const Point<float, 3>& p_position, double p_shift, Cell& p_cell)
{
    for (size_t l_axis = 0; l_axis < 3; ++l_axis)
    {
        if (!PositionCell(p_position[l_axis], CellsPerUnit, p_shift, p_cell[l_axis]))
        {
            return false;
        }
    }
    return true;
}

// Each axis has its own multiplier, so swapped coordinates give different sums; negative cells
// wrap to unsigned values, which is well defined.
uint32_t VertexGrid::_hash(const Cell& p_cell)
{
    uint64_t l_hash = uint64_t(p_cell[0]) * 0x9E3779B97F4A7C15ull;
    l_hash ^= uint64_t(p_cell[1]) * 0xC2B2AE3D27D4EB4Full;
    l_hash ^= uint64_t(p_cell[2]) * 0x165667B19E3779F9ull;
    l_hash ^= l_hash >> 29;
    l_hash *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(l_hash >> 32);
}

// Needs a free slot, or the loop would never end; Insert and _grow see to that.
void VertexGrid::_place(uint32_t p_vertexPlusOne, uint32_t p_hash)
{
    const size_t l_mask = m_slots.size() - 1;
    size_t l_slot = p_hash & l_mask;
    while (m_slots[l_slot].m_vertexPlusOne != 0)
    {
        l_slot = (l_slot + 1) & l_mask;
    }
    m_slots[l_slot].m_vertexPlusOne = p_vertexPlusOne;
    m_slots[l_slot].m_hash = p_hash;
}

// The size starts at 32 and doubles, staying a power of two as the masks require. The stored
// hashes let the entries be placed again without reading any vertex.
void VertexGrid::_grow()
{
    std::vector<Slot> l_old(m_slots.empty() ? 32 : m_slots.size() * 2);
    l_old.swap(m_slots);
    for (const Slot& l_slot : l_old)
    {
        if (l_slot.m_vertexPlusOne != 0)
        {
            _place(l_slot.m_vertexPlusOne, l_slot.m_hash);
        }
    }
}
} // namespace Velmor3D
