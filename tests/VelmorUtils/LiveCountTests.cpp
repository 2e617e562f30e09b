#include <VelmorUtils/LiveCount.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

using Velmor::MultiThreading::LiveCount;

namespace
{
// All the threads wait for each other, so that they live at once.
void WaitForAll(std::atomic<size_t>& p_arrived, size_t p_threads)
{
    ++p_arrived;
    while (p_arrived < p_threads)
    {
        std::this_thread::yield();
    }
}

// Counts up and down on p_threads threads at once, each ending p_net above where it started.
void CountOnThreads(LiveCount<int32_t>& p_count, size_t p_threads, int p_net)
{
    std::vector<std::thread> l_threads;
    std::atomic<size_t> l_started{0};
    std::atomic<size_t> l_counted{0};
    for (size_t l_thread = 0; l_thread < p_threads; ++l_thread)
    {
        l_threads.emplace_back(
            [&]
            {
                WaitForAll(l_started, p_threads);
                for (int i = 0; i < 1000; ++i)
                {
                    ++p_count;
                    ++p_count;
                    --p_count;
                }
                for (int i = 1000; i > p_net; --i)
                {
                    --p_count;
                }
                WaitForAll(l_counted, p_threads);
            });
    }
    for (std::thread& l_thread : l_threads)
    {
        l_thread.join();
    }
}
} // namespace

TEST(LiveCount, CountsUpAndDownOnOneThread)
{
    LiveCount<int32_t> l_count;
    EXPECT_EQ(l_count, 0);
    ++l_count;
    ++l_count;
    --l_count;
    EXPECT_EQ(l_count, 1);
    --l_count;
    --l_count;
    EXPECT_EQ(l_count, -1);
}

// What threads that ended counted stays, also with more threads than the count has slots, whose extra
// threads share one.
TEST(LiveCount, SumsWhatEveryThreadCountedAfterTheyEnd)
{
    LiveCount<int32_t> l_count;
    ++l_count;
    CountOnThreads(l_count, 8, 3);
    EXPECT_EQ(l_count, 1 + 8 * 3);
    CountOnThreads(l_count, LiveCount<int32_t>::sm_nbSlots + 6, -1);
    EXPECT_EQ(l_count, 1 + 8 * 3 - int32_t(LiveCount<int32_t>::sm_nbSlots + 6));
}
