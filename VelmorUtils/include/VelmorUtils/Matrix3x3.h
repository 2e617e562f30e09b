/*
 * Holds a 3×3 float matrix as three column vectors, so m[c][r] is row r of column c; neither
 * accessor checks the column index.
 */
#pragma once

#include <VelmorUtils/Vector3.h>

#include <cstddef>

namespace Velmor::Math
{
// Three columns; the identity at construction.
class Matrix3x3
{
public:
    Matrix3x3() : m_columns{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}} {}

    Vector3& operator[](size_t p_column) { return m_columns[p_column]; }
    const Vector3& operator[](size_t p_column) const { return m_columns[p_column]; }

private:
    Vector3 m_columns[3];
};
} // namespace Velmor::Math
