#pragma once

#include <cmath>
#include <limits>

namespace Velmor::Math
{
// The component arithmetic of points and matrices, written once for floats and integers. Floats are
// equal within an absolute tolerance, the float epsilon, whatever their magnitudes.
template <typename T>
struct NumericPolicy
{
    static constexpr T zero() { return T(0); }
    static T assign(T& p_a, T p_b) { return p_a = p_b; }
    static T add(T p_a, T p_b) { return p_a + p_b; }
    static T subtract(T p_a, T p_b) { return p_a - p_b; }
    static T multiply(T p_a, T p_b) { return p_a * p_b; }
    static T divide(T p_a, T p_b) { return p_a / p_b; }
    static T ass_add(T& p_a, T p_b) { return p_a += p_b; }
    static T ass_subtract(T& p_a, T p_b) { return p_a -= p_b; }
    static T ass_multiply(T& p_a, T p_b) { return p_a *= p_b; }
    static T ass_divide(T& p_a, T p_b) { return p_a /= p_b; }
    static T negate(T& p_a) { return p_a = -p_a; }

    static bool Equals(T p_a, T p_b)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            return std::abs(p_a - p_b) < std::numeric_limits<float>::epsilon();
        }
        else
        {
            return p_a == p_b;
        }
    }

    static bool IsNull(T p_a) { return Equals(p_a, zero()); }
};
} // namespace Velmor::Math
