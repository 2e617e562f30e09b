/*
 * Float constants for converting between degrees and radians, and a value holder that neither
 * wraps nor range-checks.
 */
#pragma once

namespace Velmor::Math
{
inline constexpr float Pi = 3.14159274f;
inline constexpr float PiDiv2 = Pi / 2.0f;
inline constexpr float PiMult2 = Pi + Pi;
inline constexpr float RadianToDegree = 180.0f / Pi;
inline constexpr float DegreeToRadian = Pi / 180.0f;

// An angle, always in radians: nothing converts it.
class Angle
{
public:
    // Not explicit, so a bare float converts silently: pass 90 degrees as 90 * DegreeToRadian,
    // about 1.5708.
    Angle(float p_radians = 0.0f) : m_value(p_radians) {}

    float GetValue() const { return m_value; }
    void SetValue(float p_radians) { m_value = p_radians; }

private:
    float m_value;
};
} // namespace Velmor::Math
