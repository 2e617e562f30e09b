#pragma once

#include <cstdint>
#include <memory>

namespace Velmor::MultiThreading
{
using ThreadFunction = unsigned int (*)(void* p_parameter);

// A thread object driven by the thread that created it. A thread created suspended waits at a start
// gate until Resume. Nothing ever kills a thread: Terminate and the destructor wait for its function
// to return, and a thread that never started is released without running it.
class Thread
{
public:
    enum eCREATION_FLAG
    {
        eCreateSuspended = 0x4,
    };

    enum ePRIORITY
    {
        ePriorityNormal = 0,
    };

    using Handle = const void*;

    Thread();
    Thread(ThreadFunction p_function, void* p_parameter, uint32_t p_flags);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    Handle Create(ThreadFunction p_function, void* p_parameter, uint32_t p_flags);

    Handle GetHandle() const;
    uint32_t GetId() const { return m_uiId; }
    bool IsSuspended() const { return m_bSuspended; }

    void Resume();
    // Only marks the thread suspended: a running thread cannot be stopped safely from outside.
    void Suspend();
    int GetPriority() const;
    // Only the normal priority is accepted.
    bool SetPriority(int p_priority);
    void Terminate();
    // False when the thread is still running after the given time.
    bool Wait(uint32_t p_milliseconds);

private:
    struct State;
    std::unique_ptr<State> m_pState;
    bool m_bSuspended = false;
    uint32_t m_uiId = 0;
};

// The caller owns the new thread and deletes it.
Thread* NewThread(ThreadFunction p_function, void* p_parameter, uint32_t p_flags, uint32_t* p_pId);
bool WaitForThread(Thread* p_pThread, uint32_t p_milliseconds);
// Waits for every one of the p_count threads passed after the count; each must exist and be created.
bool WaitForMultipleThreads(unsigned int p_count, ...);
} // namespace Velmor::MultiThreading
