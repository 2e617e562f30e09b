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
// constant time. The vertices lie in cells two epsilon wide, kept in a hash table: a vertex within
// epsilon of a position lies in one of the 2 x 2 x 2 cells about the position. A vertex is inserted only
// when none is found for it, so the vertices of one cell are apart by epsilon on some axis and a cell
// holds few of them, whatever the file.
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
        // The hash of the vertex's cell, which places the slot and passes over most other cells' vertices
        // without reading them.
        uint32_t m_hash = 0;
    };

    // The cell of the position moved by p_shift cells on every axis; false for a position with a
    // coordinate that is not finite.
    static bool _cellOf(const Velmor::Math::Point<float, 3>& p_position, double p_shift, Cell& p_cell);
    static uint32_t _hash(const Cell& p_cell);
    void _place(uint32_t p_vertexPlusOne, uint32_t p_hash);
    void _grow();

    const Submesh& m_submesh;
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
} // namespace Velmor3D
