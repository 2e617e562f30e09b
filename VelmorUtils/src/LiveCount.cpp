#include <VelmorUtils/LiveCount.h>

namespace Velmor::MultiThreading
{
namespace
{
static_assert(LiveCount<int>::sm_nbSlots == 64, "one bit of the free slots for each slot");

// A bit set for every slot no thread holds.
std::atomic<uint64_t> g_freeSlots{~uint64_t(0)};

// Taken and given back with acquire and release, so that a thread that takes a slot sees the count the
// last thread to hold it left there.
class HeldSlot
{
public:
    HeldSlot()
    {
        uint64_t l_free = g_freeSlots.load(std::memory_order_relaxed);
        while (l_free != 0)
        {
            const int l_slot = __builtin_ctzll(l_free);
            if (g_freeSlots.compare_exchange_weak(l_free, l_free & ~(uint64_t(1) << l_slot),
                                                  std::memory_order_acquire, std::memory_order_relaxed))
            {
                m_slot = l_slot;
                return;
            }
        }
    }

    HeldSlot(const HeldSlot&) = delete;
    HeldSlot& operator=(const HeldSlot&) = delete;

    ~HeldSlot()
    {
        if (m_slot >= 0)
        {
            g_freeSlots.fetch_or(uint64_t(1) << m_slot, std::memory_order_release);
        }
    }

    int Get() const { return m_slot; }

private:
    int m_slot = -1;
};
} // namespace

int CurrentLiveCountSlot()
{
    static thread_local const HeldSlot t_slot;
    return t_slot.Get();
}
} // namespace Velmor::MultiThreading
