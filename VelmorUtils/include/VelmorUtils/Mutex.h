#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Velmor::MultiThreading
{
// A non-recursive lock on a semaphore of one count: a second Lock by the owner blocks, and any thread
// may give the count back.
class Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    // Waits at most 1 ms; false when the lock was not obtained.
    bool TryLock() { return TimedLock(1); }
    bool TimedLock(uint32_t p_milliseconds);
    void Unlock();

private:
    std::mutex m_guard;
    std::condition_variable m_released;
    bool m_available = true;
};
} // namespace Velmor::MultiThreading
