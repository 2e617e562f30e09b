/*
 * Runs a function on a std::thread that waits behind a gate, so a thread can be created suspended,
 * released later or cancelled before its function runs. Create starts the thread at once, but
 * State::Run blocks until SetGate moves the gate away from eClosed. Resume opens the gate;
 * Terminate cancels a gate that is still closed, then joins. State's mutex guards the gate and the
 * finished flag, and one condition variable announces changes of both to Run and Wait.
 */
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/Thread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <thread>
#include <vector>

namespace Velmor::MultiThreading
{
namespace
{
std::atomic<uint32_t> s_nextId{1};
}

// The running thread holds a raw pointer to its State, so a State keeps one heap address and may
// be destroyed only after the join.
struct Thread::State
{
    enum class eGATE
    {
        eClosed,
        eOpen,
        eCancelled,
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    eGATE m_eGate = eGATE::eClosed;
    bool m_bFinished = false;
    std::thread m_thread;

    void Run(ThreadFunction p_function, void* p_parameter)
    {
        {
            std::unique_lock<std::mutex> l_lock(m_mutex);
            m_changed.wait(l_lock, [this] { return m_eGate != eGATE::eClosed; });
            if (m_eGate == eGATE::eCancelled)
            {
                m_bFinished = true;
                m_changed.notify_all();
                return;
            }
        }
        // The lock is released before this call, so Wait and SetGate can take it while the
        // function runs.
        p_function(p_parameter);
        std::lock_guard<std::mutex> l_lock(m_mutex);
        m_bFinished = true;
        m_changed.notify_all();
    }

    void SetGate(eGATE p_eGate)
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        // Only the first move away from eClosed counts: cancelling a thread whose gate is open
        // changes nothing, and its function runs to its end.
        if (m_eGate == eGATE::eClosed)
        {
            m_eGate = p_eGate;
        }
        m_changed.notify_all();
    }
};

Thread::Thread() = default;

Thread::Thread(ThreadFunction p_function, void* p_parameter, uint32_t p_flags)
{
    Create(p_function, p_parameter, p_flags);
}

Thread::~Thread()
{
    Terminate();
}

Thread::Handle Thread::Create(ThreadFunction p_function, void* p_parameter, uint32_t p_flags)
{
    // A Thread holds one thread at a time. An earlier one is ended first, which blocks until its
    // function returns.
    Terminate();
    m_bSuspended = (p_flags & eCreateSuspended) != 0;
    auto l_state = std::make_unique<State>();
    State* l_raw = l_state.get();
    l_state->m_thread =
        std::thread([l_raw, p_function, p_parameter] { l_raw->Run(p_function, p_parameter); });
    if (!m_bSuspended)
    {
        l_state->SetGate(State::eGATE::eOpen);
    }
    m_pState = std::move(l_state);
    m_uiId = s_nextId++;
    return GetHandle();
}

Thread::Handle Thread::GetHandle() const
{
    return m_pState.get();
}

void Thread::Resume()
{
    if (m_pState && m_bSuspended)
    {
        m_bSuspended = false;
        m_pState->SetGate(State::eGATE::eOpen);
    }
}

void Thread::Suspend()
{
    if (m_pState && !m_bSuspended)
    {
        m_bSuspended = true;
    }
}

int Thread::GetPriority() const
{
    return ePriorityNormal;
}

bool Thread::SetPriority(int p_priority)
{
    return m_pState && p_priority == ePriorityNormal;
}

void Thread::Terminate()
{
    if (!m_pState)
    {
        return;
    }
    m_pState->SetGate(State::eGATE::eCancelled);
    if (m_pState->m_thread.joinable())
    {
        m_pState->m_thread.join();
    }
    m_pState.reset();
}

bool Thread::Wait(uint32_t p_milliseconds)
{
    if (!m_pState)
    {
        return true;
    }
    try
    {
        std::unique_lock<std::mutex> l_lock(m_pState->m_mutex);
        // The predicate is tested before any waiting, so 0 milliseconds polls. A thread that stays
        // suspended does not finish and times out with false.
        if (!m_pState->m_changed.wait_for(l_lock, std::chrono::milliseconds(p_milliseconds),
                                          [this] { return m_pState->m_bFinished; }))
        {
            return false;
        }
        l_lock.unlock();
        // After an earlier Wait the flag is still true but the thread is already joined, and
        // joining it again would throw.
        if (m_pState->m_thread.joinable())
        {
            m_pState->m_thread.join();
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The caller owns the returned Thread; deleting it joins the thread through Terminate.
Thread* NewThread(ThreadFunction p_function, void* p_parameter, uint32_t p_flags, uint32_t* p_pId)
{
    auto* l_pThread = new Thread;
    l_pThread->Create(p_function, p_parameter, p_flags);
    if (p_pId)
    {
        *p_pId = l_pThread->GetId();
    }
    return l_pThread;
}

bool WaitForThread(Thread* p_pThread, uint32_t p_milliseconds)
{
    return p_pThread->Wait(p_milliseconds);
}

bool WaitForMultipleThreads(unsigned int p_count, ...)
{
    std::vector<Thread*> l_threads;
    va_list l_args;
    va_start(l_args, p_count);
    for (unsigned int i = 0; i < p_count; ++i)
    {
        l_threads.push_back(va_arg(l_args, Thread*));
    }
    va_end(l_args);
    for (Thread* pThread : l_threads)
    {
        VELMOR_ASSERT(pThread != NULL && pThread->GetHandle() != NULL);
    }
    bool l_bAllEnded = true;
    for (Thread* l_pThread : l_threads)
    {
        // Wait stands before && so that each thread is waited for even after an earlier one
        // failed. UINT32_MAX milliseconds are about 49.7 days.
        l_bAllEnded = l_pThread->Wait(UINT32_MAX) && l_bAllEnded;
    }
    return l_bAllEnded;
}
} // namespace Velmor::MultiThreading
