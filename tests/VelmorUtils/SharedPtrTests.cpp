/*
 * Checks the ownership rules of the shared and weak pointers through reference counts and counts
 * of living objects. Tests create tracked objects, copy, convert, reset or lock pointers to them,
 * and compare the counts after each stage; nested blocks decide when owners disappear. The fixture
 * clears the Tracked statics before a test and expects no survivors after it. Later tests share
 * one object between threads and build objects with MakeShared.
 */
#include <VelmorUtils/SharedPtr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;

namespace
{
// Counts live objects and records which destructor ran last.
struct Tracked
{
    // A plain int is enough even for the threaded test: the one object is destroyed once, and the
    // count is read after the threads have been joined.
    static int sm_alive;
    static const char* sm_lastDestroyed;
    Tracked() { ++sm_alive; }
    virtual ~Tracked()
    {
        --sm_alive;
        sm_lastDestroyed = "Tracked";
    }
};
int Tracked::sm_alive = 0;
const char* Tracked::sm_lastDestroyed = nullptr;

struct Derived : Tracked
{
    // The base destructor runs after this one and overwrites the name, so a fully destroyed
    // Derived leaves "Tracked" behind.
    ~Derived() override { sm_lastDestroyed = "Derived"; }
};

// A sibling of Derived, so a Tracked pointer to it cannot be converted down to Derived.
struct Other : Tracked
{
};

// No virtual destructor: only the deleter of the first owner destroys it as itself.
struct PlainBase
{
    int m_value = 0;
};

struct PlainDerived : PlainBase
{
    // The fixture does not reset this counter; tests that use it set it to zero themselves.
    static int sm_destroyed;
    ~PlainDerived() { ++sm_destroyed; }
};
int PlainDerived::sm_destroyed = 0;

class SharedPtrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tracked::sm_alive = 0;
        Tracked::sm_lastDestroyed = nullptr;
    }
    void TearDown() override { EXPECT_EQ(Tracked::sm_alive, 0); }
};
} // namespace

TEST_F(SharedPtrTest, WrappingNullGivesEmptyPointers)
{
    // An empty pointer owns nothing, so its count is 0, not 1, and copying it does not start one.
    SharedPtr<Tracked> l_empty(static_cast<Tracked*>(nullptr));
    EXPECT_TRUE(l_empty.null());
    EXPECT_EQ(l_empty.get(), nullptr);
    EXPECT_EQ(l_empty.use_count(), 0);
    SharedPtr<Tracked> l_copy(l_empty);
    EXPECT_TRUE(l_copy.null());
    EXPECT_EQ(l_copy.use_count(), 0);
}

TEST_F(SharedPtrTest, LastOwnerDestroysTheObject)
{
    SharedPtr<Tracked> l_first(new Tracked);
    {
        SharedPtr<Tracked> l_second(l_first);
        SharedPtr<Tracked> l_third;
        l_third = l_second;
        EXPECT_EQ(l_first.use_count(), 3);
    }
    EXPECT_EQ(l_first.use_count(), 1);
    EXPECT_EQ(Tracked::sm_alive, 1);
    l_first.reset();
    EXPECT_EQ(Tracked::sm_alive, 0);
    EXPECT_TRUE(l_first.null());
    // Resetting an empty pointer must do nothing; a second release would take the live count below
    // zero.
    l_first.reset();
    EXPECT_TRUE(l_first.null());
}

TEST_F(SharedPtrTest, SelfAssignmentAndSelfSwapKeepTheCount)
{
    SharedPtr<Tracked> l_pointer(new Tracked);
    SharedPtr<Tracked>& l_alias = l_pointer;
    // Both sides are the same object. Letting go of the old target before taking the new one would
    // drop the count from 1 to 0 and destroy what is being assigned.
    l_pointer = l_alias;
    l_pointer.swap(l_alias);
    EXPECT_EQ(l_pointer.use_count(), 1);
    EXPECT_EQ(Tracked::sm_alive, 1);
}

