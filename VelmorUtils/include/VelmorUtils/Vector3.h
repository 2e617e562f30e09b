#pragma once

#include <VelmorUtils/NumericPolicy.h>

#include <cmath>

namespace Velmor::Math
{
// Three floats of the matrix pipeline: a direction, a translation or a column of a Matrix3x3.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3 operator*(float p_scalar) const { return {x * p_scalar, y * p_scalar, z * p_scalar}; }

    float GetLength() const { return std::sqrt(x * x + y * y + z * z); }

    // A null vector is returned as it is rather than divided into NaNs.
    Vector3 GetNormalised() const
    {
        const float l_length = GetLength();
        if (NumericPolicy<float>::IsNull(l_length))
        {
            return *this;
        }
        return *this * (1.0f / l_length);
    }
};
} // namespace Velmor::Math
