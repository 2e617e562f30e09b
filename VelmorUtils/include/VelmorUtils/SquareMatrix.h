#pragma once

#include <VelmorUtils/Matrix.h>
#include <VelmorUtils/NumericPolicy.h>

#include <cstddef>

namespace Velmor::Math
{
// An N × N matrix with the row-major product.
template <typename T, size_t N>
class SquareMatrix : public Matrix<T, N, N>
{
    using policy = NumericPolicy<T>;

public:
    SquareMatrix() = default;
    explicit SquareMatrix(const Matrix<T, N, N>& p_matrix) : Matrix<T, N, N>(p_matrix) {}

    // Element (r, c) is the sum over k of this(r, k) × other(k, c); a sum that is null within the
    // tolerance is stored as exactly 0.
    SquareMatrix operator*(const SquareMatrix& p_other) const
    {
        SquareMatrix l_result;
        for (size_t l_row = 0; l_row < N; ++l_row)
        {
            for (size_t l_column = 0; l_column < N; ++l_column)
            {
                T l_sum = policy::zero();
                for (size_t k = 0; k < N; ++k)
                {
                    l_sum += this->m_values[l_row * N + k] * p_other.m_values[k * N + l_column];
                }
                l_result.m_values[l_row * N + l_column] = policy::IsNull(l_sum) ? policy::zero() : l_sum;
            }
        }
        return l_result;
    }
};
} // namespace Velmor::Math
