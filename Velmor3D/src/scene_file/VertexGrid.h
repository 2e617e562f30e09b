#pragma once

#include <Velmor3D/mesh/Submesh.h>
#include <VelmorUtils/Point.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Velmor3D
{
// The vertices of one submesh by position, so that corners at one position share one vertex: the vertex
// of lowest index within the float epsilon of a position on every axis (as points compare) is found in
// constant time. The vertices lie in cells one epsilon wide, kept in a hash table; a vertex within
// epsilon of a position can only be in the position's cell or in one of its 26 neighbours. No two vertices
// of one cell are apart by epsilon on an axis, so a cell holds few of them whatever the file.
class VertexGrid
{
public:
    explicit VertexGrid(const Submesh& p_submesh) : m_submesh(p_submesh) {}

    // The index of the lowest-index vertex of the submesh equal to p_position, -1 when there is none.
    int64_t Find(const Velmor::Math::Point<float, 3>& p_position) const;
    // The submesh's vertex of that index may be found from now on. A vertex with a coordinate that is
    // not finite equals nothing, not even itself, and is not kept.
    void Insert(uint32_t p_index);

private:
    using Cell = std::array<int64_t, 3>;

    struct Slot
    {
        // 0 for an empty slot.
        uint32_t m_vertexPlusOne = 0;
        // Bits of the cell's hash that the slot's index does not hold, to pass over most other cells'
        // vertices without reading them.
        uint32_t m_tag = 0;
    };

    // False for a position with a coordinate that is not finite.
    static bool _cellOf(const Velmor::Math::Point<float, 3>& p_position, Cell& p_cell);
    static uint64_t _hash(const Cell& p_cell);
    void _place(uint32_t p_index, uint64_t p_hash);
    void _grow();

    const Submesh& m_submesh;
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
} // namespace Velmor3D
