#pragma once

namespace Velmor::Math
{
// Four floats of the matrix pipeline: a column of a Matrix4x4 or a homogeneous point.
struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4 operator+(const Vector4& p_other) const
    {
        return {x + p_other.x, y + p_other.y, z + p_other.z, w + p_other.w};
    }

    Vector4 operator*(float p_scalar) const
    {
        return {x * p_scalar, y * p_scalar, z * p_scalar, w * p_scalar};
    }
};
} // namespace Velmor::Math
