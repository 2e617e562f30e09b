#pragma once

#include <VelmorUtils/Vector3.h>
#include <VelmorUtils/Vector4.h>

#include <cstddef>

namespace Velmor::Math
{
// The matrix of the pipeline's stacks: four columns, element [c][r] row r of column c, the translation
// in column 3. The render-system plug-in receives its 16 floats column after column.
class Matrix4x4
{
public:
    // p_diagonal on the diagonal, 0 elsewhere: 1 gives the identity.
    explicit Matrix4x4(float p_diagonal);
    // 16 values column after column: values 0 to 3 are column 0.
    explicit Matrix4x4(const float* p_values);

    Vector4& operator[](size_t p_column) { return m_columns[p_column]; }
    const Vector4& operator[](size_t p_column) const { return m_columns[p_column]; }

    // this = this × p_other, so p_other applies to vertices first.
    Matrix4x4& operator*=(const Matrix4x4& p_other);

    // Copies the 16 values column after column into p_values.
    void GetValues(float* p_values) const;

private:
    Vector4 m_columns[4];
};

// The builders take angles in degrees. Translate, Rotate and Scale return p_matrix × the transform.
Matrix4x4 Translate(const Matrix4x4& p_matrix, const Vector3& p_translation);
// A null axis gives no rotation: p_matrix is returned unchanged.
Matrix4x4 Rotate(const Matrix4x4& p_matrix, float p_degrees, const Vector3& p_axis);
Matrix4x4 Scale(const Matrix4x4& p_matrix, const Vector3& p_scale);
Matrix4x4 Perspective(float p_fovy, float p_aspect, float p_near, float p_far);
Matrix4x4 Ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far);
} // namespace Velmor::Math