TEST_F(SharedPtrTest, ConversionToBaseSharesTheCountAndTheFirstDeleter)
{
    SharedPtr<Tracked> l_base;
    {
        SharedPtr<Derived> l_derived(new Derived);
        // The converted pointer joins the existing count instead of starting its own; two separate
        // counts would destroy the object twice.
        l_base = l_derived;
        EXPECT_EQ(l_base.use_count(), 2);
        EXPECT_EQ(l_base.get(), l_derived.get());
    }
    EXPECT_EQ(Tracked::sm_alive, 1);
    l_base.reset();
    EXPECT_EQ(Tracked::sm_alive, 0);
    EXPECT_STREQ(Tracked::sm_lastDestroyed, "Tracked");

    PlainDerived::sm_destroyed = 0;
    {
        // The pointer is given a PlainDerived and must remember that type for deletion. Deleting
        // through PlainBase, which has no virtual destructor, would be undefined behaviour.
        SharedPtr<PlainBase> l_plain(new PlainDerived);
    }
    EXPECT_EQ(PlainDerived::sm_destroyed, 1);
}

TEST_F(SharedPtrTest, FailedDynamicConversionIsEmptyAndTakesNoReference)
{
    SharedPtr<Tracked> l_other(new Other);
    {
        // The conversion down is checked at run time and fails here. The result must not join the
        // count, or l_other would show 2 owners.
        SharedPtr<Derived> l_converted(l_other);
        EXPECT_TRUE(l_converted.null());
        EXPECT_EQ(l_converted.use_count(), 0);
        EXPECT_EQ(l_other.use_count(), 1);
    }
    EXPECT_EQ(Tracked::sm_alive, 1);

    SharedPtr<Tracked> l_held(new Derived);
    SharedPtr<Derived> l_down(l_held);
    EXPECT_EQ(l_down.get(), l_held.get());
    EXPECT_EQ(l_held.use_count(), 2);
}

TEST_F(SharedPtrTest, ResetFromRawAndFromAnotherPointer)
{
    SharedPtr<Tracked> l_pointer(new Tracked);
    // The new object exists before the old one is released, so the live count goes from 1 to 2 and
    // back to 1.
    l_pointer.reset(new Derived);
    EXPECT_EQ(Tracked::sm_alive, 1);
    SharedPtr<Derived> l_derived(new Derived);
    // The Derived from the previous reset dies here, and l_pointer becomes the second owner of
    // l_derived's object.
    l_pointer.reset(l_derived);
    EXPECT_EQ(Tracked::sm_alive, 1);
    EXPECT_EQ(l_derived.use_count(), 2);
}

TEST_F(SharedPtrTest, ComparisonsUseObjectAddresses)
{
    SharedPtr<Tracked> l_emptyA;
    SharedPtr<Tracked> l_emptyB;
    SharedPtr<Tracked> l_object(new Tracked);
    SharedPtr<Tracked> l_copy(l_object);
    EXPECT_TRUE(l_emptyA == l_emptyB);
    EXPECT_FALSE(l_emptyA != l_emptyB);
    // Empty pointers sort before one that holds an object. Two owners of the same object are equal
    // and neither is less, so an ordered container would treat them as one key.
    EXPECT_TRUE(l_emptyA < l_object);
    EXPECT_FALSE(l_object < l_emptyA);
    EXPECT_TRUE(l_object == l_copy);
    EXPECT_FALSE(l_object < l_copy);
}

