#include "VertexGrid.h"

#include <cmath>
#include <cstring>

using Velmor::Math::Point;

namespace Velmor3D
{
namespace
{
// Cells of 2^-22, twice the float epsilon: scaling a float by 2^22 in double precision is exact.
constexpr double CellsPerUnit = 4194304.0;
// From this magnitude on, two floats apart by less than epsilon are the same float: distinct values
// there get cells of their own, far from the cells of smaller values.
constexpr float ExactFrom = 1048576.0f;
constexpr int64_t ExactCells = int64_t(1) << 50;
} // namespace

int64_t VertexGrid::Find(const Point<float, 3>& p_position) const
{
    // Within epsilon, half a cell, of the position: from the cell of the position moved down by half a
    // cell to the next one up.
    Cell l_low{};
    if (m_slots.empty() || !_cellOf(p_position, -0.5, l_low))
    {
        return -1;
    }
    // The eight cells are asked for at once, so that the memory fetches of their slots overlap.
    const size_t l_mask = m_slots.size() - 1;
    std::array<uint32_t, 8> l_hashes;
    for (size_t l_cell = 0; l_cell < l_hashes.size(); ++l_cell)
    {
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
            if (m_slots[l_slot].m_hash == l_hash && (l_found < 0 || l_index < l_found) &&
                *l_vertices[size_t(l_index)] == p_position)
            {
                l_found = l_index;
            }
        }
    }
    return l_found;
}

void VertexGrid::Insert(uint32_t p_index)
{
    Cell l_cell{};
    if (!_cellOf(*m_submesh.GetVertices()[p_index], 0.0, l_cell))
    {
        return;
    }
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
        const float l_value = p_position[l_axis];
        if (!std::isfinite(l_value))
        {
            return false;
        }
        if (std::fabs(l_value) < ExactFrom)
        {
            p_cell[l_axis] = int64_t(std::floor(double(l_value) * CellsPerUnit + p_shift));
        }
        else
        {
            uint32_t l_bits = 0;
            const float l_magnitude = std::fabs(l_value);
            std::memcpy(&l_bits, &l_magnitude, sizeof(l_bits));
            p_cell[l_axis] = l_value < 0.0f ? -(ExactCells + l_bits) : ExactCells + l_bits;
        }
    }
    return true;
}

uint32_t VertexGrid::_hash(const Cell& p_cell)
{
    uint64_t l_hash = uint64_t(p_cell[0]) * 0x9E3779B97F4A7C15ull;
    l_hash ^= uint64_t(p_cell[1]) * 0xC2B2AE3D27D4EB4Full;
    l_hash ^= uint64_t(p_cell[2]) * 0x165667B19E3779F9ull;
    l_hash ^= l_hash >> 29;
    l_hash *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(l_hash >> 32);
}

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
