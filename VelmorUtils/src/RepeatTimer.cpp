#include "MonotonicCounter.h"

#include <VelmorUtils/Exception.h>
#include <VelmorUtils/RepeatTimer.h>

namespace Velmor::Utils
{
int64_t RepeatTimer::sm_frequency = 0;

RepeatTimer::RepeatTimer(double p_period) : m_period(p_period)
{
    if (sm_frequency == 0)
    {
        sm_frequency = MonotonicCounter::Frequency();
        if (sm_frequency == 0)
        {
            throw Exception("Could not access the high precision timer", __FILE__,
                            "Velmor::Utils::RepeatTimer::RepeatTimer", __LINE__);
        }
    }
    m_lastRestart = MonotonicCounter::Read();
}

bool RepeatTimer::Time()
{
    const int64_t l_now = MonotonicCounter::Read();
    const double l_elapsed = static_cast<double>(l_now - m_lastRestart) / static_cast<double>(sm_frequency);
    if (l_elapsed < m_period)
    {
        return false;
    }
    m_lastRestart = l_now;
    return true;
}
} // namespace Velmor::Utils
