#pragma once

#include <VelmorUtils/RecursiveMutex.h>

namespace Velmor::MultiThreading
{
// Holds a RecursiveMutex for its scope, so the lock is released on every exit path.
class ScopedLock
{
public:
    ScopedLock(RecursiveMutex& p_mutex, bool p_lockNow) : m_pMutex(&p_mutex)
    {
        if (p_lockNow)
        {
            Lock();
        }
    }
    ~ScopedLock() { Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void Lock()
    {
        m_pMutex->Lock();
        m_bLocked = true;
    }

    void Unlock()
    {
        if (m_bLocked)
        {
            m_bLocked = false;
            m_pMutex->Unlock();
        }
    }

    bool IsLocked() const { return m_bLocked; }

private:
    RecursiveMutex* m_pMutex;
    bool m_bLocked = false;
};
} // namespace Velmor::MultiThreading
