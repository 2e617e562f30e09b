#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace Velmor::MultiThreading
{
// The lock of the system: its owner may take it again and releases it as many times. Taken through a
// ScopedLock.
class RecursiveMutex
{
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock() { m_mutex.lock(); }
    // Waits at most 1 ms; false when the lock was not obtained.
    bool TryLock() { return TimedLock(1); }
    bool TimedLock(uint32_t p_milliseconds)
    {
        return m_mutex.try_lock_for(std::chrono::milliseconds(p_milliseconds));
    }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_timed_mutex m_mutex;
};
} // namespace Velmor::MultiThreading
