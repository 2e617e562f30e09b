/*
 * Builds and combines 4x4 affine transformations, stored row by row and applied to column vectors,
 * with the translation at the end of the first three rows. The Set methods write the whole matrix,
 * while Translate, Scale and the Rotate methods multiply from the left through _premultiply, so a
 * new step acts after those already held. After SetScale(2, 2, 2), Translate by (1, 0, 0) takes x
 * = 1 to 3; SetTranslation(1, 0, 0) followed by Scale by 2 takes it to 4.
 */
#include <VelmorUtils/NumericPolicy.h>
#include <VelmorUtils/TransformationMatrix.h>

#include <algorithm>
#include <cmath>

namespace Velmor::Math
{
TransformationMatrix::TransformationMatrix(const Matrix<float, 4, 4>& p_matrix) : SquareMatrix(p_matrix) {}

TransformationMatrix::TransformationMatrix(const Angle& p_angle, const Point<float, 3>& p_axis)
{
    SetRotation(p_angle, p_axis);
}

TransformationMatrix::TransformationMatrix(const Quaternion& p_orientation)
{
    // The quaternion writes m_values directly, so these values skip the rounding in _setRows.
    p_orientation.ToRotationMatrix(m_values);
}

void TransformationMatrix::SetScale(float p_x, float p_y, float p_z)
{
    _setRows({p_x, 0.0f, 0.0f, 0.0f, 0.0f, p_y, 0.0f, 0.0f, 0.0f, 0.0f, p_z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
}

void TransformationMatrix::SetScale(const Point<float, 3>& p_scale)
{
    SetScale(p_scale[0], p_scale[1], p_scale[2]);
}

void TransformationMatrix::SetTranslation(float p_x, float p_y, float p_z)
{
    _setRows({1.0f, 0.0f, 0.0f, p_x, 0.0f, 1.0f, 0.0f, p_y, 0.0f, 0.0f, 1.0f, p_z, 0.0f, 0.0f, 0.0f, 1.0f});
}

void TransformationMatrix::SetRotation(const Angle& p_angle, const Point<float, 3>& p_axis)
{
    const float l_length = p_axis.GetLength();
    // A null axis has no direction and its length cannot be divided by, so the matrix keeps the
    // values it had.
    if (NumericPolicy<float>::IsNull(l_length))
    {
        return;
    }
    const Point<float, 3> l_n = p_axis / l_length;
    const float l_x = l_n[0], l_y = l_n[1], l_z = l_n[2];
    const float l_c = std::cos(p_angle.GetValue());
    const float l_s = std::sin(p_angle.GetValue());
    const float l_l = 1.0f - l_c;
    // Rodrigues' formula for a unit axis. A quarter turn about (0, 0, 1) has l_c = 0, l_s = 1 and
    // l_l = 1, and takes (1, 0, 0) to (0, 1, 0).
    _setRows({l_c + l_l * l_x * l_x, l_l * l_x * l_y - l_z * l_s, l_l * l_x * l_z + l_y * l_s, 0.0f,
              l_l * l_x * l_y + l_z * l_s, l_c + l_l * l_y * l_y, l_l * l_y * l_z - l_x * l_s, 0.0f,
              l_l * l_x * l_z - l_y * l_s, l_l * l_y * l_z + l_x * l_s, l_c + l_l * l_z * l_z, 0.0f, 0.0f,
              0.0f, 0.0f, 1.0f});
}

void TransformationMatrix::SetRotation(const Angle& p_a, const Angle& p_b, const Angle& p_c)
{
    const float l_ca = std::cos(p_a.GetValue()), l_sa = std::sin(p_a.GetValue());
    const float l_cb = std::cos(p_b.GetValue()), l_sb = std::sin(p_b.GetValue());
    const float l_cc = std::cos(p_c.GetValue()), l_sc = std::sin(p_c.GetValue());
    // This is the product X(p_a) * Y(-p_b) * Z(p_c) multiplied out, with the turning sense of the
    // axis setter: a point turns about Z first, then about Y by the negated p_b, then about X.
    _setRows({l_cb * l_cc, -l_cb * l_sc, -l_sb, 0.0f, -l_sb * l_sa * l_cc + l_sc * l_ca,
              l_sb * l_sa * l_sc + l_cc * l_ca, -l_cb * l_sa, 0.0f, l_sb * l_ca * l_cc + l_sc * l_sa,
              -l_sb * l_ca * l_sc + l_cc * l_sa, l_cb * l_ca, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
}

void TransformationMatrix::RotateX(const Angle& p_angle)
{
    // The negated angle, here and in RotateY and RotateZ, turns the opposite way to Rotate about
    // the same axis: a quarter turn takes (0, 1, 0) to (0, 0, -1).
    const float l_c = std::cos(-p_angle.GetValue()), l_s = std::sin(-p_angle.GetValue());
    TransformationMatrix l_rotation;
    l_rotation._setRows(
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, l_c, -l_s, 0.0f, 0.0f, l_s, l_c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    _premultiply(l_rotation);
}

void TransformationMatrix::RotateY(const Angle& p_angle)
{
    const float l_c = std::cos(-p_angle.GetValue()), l_s = std::sin(-p_angle.GetValue());
    TransformationMatrix l_rotation;
    l_rotation._setRows(
        {l_c, 0.0f, l_s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -l_s, 0.0f, l_c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    _premultiply(l_rotation);
}

void TransformationMatrix::RotateZ(const Angle& p_angle)
{
    const float l_c = std::cos(-p_angle.GetValue()), l_s = std::sin(-p_angle.GetValue());
    TransformationMatrix l_rotation;
    l_rotation._setRows(
        {l_c, -l_s, 0.0f, 0.0f, l_s, l_c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    _premultiply(l_rotation);
}

void TransformationMatrix::Translate(const Point<float, 3>& p_translation)
{
    TransformationMatrix l_translation;
    l_translation.SetTranslation(p_translation[0], p_translation[1], p_translation[2]);
    _premultiply(l_translation);
}

void TransformationMatrix::Scale(const Point<float, 3>& p_scale)
{
    TransformationMatrix l_scale;
    l_scale.SetScale(p_scale);
    _premultiply(l_scale);
}

void TransformationMatrix::Rotate(const Angle& p_angle, const Point<float, 3>& p_axis)
{
    // The rotation setter leaves a null axis's matrix at zero, which would wipe this one.
    if (NumericPolicy<float>::IsNull(p_axis.GetLength()))
    {
        return;
    }
    _premultiply(TransformationMatrix(p_angle, p_axis));
}

Point<float, 3> TransformationMatrix::Transform(const Point<float, 3>& p_point) const
{
    Point<float, 3> l_result;
    for (size_t l_row = 0; l_row < 3; ++l_row)
    {
        const float* l_values = m_values + l_row * 4;
        // The point's fourth coordinate counts as 1 and the matrix's last row is ignored, so there
        // is no perspective divide.
        l_result[l_row] =
            l_values[0] * p_point[0] + l_values[1] * p_point[1] + l_values[2] * p_point[2] + l_values[3];
    }
    return l_result;
}

void TransformationMatrix::_setRows(const float (&p_rows)[16])
{
    std::copy(p_rows, p_rows + 16, m_values);
    // In float, the cosine of a quarter turn comes out near -4.4e-8 instead of 0. Values that the
    // policy takes for null or for a whole number are made exact, in scales and translations too.
    for (float& l_value : m_values)
    {
        const float l_integer = std::round(l_value);
        if (NumericPolicy<float>::IsNull(l_value))
        {
            l_value = 0.0f;
        }
        else if (NumericPolicy<float>::Equals(l_value, l_integer))
        {
            l_value = l_integer;
        }
    }
}

void TransformationMatrix::_premultiply(const TransformationMatrix& p_transformation)
{
    // The product is complete before *this, one of its operands, is overwritten. It is not rounded
    // as in _setRows, so small errors can add up over many calls.
    const SquareMatrix<float, 4> l_product = p_transformation * *this;
    SquareMatrix::operator=(l_product);
}
} // namespace Velmor::Math
