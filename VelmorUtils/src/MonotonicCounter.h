#pragma once

#include <cstdint>
#include <time.h>

namespace Velmor::Utils::MonotonicCounter
{
// Ticks per second of CLOCK_MONOTONIC, or 0 when the system cannot give it.
inline int64_t Frequency()
{
    timespec l_resolution{};
    return clock_getres(CLOCK_MONOTONIC, &l_resolution) == 0 ? 1000000000 : 0;
}

inline int64_t Read()
{
    timespec l_now{};
    clock_gettime(CLOCK_MONOTONIC, &l_now);
    return static_cast<int64_t>(l_now.tv_sec) * 1000000000 + l_now.tv_nsec;
}
} // namespace Velmor::Utils::MonotonicCounter
