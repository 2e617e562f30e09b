#include "VertexGrid.h"

#include <cmath>
#include <cstring>

using Velmor::Math::Point;

namespace Velmor3D
{
namespace
{
// The float epsilon is 2^-23: scaling a float by 2^23 in double precision is exact.
constexpr double CellsPerUnit = 8388608.0;
// From this magnitude on, two floats apart by less than epsilon are the same float: distinct values
// there get cells of their own, far from the cells of smaller values.
constexpr float ExactFrom = 1048576.0f;
constexpr int64_t ExactCells = int64_t(1) << 50;
} // namespace

int64_t VertexGrid::Find(const Point<float, 3>& p_position) const
{
    Cell l_cell;
    if (m_slots.empty() || !_cellOf(p_position, l_cell))
    {
        return -1;
    }
    const size_t l_mask = m_slots.size() - 1;
    const Submesh::VertexPtrArray& l_vertices = m_submesh.GetVertices();
    int64_t l_found = -1;
    for (int64_t l_dx = -1; l_dx <= 1; ++l_dx)
    {
        for (int64_t l_dy = -1; l_dy <= 1; ++l_dy)
        {
            for (int64_t l_dz = -1; l_dz <= 1; ++l_dz)
            {
                const uint64_t l_hash = _hash({l_cell[0] + l_dx, l_cell[1] + l_dy, l_cell[2] + l_dz});
                const auto l_tag = uint32_t(l_hash >> 32);
                for (size_t l_slot = size_t(l_hash) & l_mask; m_slots[l_slot].m_vertexPlusOne != 0;
                     l_slot = (l_slot + 1) & l_mask)
                {
                    const int64_t l_index = int64_t(m_slots[l_slot].m_vertexPlusOne) - 1;
                    if (m_slots[l_slot].m_tag == l_tag && (l_found < 0 || l_index < l_found) &&
                        *l_vertices[size_t(l_index)] == p_position)
                    {
                        l_found = l_index;
                    }
                }
            }
        }
    }
    return l_found;
}

void VertexGrid::Insert(uint32_t p_index)
{
    Cell l_cell;
    if (!_cellOf(*m_submesh.GetVertices()[p_index], l_cell))
    {
        return;
    }
    if (2 * (m_count + 1) > m_slots.size())
    {
        _grow();
    }
    _place(p_index, _hash(l_cell));
    ++m_count;
}

bool VertexGrid::_cellOf(const Point<float, 3>& p_position, Cell& p_cell)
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
            p_cell[l_axis] = int64_t(std::floor(double(l_value) * CellsPerUnit));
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

uint64_t VertexGrid::_hash(const Cell& p_cell)
{
    uint64_t l_hash = uint64_t(p_cell[0]) * 0x9E3779B97F4A7C15ull;
    l_hash ^= uint64_t(p_cell[1]) * 0xC2B2AE3D27D4EB4Full;
    l_hash ^= uint64_t(p_cell[2]) * 0x165667B19E3779F9ull;
    l_hash ^= l_hash >> 29;
    l_hash *= 0xBF58476D1CE4E5B9ull;
    l_hash ^= l_hash >> 32;
    return l_hash;
}

void VertexGrid::_place(uint32_t p_index, uint64_t p_hash)
{
    const size_t l_mask = m_slots.size() - 1;
    size_t l_slot = size_t(p_hash) & l_mask;
    while (m_slots[l_slot].m_vertexPlusOne != 0)
    {
        l_slot = (l_slot + 1) & l_mask;
    }
    m_slots[l_slot].m_vertexPlusOne = p_index + 1;
    m_slots[l_slot].m_tag = uint32_t(p_hash >> 32);
}

void VertexGrid::_grow()
{
    std::vector<Slot> l_old(m_slots.empty() ? 32 : m_slots.size() * 2);
    l_old.swap(m_slots);
    for (const Slot& l_slot : l_old)
    {
        if (l_slot.m_vertexPlusOne != 0)
        {
            Cell l_cell;
            _cellOf(*m_submesh.GetVertices()[l_slot.m_vertexPlusOne - 1], l_cell);
            _place(l_slot.m_vertexPlusOne - 1, _hash(l_cell));
        }
    }
}
} // namespace Velmor3D
