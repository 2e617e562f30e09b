#pragma once

#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Matrix.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SquareMatrix.h>

namespace Velmor::Math
{
// A 4 × 4 transformation computed row-major: element (r, c) at flat index r × 4 + c, the translation
// in column 3 of rows 0 to 2. Every matrix a setter builds is cleaned: an element null within the
// tolerance becomes exactly 0, one that close to an integer becomes that integer.
class TransformationMatrix : public SquareMatrix<float, 4>
{
public:
    // The zero matrix.
    TransformationMatrix() = default;
    explicit TransformationMatrix(const Matrix<float, 4, 4>& p_matrix);
    TransformationMatrix(const Angle& p_angle, const Point<float, 3>& p_axis);
    // The quaternion's rotation matrix, as it gives it.
    explicit TransformationMatrix(const Quaternion& p_orientation);

    void SetScale(float p_x, float p_y, float p_z);
    void SetScale(const Point<float, 3>& p_scale);
    void SetTranslation(float p_x, float p_y, float p_z);
    // Does nothing when the axis is null.
    void SetRotation(const Angle& p_angle, const Point<float, 3>& p_axis);
    // Rx(p_a) × Ry(-p_b) × Rz(p_c): a column vector turns about z first, about x last.
    void SetRotation(const Angle& p_a, const Angle& p_b, const Angle& p_c);

    // this = the rotation by -p_angle about that axis × this.
    void RotateX(const Angle& p_angle);
    void RotateY(const Angle& p_angle);
    void RotateZ(const Angle& p_angle);

    // this = the transformation × this. Rotating about a null axis leaves the matrix as it is.
    void Translate(const Point<float, 3>& p_translation);
    void Scale(const Point<float, 3>& p_scale);
    void Rotate(const Angle& p_angle, const Point<float, 3>& p_axis);

    // Rows 0 to 2 applied to (p, 1).
    Point<float, 3> Transform(const Point<float, 3>& p_point) const;

private:
    void _setRows(const float (&p_rows)[16]);
    void _premultiply(const TransformationMatrix& p_transformation);
};
} // namespace Velmor::Math
