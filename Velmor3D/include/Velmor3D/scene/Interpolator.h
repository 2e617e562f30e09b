#pragma once

namespace Velmor3D
{
// Goes from a source value to a destination value as its parameter goes from 0 to 1, through a value
// of its own that each kind of interpolator uses in its own way.
template <typename T>
class Interpolator
{
public:
    Interpolator(const T& p_source, const T& p_destination)
        : m_source(p_source), m_buffer(p_source), m_destination(p_destination)
    {
    }
    Interpolator(const Interpolator&) = default;
    Interpolator& operator=(const Interpolator&) = default;
    virtual ~Interpolator() = default;

    virtual T Interpolate(float p_percent) = 0;

protected:
    T m_source;
    T m_buffer;
    T m_destination;
};
} // namespace Velmor3D
