/*
 * Gives small fixed-size vectors their arithmetic, products, normalisation and binary file
 * transfer, on one inline array. Sums, differences and scalings copy the point and apply the
 * compound operator, so the null-divisor rule sits in /= alone. Lengths come from the dot product
 * of a point with itself, and normalisation and angles build on lengths. Equality and null tests
 * go through NumericPolicy, so floats share its absolute tolerance.
 */
#pragma once

#include <VelmorUtils/File.h>
#include <VelmorUtils/NumericPolicy.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace Velmor::Math
{
// A fixed-size vector of N components of T (2 to 4), component 0 first; for N = 3 and 4 the callers
// call them x, y, z and w. Divisions and normalisations by a null value leave the point unchanged.
template <typename T, size_t N>
class Point
{
    static_assert(N >= 2 && N <= 4, "points have 2 to 4 components");
    using policy = NumericPolicy<T>;

public:
    Point() { std::fill(m_coords, m_coords + N, policy::zero()); }

    // A null pointer gives all components 0.
    explicit Point(const T* p_values)
    {
        if (p_values)
        {
            std::copy(p_values, p_values + N, m_coords);
        }
        else
        {
            std::fill(m_coords, m_coords + N, policy::zero());
        }
    }

    // The remaining components are 0.
    Point(T p_a, T p_b) : Point() { _set({p_a, p_b}); }
    // Not offered when N is 2, where _set would write a third value past the end of m_coords.
    template <size_t M = N, typename = std::enable_if_t<(M >= 3)>>
    Point(T p_a, T p_b, T p_c) : Point()
    {
        _set({p_a, p_b, p_c});
    }
    template <size_t M = N, typename = std::enable_if_t<(M >= 4)>>
    Point(T p_a, T p_b, T p_c, T p_d) : Point()
    {
        _set({p_a, p_b, p_c, p_d});
    }

    Point(const Point&) = default;
    Point& operator=(const Point&) = default;

    T& operator[](size_t p_index) { return m_coords[p_index]; }
    const T& operator[](size_t p_index) const { return m_coords[p_index]; }
    T* GetPtr() { return m_coords; }
    const T* GetConstPtr() const { return m_coords; }

    // Copies component 0 into *p_first, component 1 into the next pointer, and so on.
    template <typename... Others>
    void GetValues(T* p_first, Others*... p_others) const
    {
        static_assert(sizeof...(Others) == N - 1, "one pointer per component");
        // Gathering the pointers in an array of T* lets the loop index them, and rejects a pointer
        // that does not convert to T*.
        T* l_targets[N] = {p_first, p_others...};
        for (size_t i = 0; i < N; ++i)
        {
            *l_targets[i] = m_coords[i];
        }
    }

    Point operator+(const Point& p_other) const { return Point(*this) += p_other; }
    Point operator-(const Point& p_other) const { return Point(*this) -= p_other; }

    // Component by component, not a dot product: (1, 2, 3) * (4, 5, 6) gives (4, 10, 18).
    Point operator*(const Point& p_other) const
    {
        Point l_result(*this);
        for (size_t i = 0; i < N; ++i)
        {
            policy::ass_multiply(l_result.m_coords[i], p_other.m_coords[i]);
        }
        return l_result;
    }

    Point& operator+=(const Point& p_other)
    {
        for (size_t i = 0; i < N; ++i)
        {
            policy::ass_add(m_coords[i], p_other.m_coords[i]);
        }
        return *this;
    }

    Point& operator-=(const Point& p_other)
    {
        for (size_t i = 0; i < N; ++i)
        {
            policy::ass_subtract(m_coords[i], p_other.m_coords[i]);
        }
        return *this;
    }

    Point operator*(T p_scalar) const { return Point(*this) *= p_scalar; }

    Point& operator*=(T p_scalar)
    {
        for (size_t i = 0; i < N; ++i)
        {
            policy::ass_multiply(m_coords[i], p_scalar);
        }
        return *this;
    }

    Point operator/(T p_scalar) const { return Point(*this) /= p_scalar; }

    // The scalar is taken by value, so p /= p[0] divides every component by the original p[0],
    // even after component 0 has become 1.
    Point& operator/=(T p_scalar)
    {
        if (!policy::IsNull(p_scalar))
        {
            for (size_t i = 0; i < N; ++i)
            {
                policy::ass_divide(m_coords[i], p_scalar);
            }
        }
        return *this;
    }

    // The tolerance makes this relation non-transitive for floats, so it cannot back a hash or an
    // ordering. A NaN component makes a point unequal even to itself.
    bool operator==(const Point& p_other) const
    {
        for (size_t i = 0; i < N; ++i)
        {
            if (!policy::Equals(m_coords[i], p_other.m_coords[i]))
            {
                return false;
            }
        }
        return true;
    }

    bool operator!=(const Point& p_other) const { return !(*this == p_other); }

    T GetSquaredLength() const { return DotProduct(*this); }
    // The cast truncates for integer T: (1, 1) has length 1.
    T GetLength() const { return static_cast<T>(std::sqrt(GetSquaredLength())); }

    void Normalise()
    {
        // Read once before the loop, because each division changes the components the length
        // depends on.
        const T l_length = GetLength();
        if (!policy::IsNull(l_length))
        {
            for (size_t i = 0; i < N; ++i)
            {
                policy::ass_divide(m_coords[i], l_length);
            }
        }
    }

    Point GetNormalised() const
    {
        Point l_result(*this);
        l_result.Normalise();
        return l_result;
    }

    // this × p_other, on the first three components.
    Point CrossProduct(const Point& p_other) const
    {
        // Checked only when the function is instantiated, so two-component points still compile.
        // With N = 4 the fourth component of the result stays 0.
        static_assert(N >= 3, "the cross product needs three components");
        Point l_result;
        l_result[0] = m_coords[1] * p_other[2] - m_coords[2] * p_other[1];
        l_result[1] = m_coords[2] * p_other[0] - m_coords[0] * p_other[2];
        l_result[2] = m_coords[0] * p_other[1] - m_coords[1] * p_other[0];
        return l_result;
    }

    // Parallel vectors have a null cross product, which normalisation leaves as it is, so the
    // result is not always of unit length.
    Point GetNormalisedCrossProduct(const Point& p_other) const
    {
        return CrossProduct(p_other).GetNormalised();
    }

    // Covers all N components, so in a four-component point w also counts towards the product and
    // the lengths.
    T DotProduct(const Point& p_other) const
    {
        T l_sum = policy::zero();
        for (size_t i = 0; i < N; ++i)
        {
            l_sum += m_coords[i] * p_other.m_coords[i];
        }
        return l_sum;
    }

    // Clamped to [-1, 1] against rounding; 1 (no angle) when either length is null, so that a
    // degenerate corner weighs nothing rather than spreading a NaN.
    T GetCosTheta(const Point& p_other) const
    {
        // The product is what gets tested, so two short float vectors also count as null: lengths
        // of 0.0001 each give 0.00000001, below the float epsilon of about 0.00000012.
        const T l_lengths = GetLength() * p_other.GetLength();
        if (policy::IsNull(l_lengths))
        {
            return T(1);
        }
        return std::clamp(DotProduct(p_other) / l_lengths, T(-1), T(1));
    }

    // The N components in one array; a short write or read is a failure, and a failed read leaves the
    // point unchanged.
    bool Write(Utils::File& p_file) const
    {
        // The comparison is in bytes, not components: three floats must give 12.
        return p_file.WriteArray(m_coords, N) == sizeof(m_coords);
    }

    bool Read(Utils::File& p_file)
    {
        // Read into a local array first, so that a short read cannot leave m_coords half
        // overwritten.
        T l_values[N];
        if (p_file.ReadArray(l_values, N) != sizeof(l_values))
        {
            return false;
        }
        std::copy(l_values, l_values + N, m_coords);
        return true;
    }

protected:
    // Writes only the values given, at most N of them; the constructors calling it zero the array
    // first through Point().
    void _set(std::initializer_list<T> p_values) { std::copy(p_values.begin(), p_values.end(), m_coords); }

    T m_coords[N];
};
} // namespace Velmor::Math
