#pragma once

#include <VelmorUtils/Angle.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Matrix.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor::Math
{
// An orientation stored (x, y, z, w), w the scalar part: the rotation by a radians about the unit axis n
// is (n × sin(a / 2), cos(a / 2)). Nearly every change normalises it; a zero quaternion stays zero.
class Quaternion : public Point<float, 4>
{
public:
    // The identity.
    Quaternion();
    // The scalar part comes first.
    Quaternion(float p_w, float p_x, float p_y, float p_z);
    Quaternion(const Point<float, 3>& p_axis, const Angle& p_angle);
    // The four values as they are.
    Quaternion(const Quaternion& p_other) = default;
    explicit Quaternion(const Point<float, 4>& p_point);
    // Copies the four values, then normalises.
    Quaternion& operator=(const Quaternion& p_other);

    // The sums, differences, negations and scalings are normalised, so q × s keeps only the sign of s.
    Quaternion operator+(const Quaternion& p_other) const;
    Quaternion operator-(const Quaternion& p_other) const;
    Quaternion operator-() const;
    Quaternion operator*(float p_scalar) const;
    // The Hamilton product, not normalised.
    Quaternion operator*(const Quaternion& p_other) const;
    // The Hamilton product, normalised: orientation *= rotation.
    Quaternion& operator*=(const Quaternion& p_other);
    // p_vector rotated by this quaternion.
    Point<float, 3> operator*(const Point<float, 3>& p_vector) const;

    void Negate();
    // Normalises this quaternion first.
    Templates::SharedPtr<Quaternion> GetConjugate();

    void FromAxisAngle(const Point<float, 3>& p_axis, const Angle& p_angle);
    // Normalises this quaternion first; a null axis part is left as it is.
    void ToAxisAngle(Point<float, 3>& p_axis, Angle& p_angle);

    // Row-major: element (r, c) at p_matrix[r × 4 + c], so that the matrix times a column vector v is
    // this quaternion times v. The values are not normalised first.
    void ToRotationMatrix(float* p_matrix) const;
    // Inverts ToRotationMatrix, in the same layout.
    void FromRotationMatrix(const float* p_matrix);
    void FromRotationMatrix(const Templates::SharedPtr<Matrix<float, 4, 4>>& p_matrix);

    Angle GetPitch() const;
    Angle GetRoll() const;
    Angle GetYaw() const;

    // The end point is p_target, or -p_target along the shortest path; the result is normalised.
    Quaternion Slerp(const Quaternion& p_target, float p_t, bool p_shortestPath) const;

    // Four floats x, y, z, w. A failed read leaves the quaternion unchanged; a good one normalises it.
    bool Write(Utils::File& p_file) const;
    bool Read(Utils::File& p_file);
};

Quaternion operator*(float p_scalar, const Quaternion& p_quaternion);

// (0, 0, 0, 1).
extern const Quaternion IdentityQuaternion;
} // namespace Velmor::Math
