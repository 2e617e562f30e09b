/*
 * Builds and combines 4x4 transforms stored as four columns. Translate, Rotate and Scale multiply
 * their transform onto the right of the given matrix, so the one added last acts on a point first.
 * Perspective and Ortho look down negative z and map the near and far planes to -1 and 1.
 */
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Matrix4x4.h>
#include <VelmorUtils/NumericPolicy.h>

#include <cmath>

namespace Velmor::Math
{
namespace
{
float ToRadians(float p_degrees)
{
    return p_degrees * Pi / 180.0f;
}
} // namespace

Matrix4x4::Matrix4x4(float p_diagonal)
    : m_columns{{p_diagonal, 0.0f, 0.0f, 0.0f},
                {0.0f, p_diagonal, 0.0f, 0.0f},
                {0.0f, 0.0f, p_diagonal, 0.0f},
                {0.0f, 0.0f, 0.0f, p_diagonal}}
{
}

// Reads 16 floats column by column, the order GetValues writes, so the two round-trip.
Matrix4x4::Matrix4x4(const float* p_values)
{
    for (size_t i = 0; i < 4; ++i)
    {
        const float* l_column = p_values + i * 4;
        m_columns[i] = {l_column[0], l_column[1], l_column[2], l_column[3]};
    }
}

Matrix4x4& Matrix4x4::operator*=(const Matrix4x4& p_other)
{
    // Each new column mixes all four old ones, so they are kept aside before the first is
    // overwritten.
    const Matrix4x4 l_left(*this);
    for (size_t j = 0; j < 4; ++j)
    {
        const Vector4& l_column = p_other.m_columns[j];
        m_columns[j] =
            l_left[0] * l_column.x + l_left[1] * l_column.y + l_left[2] * l_column.z + l_left[3] * l_column.w;
    }
    return *this;
}

void Matrix4x4::GetValues(float* p_values) const
{
    for (const Vector4& l_column : m_columns)
    {
        *p_values++ = l_column.x;
        *p_values++ = l_column.y;
        *p_values++ = l_column.z;
        *p_values++ = l_column.w;
    }
}

Matrix4x4 Translate(const Matrix4x4& p_matrix, const Vector3& p_translation)
{
    Matrix4x4 l_result(p_matrix);
    // Only the last column changes: on an identity matrix, (2, 3, 4) makes it (2, 3, 4, 1).
    l_result[3] = p_matrix[0] * p_translation.x + p_matrix[1] * p_translation.y +
                  p_matrix[2] * p_translation.z + p_matrix[3];
    return l_result;
}

Matrix4x4 Rotate(const Matrix4x4& p_matrix, float p_degrees, const Vector3& p_axis)
{
    // An axis of no length has no direction to normalise.
    if (NumericPolicy<float>::IsNull(p_axis.GetLength()))
    {
        return p_matrix;
    }
    const float l_angle = ToRadians(p_degrees);
    const float l_c = std::cos(l_angle);
    const float l_s = std::sin(l_angle);
    const Vector3 l_n = p_axis.GetNormalised();
    const Vector3 l_t = l_n * (1.0f - l_c);
    // The turned x, y and z axes: 90 degrees about z gives a cosine of 0 and a sine of 1, so the
    // first is (0, 1, 0).
    const Vector3 l_rotation[3] = {
        {l_t.x * l_n.x + l_c, l_t.x * l_n.y + l_s * l_n.z, l_t.x * l_n.z - l_s * l_n.y},
        {l_t.y * l_n.x - l_s * l_n.z, l_t.y * l_n.y + l_c, l_t.y * l_n.z + l_s * l_n.x},
        {l_t.z * l_n.x + l_s * l_n.y, l_t.z * l_n.y - l_s * l_n.x, l_t.z * l_n.z + l_c}};
    Matrix4x4 l_result(p_matrix);
    for (size_t i = 0; i < 3; ++i)
    {
        l_result[i] =
            p_matrix[0] * l_rotation[i].x + p_matrix[1] * l_rotation[i].y + p_matrix[2] * l_rotation[i].z;
    }
    return l_result;
}

Matrix4x4 Scale(const Matrix4x4& p_matrix, const Vector3& p_scale)
{
    Matrix4x4 l_result(p_matrix);
    l_result[0] = p_matrix[0] * p_scale.x;
    l_result[1] = p_matrix[1] * p_scale.y;
    l_result[2] = p_matrix[2] * p_scale.z;
    return l_result;
}

Matrix4x4 Perspective(float p_fovy, float p_aspect, float p_near, float p_far)
{
    // p_near must not be zero or equal p_far, as both cases make a divisor zero. With 90 degrees,
    // aspect 1, near 1 and far 3, the z terms are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 /
    // 3.
    const float l_range = std::tan(ToRadians(p_fovy / 2.0f)) * p_near;
    const float l_left = -l_range * p_aspect;
    const float l_right = l_range * p_aspect;
    const float l_bottom = -l_range;
    const float l_top = l_range;
    Matrix4x4 l_result(0.0f);
    l_result[0].x = 2.0f * p_near / (l_right - l_left);
    l_result[1].y = 2.0f * p_near / (l_top - l_bottom);
    l_result[2].z = -(p_far + p_near) / (p_far - p_near);
    l_result[2].w = -1.0f;
    l_result[3].z = -(2.0f * p_far * p_near) / (p_far - p_near);
    return l_result;
}

Matrix4x4 Ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far)
{
    // Starting from the identity keeps w at 1, so depth does not shrink anything. Opposite bounds
    // must differ; 0 to 800 gives a scale of 0.0025 and an offset of -1, taking 800 to 1.
    Matrix4x4 l_result(1.0f);
    l_result[0].x = 2.0f / (p_right - p_left);
    l_result[1].y = 2.0f / (p_top - p_bottom);
    l_result[2].z = -2.0f / (p_far - p_near);
    l_result[3].x = -(p_right + p_left) / (p_right - p_left);
    l_result[3].y = -(p_top + p_bottom) / (p_top - p_bottom);
    l_result[3].z = -(p_far + p_near) / (p_far - p_near);
    return l_result;
}
} // namespace Velmor::Math
