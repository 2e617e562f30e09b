/*
 * Checks the thread, lock and timer classes with real threads and short sleeps. Thread bodies are
 * plain functions that get a pointer to an atomic owned by the test, so the atomic must outlive
 * the thread. The recursive lock is probed from a second thread, because its holder could simply
 * take it again. Waiting times are in milliseconds, timer readings in seconds.
 */
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/Mutex.h>
#include <VelmorUtils/PreciseTimer.h>
#include <VelmorUtils/RepeatTimer.h>
#include <VelmorUtils/ScopedLock.h>
#include <VelmorUtils/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Velmor::MultiThreading;
using Velmor::Utils::Exception;
using Velmor::Utils::PreciseTimer;
using Velmor::Utils::RepeatTimer;

namespace
{
unsigned int CountRun(void* p_parameter)
{
    ++*static_cast<std::atomic<int>*>(p_parameter);
    return 0;
}

// Runs until its flag is raised.
unsigned int RunUntilReleased(void* p_parameter)
{
    auto* l_release = static_cast<std::atomic<bool>*>(p_parameter);
    while (!*l_release)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// std::launch::async forces a new thread; a deferred call would run in the caller, which may
// already own the lock. get() blocks until the function returns and passes its result on.
template <typename Function>
bool InOtherThread(Function p_function)
{
    return std::async(std::launch::async, p_function).get();
}
} // namespace

TEST(Thread, SuspendedThreadWaitsAtItsStartGate)
{
    std::atomic<int> l_runs{0};
    Thread l_thread(&CountRun, &l_runs, Thread::eCreateSuspended);
    EXPECT_NE(l_thread.GetHandle(), nullptr);
    EXPECT_NE(l_thread.GetId(), 0u);
    EXPECT_TRUE(l_thread.IsSuspended());
    // The time-out passes with the thread still behind its gate, so the run count stays 0.
    EXPECT_FALSE(l_thread.Wait(50));
    EXPECT_EQ(l_runs.load(), 0);
    l_thread.Resume();
    EXPECT_FALSE(l_thread.IsSuspended());
    // A second Resume has no effect: the body runs once.
    l_thread.Resume();
    EXPECT_TRUE(l_thread.Wait(10000));
    EXPECT_EQ(l_runs.load(), 1);
}

TEST(Thread, ThreadCreatedRunningStartsAtOnce)
{
    std::atomic<int> l_runs{0};
    uint32_t l_id = 0;
    // The caller owns the returned thread and deletes it after waiting; the thread's id comes back
    // through the last argument.
    Thread* l_pThread = NewThread(&CountRun, &l_runs, 0, &l_id);
    EXPECT_FALSE(l_pThread->IsSuspended());
    EXPECT_EQ(l_id, l_pThread->GetId());
    l_pThread->Resume();
    EXPECT_TRUE(WaitForThread(l_pThread, 10000));
    EXPECT_EQ(l_runs.load(), 1);
    delete l_pThread;
}

TEST(Thread, TimeOutIsReportedAndTerminateWaitsForTheBody)
{
    std::atomic<bool> l_release{false};
    Thread l_thread(&RunUntilReleased, &l_release, 0);
    EXPECT_FALSE(l_thread.Wait(20));
    // Must be started before Terminate, which blocks until the body returns; the body ends when
    // this thread raises the flag some 30 ms later.
    std::thread l_releaser(
        [&l_release]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            l_release = true;
        });
    l_thread.Terminate();
    EXPECT_TRUE(l_release.load());
    EXPECT_EQ(l_thread.GetHandle(), nullptr);
    l_releaser.join();
}

TEST(Thread, ThreadNeverResumedIsReleasedWithoutRunning)
{
    std::atomic<int> l_runs{0};
    {
        Thread l_thread(&CountRun, &l_runs, Thread::eCreateSuspended);
    }
    EXPECT_EQ(l_runs.load(), 0);
}

TEST(Thread, DefaultThreadAndPriorities)
{
    Thread l_none;
    EXPECT_TRUE(l_none.Wait(0));
    EXPECT_EQ(l_none.GetHandle(), nullptr);
    EXPECT_EQ(l_none.GetPriority(), 0);
    EXPECT_FALSE(l_none.SetPriority(Thread::ePriorityNormal));
    std::atomic<int> l_runs{0};
    Thread l_thread(&CountRun, &l_runs, Thread::eCreateSuspended);
    EXPECT_TRUE(l_thread.SetPriority(Thread::ePriorityNormal));
    EXPECT_FALSE(l_thread.SetPriority(2));
    l_thread.Suspend();
    EXPECT_TRUE(l_thread.IsSuspended());
}