TEST_F(SharedPtrTest, WeakPointersNeverChangeTheCount)
{
    SharedPtr<Tracked> l_shared(new Tracked);
    {
        WeakPtr<Tracked> l_weak(l_shared);
        WeakPtr<Tracked> l_copy(l_weak);
        WeakPtr<Tracked> l_assigned;
        l_assigned = l_copy;
        l_assigned = l_shared;
        EXPECT_EQ(l_shared.use_count(), 1);
        EXPECT_FALSE(l_assigned.null());
        // Locking yields a real owner, so the count rises to 2 until l_locked leaves the block.
        SharedPtr<Tracked> l_locked = l_weak.lock();
        EXPECT_EQ(l_locked.get(), l_shared.get());
        EXPECT_EQ(l_shared.use_count(), 2);
    }
    EXPECT_EQ(l_shared.use_count(), 1);

    // The braces matter: with parentheses this line would declare a function.
    WeakPtr<Tracked> l_fromEmpty{SharedPtr<Tracked>()};
    EXPECT_TRUE(l_fromEmpty.null());
    EXPECT_TRUE(l_fromEmpty.lock().null());
}

TEST_F(SharedPtrTest, ExpiredWeakPointerIsNull)
{
    WeakPtr<Tracked> l_weak;
    {
        SharedPtr<Tracked> l_shared(new Tracked);
        l_weak = l_shared;
    }
    EXPECT_EQ(Tracked::sm_alive, 0);
    EXPECT_TRUE(l_weak.null());
    EXPECT_TRUE(l_weak.lock().null());
    // Copying an expired weak pointer must still be possible and give another null one, without
    // bringing the object back.
    WeakPtr<Tracked> l_copy(l_weak);
    EXPECT_TRUE(l_copy.null());
}

TEST_F(SharedPtrTest, CopiesOnTwoThreadsDestroyOnce)
{
    SharedPtr<Tracked> l_shared(new Tracked);
    WeakPtr<Tracked> l_weak(l_shared);
    std::vector<std::thread> l_threads;
    std::atomic<int> l_locked{0};
    for (int i = 0; i < 4; ++i)
    {
        // Each of the four threads gets its own shared and weak pointer, captured by copy; mutable
        // lets the thread reset its own. The counter is captured by reference and outlives the
        // threads because they are joined below.
        l_threads.emplace_back(
            [l_shared, l_weak, &l_locked]() mutable
            {
                for (int j = 0; j < 10000; ++j)
                {
                    SharedPtr<Tracked> l_copy(l_shared);
                    // The thread's own l_shared is held until the loop ends, so locking cannot
                    // fail; that is why exactly 4 × 10000 successes are expected.
                    if (!l_weak.lock().null())
                    {
                        ++l_locked;
                    }
                }
                l_shared.reset();
            });
    }
    // The main owner is dropped while the threads may still be running, so the last release can
    // fall on any of them.
    l_shared.reset();
    for (std::thread& l_thread : l_threads)
    {
        l_thread.join();
    }
    EXPECT_EQ(l_locked.load(), 40000);
    EXPECT_EQ(Tracked::sm_alive, 0);
    EXPECT_TRUE(l_weak.null());
}

// The object built inside its count block: destroyed as itself with its last owner, before a weak
// pointer that outlives it sees it gone.
TEST_F(SharedPtrTest, MadeInPlaceLivesAsLongAsItsOwners)
{
    WeakPtr<Tracked> l_weak;
    {
        // The Derived pointer returned is converted to the base type; the count of 2 further down
        // shows that the temporary left no reference behind.
        SharedPtr<Tracked> l_base = Velmor::Templates::MakeShared<Derived>();
        l_weak = l_base;
        SharedPtr<Tracked> l_copy = l_base;
        EXPECT_EQ(l_base.use_count(), 2);
        EXPECT_EQ(l_weak.lock().get(), l_base.get());
        l_base.reset();
        EXPECT_EQ(Tracked::sm_alive, 1);
    }
    EXPECT_EQ(Tracked::sm_alive, 0);
    EXPECT_TRUE(l_weak.lock().null());

    PlainDerived::sm_destroyed = 0;
    {
        SharedPtr<PlainBase> l_plain = Velmor::Templates::MakeShared<PlainDerived>();
        l_plain->m_value = 3;
    }
    // Even without a virtual destructor, the in-place object must be destroyed as a PlainDerived,
    // exactly once.
    EXPECT_EQ(PlainDerived::sm_destroyed, 1);
}
