#pragma once

#include <cstdint>

namespace Velmor::Utils
{
// A stopwatch on the monotonic high-resolution counter: each Time() measures since the previous one.
class PreciseTimer
{
public:
    // Throws Exception when the counter is not available.
    PreciseTimer();

    // Seconds since the previous reading (or the construction); restarts from now.
    double Time();
    // Seconds from a counter value to the last reading; does not restart.
    double TimeDiff(int64_t p_counterValue) const;

private:
    static int64_t sm_frequency;
    int64_t m_lastReading;
};
} // namespace Velmor::Utils