TEST(Thread, WaitForMultipleThreadsAssertsOnAMissingThread)
{
    std::atomic<int> l_runs{0};
    Thread l_thread(&CountRun, &l_runs, 0);
    try
    {
        WaitForMultipleThreads(2, &l_thread, static_cast<Thread*>(nullptr));
        FAIL() << "no exception";
    }
    catch (const Exception& l_exception)
    {
        // rfind with position 0 tests for a prefix, which leaves the line number at the end of the
        // message out of the comparison.
        EXPECT_EQ(std::string(l_exception.what())
                      .rfind("Assert not respected : (pThread != NULL && "
                             "pThread->GetHandle() != NULL) file VelmorUtils/src/Thread.cpp @ L# ",
                             0),
                  0u);
        EXPECT_EQ(l_exception.GetFunction(), "Velmor::MultiThreading::WaitForMultipleThreads");
    }
    Thread l_second(&CountRun, &l_runs, 0);
    // The failed call left l_thread usable: it can still be waited for, and the two bodies
    // together give a count of 2.
    EXPECT_TRUE(WaitForMultipleThreads(2, &l_thread, &l_second));
    EXPECT_EQ(l_runs.load(), 2);
}

TEST(Locks, RecursiveMutexIsReenteredByItsOwnerOnly)
{
    RecursiveMutex l_mutex;
    {
        ScopedLock l_outer(l_mutex, true);
        ScopedLock l_inner(l_mutex, true);
        EXPECT_FALSE(InOtherThread([&] { return l_mutex.TryLock(); }));
        l_inner.Unlock();
        // A second Unlock on the same lock object does nothing. Were it to reach the mutex, it
        // would drop l_outer's hold and the other thread's TimedLock would succeed.
        l_inner.Unlock();
        EXPECT_FALSE(InOtherThread([&] { return l_mutex.TimedLock(5); }));
    }
    EXPECT_TRUE(InOtherThread(
        [&]
        {
            const bool l_locked = l_mutex.TryLock();
            if (l_locked)
            {
                // The mutex belongs to the thread that took it, so that thread has to release it
                // before it ends.
                l_mutex.Unlock();
            }
            return l_locked;
        }));
}

TEST(Locks, ScopedLockNotLockingHoldsNothing)
{
    RecursiveMutex l_mutex;
    {
        ScopedLock l_lock(l_mutex, false);
        EXPECT_FALSE(l_lock.IsLocked());
        EXPECT_TRUE(InOtherThread(
            [&]
            {
                const bool l_locked = l_mutex.TryLock();
                if (l_locked)
                {
                    l_mutex.Unlock();
                }
                return l_locked;
            }));
    }
    EXPECT_TRUE(l_mutex.TryLock());
    l_mutex.Unlock();
}

TEST(Locks, MutexIsNotRecursive)
{
    Mutex l_mutex;
    l_mutex.Lock();
    EXPECT_FALSE(l_mutex.TryLock());
    EXPECT_FALSE(l_mutex.TimedLock(5));
    l_mutex.Unlock();
    EXPECT_TRUE(l_mutex.TryLock());
    // TryLock above left the mutex held; this thread releases it after 10 ms, which lets the
    // waiting Lock below return.
    std::thread l_other(
        [&l_mutex]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            l_mutex.Unlock();
        });
    l_mutex.Lock();
    l_other.join();
    l_mutex.Unlock();
}

TEST(Timers, PreciseTimerMeasuresSinceThePreviousReading)
{
    PreciseTimer l_timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A reading restarts the measurement, so the second one covers a few instructions and not the
    // 20 ms sleep; 0.019 leaves 1 ms of slack.
    const double l_first = l_timer.Time();
    const double l_second = l_timer.Time();
    EXPECT_GE(l_first, 0.019);
    EXPECT_GE(l_second, 0.0);
    EXPECT_LT(l_second, l_first);
    EXPECT_GT(l_timer.TimeDiff(0), 0.0);
}

TEST(Timers, RepeatTimerAnswersOncePerPeriod)
{
    RepeatTimer l_timer(0.05);
    EXPECT_FALSE(l_timer.Time());
    // 60 ms outlasts the period of 0.05 s. The answer of true starts a new period, so the next
    // call gives false.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(l_timer.Time());
    EXPECT_FALSE(l_timer.Time());
}
