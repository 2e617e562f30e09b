#pragma once

#include <cstdint>

namespace Velmor::Utils
{
// Tells when a period has passed since its last restart.
class RepeatTimer
{
public:
    // Throws Exception when the counter is not available.
    explicit RepeatTimer(double p_period);

    // True, and restarts, once at least the period has passed; false otherwise.
    bool Time();

private:
    static int64_t sm_frequency;
    int64_t m_lastRestart;
    double m_period;
};
} // namespace Velmor::Utils
