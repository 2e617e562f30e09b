#pragma once

namespace Velmor3D
{
// How long the engine thread sleeps after a frame: what is left of the frame period, truncated to whole
// milliseconds, or 10 ms when the frame overran, so that the thread never spins.
inline unsigned int FrameSleepMilliseconds(float p_remainingTime)
{
    return p_remainingTime > 0.0f ? static_cast<unsigned int>(p_remainingTime * 1000.0f) : 10u;
}
} // namespace Velmor3D
