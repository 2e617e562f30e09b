/*
 * Checks who keeps pooled objects and their memory alive: objects die with their own last owner,
 * may outlast the pool that made them, and may be released on other threads. Each test makes
 * Counted objects through a pool, drops owners in a chosen order and compares the live count, and
 * the fixture expects that count to be back at zero after the test's locals have gone.
 */
#include <VelmorUtils/SharedPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using Velmor::Templates::SharedPool;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;

namespace
{
// Counts live objects, on any thread; its value tells one from another.
struct Counted
{
    // Atomic because destructors run on several threads at once in the threaded test.
    static std::atomic<int> sm_alive;
    explicit Counted(int p_value = 0) : m_value(p_value) { ++sm_alive; }
    // With copying deleted, Make has to build the object in place, and no stray copy can disturb
    // the count.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --sm_alive; }
    int m_value;
};
std::atomic<int> Counted::sm_alive{0};

class SharedPoolTest : public ::testing::Test
{
protected:
    void SetUp() override { Counted::sm_alive = 0; }
    // The sanitizer's leak check tells whether the slabs went too.
    void TearDown() override { EXPECT_EQ(Counted::sm_alive, 0); }
};
} // namespace

TEST_F(SharedPoolTest, EachObjectLivesAsLongAsItsOwnersAndNoLonger)
{
    SharedPool<Counted> l_pool;
    SharedPtr<Counted> l_first = l_pool.Make(1);
    const SharedPtr<Counted> l_second = l_pool.Make(2);
    WeakPtr<Counted> l_weak(l_first);
    SharedPtr<Counted> l_copy = l_first;
    EXPECT_EQ(l_first.use_count(), 2);
    EXPECT_EQ(l_second.use_count(), 1);
    EXPECT_NE(l_first.get(), l_second.get());
    EXPECT_EQ(l_weak.lock()->m_value, 1);
    l_first.reset();
    l_copy.reset();
    EXPECT_EQ(Counted::sm_alive, 1) << "the first went with its last owner, its neighbour stays";
    EXPECT_TRUE(l_weak.null());
    EXPECT_EQ(l_second->m_value, 2);
}

// The slabs outlive the pool while one of their objects does, on the thread that releases it last.
TEST_F(SharedPoolTest, ObjectsOutliveTheirPoolAndGoOnAnyThread)
{
    std::vector<SharedPtr<Counted>> l_objects;
    {
        SharedPool<Counted> l_pool;
        // 5000 objects follow a reservation for 1000, so the pool also has to grow while earlier
        // objects stay where they are.
        l_pool.Reserve(1000);
        for (int i = 0; i < 5000; ++i)
        {
            l_objects.push_back(l_pool.Make(i));
        }
    }
    EXPECT_EQ(Counted::sm_alive, 5000);
    std::vector<std::thread> l_threads;
    for (size_t l_part = 0; l_part < 4; ++l_part)
    {
        // The four shares cover 1250 objects each; part 2, for example, holds 2500 to 3749. These
        // are copies, so each object briefly has two owners.
        std::vector<SharedPtr<Counted>> l_share(l_objects.begin() + long(l_part * 1250),
                                                l_objects.begin() + long((l_part + 1) * 1250));
        l_threads.emplace_back(
            [l_share = std::move(l_share), l_part]() mutable
            {
                for (size_t l_index = 0; l_index < l_share.size(); ++l_index)
                {
                    // A wrong value would mean that two objects had shared a slot or that one was
                    // released too early.
                    EXPECT_EQ(l_share[l_index]->m_value, int(l_part * 1250 + l_index));
                    l_share[l_index].reset();
                }
            });
    }
    // This runs alongside the threads, so an object's last owner may be let go here or on a
    // worker.
    l_objects.clear();
    for (std::thread& l_thread : l_threads)
    {
        l_thread.join();
    }
    EXPECT_EQ(Counted::sm_alive, 0);
}

TEST_F(SharedPoolTest, ACopyMakesItsOwnObjects)
{
    // Held by pointer so that the original pool can be destroyed while its copy is still in use.
    auto l_pPool = std::make_unique<SharedPool<Counted>>();
    const SharedPtr<Counted> l_fromOriginal = l_pPool->Make(1);
    SharedPool<Counted> l_copy(*l_pPool);
    l_pPool.reset();
    // The copy must be able to make objects after the original has gone, and the original's object
    // must survive it too.
    const SharedPtr<Counted> l_fromCopy = l_copy.Make(2);
    EXPECT_EQ(l_fromOriginal->m_value, 1);
    EXPECT_EQ(l_fromCopy->m_value, 2);
    EXPECT_EQ(Counted::sm_alive, 2);
}
