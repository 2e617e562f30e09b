#include "MonotonicCounter.h"

#include <VelmorUtils/Exception.h>
#include <VelmorUtils/PreciseTimer.h>

namespace Velmor::Utils
{
int64_t PreciseTimer::sm_frequency = 0;

PreciseTimer::PreciseTimer()
{
    if (sm_frequency == 0)
    {
        sm_frequency = MonotonicCounter::Frequency();
        if (sm_frequency == 0)
        {
            throw Exception("Could not access the high precision timer", __FILE__,
                            "Velmor::Utils::PreciseTimer::PreciseTimer", __LINE__);
        }
    }
    m_lastReading = MonotonicCounter::Read();
}

double PreciseTimer::Time()
{
    const int64_t l_now = MonotonicCounter::Read();
    const double l_seconds = static_cast<double>(l_now - m_lastReading) / static_cast<double>(sm_frequency);
    m_lastReading = l_now;
    return l_seconds;
}

double PreciseTimer::TimeDiff(int64_t p_counterValue) const
{
    return static_cast<double>(m_lastReading - p_counterValue) / static_cast<double>(sm_frequency);
}
} // namespace Velmor::Utils
