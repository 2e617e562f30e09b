#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Velmor3D
{
// The cell of one coordinate in a grid of p_cellsPerUnit cells a unit, a power of two so that scaling a
// float is exact, moved by p_shift cells; false for a coordinate that is not finite, which is equal to
// nothing. From 2^20 on, two floats less than the float epsilon apart are the same float: each value
// there has a cell of its own, far from the cells of smaller values, so that huge coordinates never
// crowd into one cell.
inline bool PositionCell(float p_value, double p_cellsPerUnit, double p_shift, int64_t& p_cell)
{
    constexpr float l_exactFrom = 1048576.0f;
    constexpr int64_t l_exactCells = int64_t(1) << 50;
    if (!std::isfinite(p_value))
    {
        return false;
    }
    if (std::fabs(p_value) < l_exactFrom)
    {
        p_cell = int64_t(std::floor(double(p_value) * p_cellsPerUnit + p_shift));
        return true;
    }
    uint32_t l_bits = 0;
    const float l_magnitude = std::fabs(p_value);
    std::memcpy(&l_bits, &l_magnitude, sizeof(l_bits));
    p_cell = p_value < 0.0f ? -(l_exactCells + l_bits) : l_exactCells + l_bits;
    return true;
}
} // namespace Velmor3D
