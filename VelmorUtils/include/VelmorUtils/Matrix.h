#pragma once

#include <VelmorUtils/Exception.h>
#include <VelmorUtils/NumericPolicy.h>
#include <VelmorUtils/TypeName.h>

#include <algorithm>
#include <cstddef>

namespace Velmor::Math
{
// Rows × Columns values of T in one flat array, all 0 at construction. The class's own operations put
// element (r, c) at flat index r × Columns + c (row-major).
template <typename T, size_t Rows, size_t Columns>
class Matrix
{
public:
    Matrix() { std::fill(m_values, m_values + Rows * Columns, NumericPolicy<T>::zero()); }
    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&) = default;
    virtual ~Matrix() = default;

    // The flat index is the only bound tested.
    const T& operator[](size_t i) const
    {
        VELMOR_ASSERT_NAMED(i < Rows * Columns, _operationName("operator []"));
        return m_values[i];
    }

    T& operator[](size_t i)
    {
        VELMOR_ASSERT_NAMED(i < Rows * Columns, _operationName("operator []"));
        return m_values[i];
    }

    const T* GetConstPtr() const { return m_values; }

protected:
    T m_values[Rows * Columns];

private:
    static String _operationName(const char* p_operation)
    {
        return Velmor::Utils::InstanceOperationName("Velmor::Math::Matrix",
                                                    {Velmor::Utils::TypeName<T>(),
                                                     Velmor::Utils::ToString(int(Rows)),
                                                     Velmor::Utils::ToString(int(Columns))},
                                                    p_operation);
    }
};
} // namespace Velmor::Math
