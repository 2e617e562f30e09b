#include <VelmorUtils/Mutex.h>

#include <chrono>

namespace Velmor::MultiThreading
{
void Mutex::Lock()
{
    std::unique_lock<std::mutex> l_guard(m_guard);
    m_released.wait(l_guard, [this] { return m_available; });
    m_available = false;
}

bool Mutex::TimedLock(uint32_t p_milliseconds)
{
    std::unique_lock<std::mutex> l_guard(m_guard);
    if (!m_released.wait_for(l_guard, std::chrono::milliseconds(p_milliseconds),
                             [this] { return m_available; }))
    {
        return false;
    }
    m_available = false;
    return true;
}

void Mutex::Unlock()
{
    {
        std::lock_guard<std::mutex> l_guard(m_guard);
        m_available = true;
    }
    m_released.notify_one();
}
} // namespace Velmor::MultiThreading
