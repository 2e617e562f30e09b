#include <VelmorUtils/NumericPolicy.h>
#include <VelmorUtils/Quaternion.h>

#include <algorithm>
#include <cmath>

namespace Velmor::Math
{
const Quaternion IdentityQuaternion;

Quaternion::Quaternion() : Point(0.0f, 0.0f, 0.0f, 1.0f) {}

Quaternion::Quaternion(float p_w, float p_x, float p_y, float p_z) : Point(p_x, p_y, p_z, p_w)
{
    Normalise();
}

Quaternion::Quaternion(const Point<float, 3>& p_axis, const Angle& p_angle)
{
    FromAxisAngle(p_axis, p_angle);
}

Quaternion::Quaternion(const Point<float, 4>& p_point) : Point(p_point) {}

Quaternion& Quaternion::operator=(const Quaternion& p_other)
{
    Point::operator=(p_other);
    Normalise();
    return *this;
}

Quaternion Quaternion::operator+(const Quaternion& p_other) const
{
    const Point<float, 4> l_sum = Point::operator+(p_other);
    return Quaternion(l_sum[3], l_sum[0], l_sum[1], l_sum[2]);
}

Quaternion Quaternion::operator-(const Quaternion& p_other) const
{
    const Point<float, 4> l_difference = Point::operator-(p_other);
    return Quaternion(l_difference[3], l_difference[0], l_difference[1], l_difference[2]);
}

Quaternion Quaternion::operator-() const
{
    return Quaternion(-m_coords[3], -m_coords[0], -m_coords[1], -m_coords[2]);
}

Quaternion Quaternion::operator*(float p_scalar) const
{
    return Quaternion(m_coords[3] * p_scalar, m_coords[0] * p_scalar, m_coords[1] * p_scalar,
                      m_coords[2] * p_scalar);
}

Quaternion Quaternion::operator*(const Quaternion& p_other) const
{
    const float l_x1 = m_coords[0], l_y1 = m_coords[1], l_z1 = m_coords[2], l_w1 = m_coords[3];
    const float l_x2 = p_other[0], l_y2 = p_other[1], l_z2 = p_other[2], l_w2 = p_other[3];
    return Quaternion(Point<float, 4>(l_w1 * l_x2 + l_x1 * l_w2 + l_y1 * l_z2 - l_z1 * l_y2,
                                      l_w1 * l_y2 + l_y1 * l_w2 + l_z1 * l_x2 - l_x1 * l_z2,
                                      l_w1 * l_z2 + l_z1 * l_w2 + l_x1 * l_y2 - l_y1 * l_x2,
                                      l_w1 * l_w2 - l_x1 * l_x2 - l_y1 * l_y2 - l_z1 * l_z2));
}

Quaternion& Quaternion::operator*=(const Quaternion& p_other)
{
    const Quaternion l_product = *this * p_other;
    Point::operator=(l_product);
    Normalise();
    return *this;
}

Point<float, 3> Quaternion::operator*(const Point<float, 3>& p_vector) const
{
    const Point<float, 3> l_u(m_coords[0], m_coords[1], m_coords[2]);
    const Point<float, 3> l_uv = l_u.CrossProduct(p_vector);
    const Point<float, 3> l_uuv = l_u.CrossProduct(l_uv);
    return p_vector + l_uv * (2.0f * m_coords[3]) + l_uuv * 2.0f;
}

void Quaternion::Negate()
{
    for (float& l_value : m_coords)
    {
        NumericPolicy<float>::negate(l_value);
    }
    Normalise();
}

Templates::SharedPtr<Quaternion> Quaternion::GetConjugate()
{
    Normalise();
    return Templates::SharedPtr<Quaternion>(
        new Quaternion(Point<float, 4>(-m_coords[0], -m_coords[1], -m_coords[2], m_coords[3])));
}

void Quaternion::FromAxisAngle(const Point<float, 3>& p_axis, const Angle& p_angle)
{
    const Point<float, 3> l_axis = p_axis.GetNormalised() * std::sin(p_angle.GetValue() / 2.0f);
    _set({l_axis[0], l_axis[1], l_axis[2], std::cos(p_angle.GetValue() / 2.0f)});
    Normalise();
}

void Quaternion::ToAxisAngle(Point<float, 3>& p_axis, Angle& p_angle)
{
    Normalise();
    // acos gives NaN past ±1: w is clamped rather than trusted to the rounding of the normalisation.
    p_angle.SetValue(2.0f * std::acos(std::clamp(m_coords[3], -1.0f, 1.0f)));
    p_axis = Point<float, 3>(m_coords[0], m_coords[1], m_coords[2]).GetNormalised();
}

void Quaternion::ToRotationMatrix(float* p_matrix) const
{
    const float l_x = m_coords[0], l_y = m_coords[1], l_z = m_coords[2], l_w = m_coords[3];
    const float l_values[16] = {1.0f - 2.0f * (l_y * l_y + l_z * l_z),
                                2.0f * (l_x * l_y - l_z * l_w),
                                2.0f * (l_x * l_z + l_y * l_w),
                                0.0f,
                                2.0f * (l_x * l_y + l_z * l_w),
                                1.0f - 2.0f * (l_x * l_x + l_z * l_z),
                                2.0f * (l_y * l_z - l_x * l_w),
                                0.0f,
                                2.0f * (l_x * l_z - l_y * l_w),
                                2.0f * (l_y * l_z + l_x * l_w),
                                1.0f - 2.0f * (l_x * l_x + l_y * l_y),
                                0.0f,
                                0.0f,
                                0.0f,
                                0.0f,
                                1.0f};
    std::copy(l_values, l_values + 16, p_matrix);
}

void Quaternion::FromRotationMatrix(const float* p_matrix)
{
    const float* l_m = p_matrix;
    const float l_trace = l_m[0] + l_m[5] + l_m[10];
    // Each branch first derives the component of largest magnitude, at least 1/2 for a rotation, and
    // divides by it: the half-turns (w = 0) are as exact as the other rotations.
    if (l_trace > 0.0f)
    {
        const float l_s = 2.0f * std::sqrt(l_trace + 1.0f);
        _set({(l_m[9] - l_m[6]) / l_s, (l_m[2] - l_m[8]) / l_s, (l_m[4] - l_m[1]) / l_s, 0.25f * l_s});
    }
    else if (l_m[0] >= l_m[5] && l_m[0] >= l_m[10])
    {
        const float l_s = 2.0f * std::sqrt(1.0f + l_m[0] - l_m[5] - l_m[10]);
        _set({0.25f * l_s, (l_m[1] + l_m[4]) / l_s, (l_m[2] + l_m[8]) / l_s, (l_m[9] - l_m[6]) / l_s});
    }
    else if (l_m[5] >= l_m[10])
    {
        const float l_s = 2.0f * std::sqrt(1.0f + l_m[5] - l_m[0] - l_m[10]);
        _set({(l_m[1] + l_m[4]) / l_s, 0.25f * l_s, (l_m[6] + l_m[9]) / l_s, (l_m[2] - l_m[8]) / l_s});
    }
    else
    {
        const float l_s = 2.0f * std::sqrt(1.0f + l_m[10] - l_m[0] - l_m[5]);
        _set({(l_m[2] + l_m[8]) / l_s, (l_m[6] + l_m[9]) / l_s, 0.25f * l_s, (l_m[4] - l_m[1]) / l_s});
    }
    Normalise();
}

void Quaternion::FromRotationMatrix(const Templates::SharedPtr<Matrix<float, 4, 4>>& p_matrix)
{
    FromRotationMatrix(p_matrix->GetConstPtr());
}

Angle Quaternion::GetPitch() const
{
    const float l_x = m_coords[0], l_y = m_coords[1], l_z = m_coords[2], l_w = m_coords[3];
    // Rounding carries the sine a little past ±1 near the poles, where asin gives NaN.
    return Angle(std::asin(std::clamp(-2.0f * (l_x * l_z - l_w * l_y), -1.0f, 1.0f)));
}

Angle Quaternion::GetRoll() const
{
    const float l_x = m_coords[0], l_y = m_coords[1], l_z = m_coords[2], l_w = m_coords[3];
    return Angle(std::atan2(2.0f * (l_y * l_z + l_w * l_x), l_w * l_w - l_x * l_x - l_y * l_y + l_z * l_z));
}

Angle Quaternion::GetYaw() const
{
    const float l_x = m_coords[0], l_y = m_coords[1], l_z = m_coords[2], l_w = m_coords[3];
    return Angle(std::atan2(2.0f * (l_x * l_y + l_w * l_z), l_w * l_w + l_x * l_x - l_y * l_y - l_z * l_z));
}

Quaternion Quaternion::Slerp(const Quaternion& p_target, float p_t, bool p_shortestPath) const
{
    float l_cos = DotProduct(p_target);
    Quaternion l_end;
    if (l_cos < 0.0f && p_shortestPath)
    {
        l_cos = -l_cos;
        l_end = -p_target;
    }
    else
    {
        l_end = p_target;
    }
    float l_weight0 = 1.0f - p_t;
    float l_weight1 = p_t;
    // Nearly parallel ends would divide by a sine close to 0: interpolate linearly instead.
    if (std::abs(l_cos) < 0.999f)
    {
        const float l_sin = std::sqrt(1.0f - l_cos * l_cos);
        const float l_angle = std::atan2(l_sin, l_cos);
        l_weight0 = std::sin((1.0f - p_t) * l_angle) / l_sin;
        l_weight1 = std::sin(p_t * l_angle) / l_sin;
    }
    Quaternion l_result(Point<float, 4>(*this) * l_weight0 + Point<float, 4>(l_end) * l_weight1);
    l_result.Normalise();
    return l_result;
}

bool Quaternion::Write(Utils::File& p_file) const
{
    for (const float l_value : m_coords)
    {
        if (p_file.Write(l_value) != sizeof(float))
        {
            return false;
        }
    }
    return true;
}

bool Quaternion::Read(Utils::File& p_file)
{
    float l_values[4];
    for (float& l_value : l_values)
    {
        if (p_file.Read(l_value) != sizeof(float))
        {
            return false;
        }
    }
    _set({l_values[0], l_values[1], l_values[2], l_values[3]});
    Normalise();
    return true;
}

Quaternion operator*(float p_scalar, const Quaternion& p_quaternion)
{
    return p_quaternion * p_scalar;
}
} // namespace Velmor::Math
