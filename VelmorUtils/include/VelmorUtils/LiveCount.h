#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Velmor::MultiThreading
{
// A count of live objects that threads change on every construction and destruction and that is seldom
// read: each thread counts in a slot of its own, with no locked instruction, and a read sums the slots.
// A read is exact when no thread changes the count meanwhile.
template <typename T>
class LiveCount
{
public:
    constexpr LiveCount() = default;
    LiveCount(const LiveCount&) = delete;
    LiveCount& operator=(const LiveCount&) = delete;

    LiveCount& operator++()
    {
        _add(1);
        return *this;
    }

    LiveCount& operator--()
    {
        _add(-1);
        return *this;
    }

    operator T() const
    {
        int64_t l_sum = m_shared.load(std::memory_order_relaxed);
        for (const Slot& l_slot : m_slots)
        {
            l_sum += l_slot.value.load(std::memory_order_relaxed);
        }
        return static_cast<T>(l_sum);
    }

    // The slots that threads can hold at once; the threads beyond them share a locked count.
    static constexpr size_t sm_nbSlots = 64;

private:
    // A cache line each, so that threads counting at once do not contend.
    struct alignas(64) Slot
    {
        std::atomic<int64_t> value{0};
    };

    void _add(int64_t p_change);

    std::array<Slot, sm_nbSlots> m_slots{};
    std::atomic<int64_t> m_shared{0};
};

// The slot the calling thread holds in every LiveCount, taken on first use and given back when the thread
// ends, the count it made staying in the slot for the next thread that takes it; -1 when every slot is
// held.
int CurrentLiveCountSlot();

template <typename T>
void LiveCount<T>::_add(int64_t p_change)
{
    const int l_slot = CurrentLiveCountSlot();
    if (l_slot < 0)
    {
        m_shared.fetch_add(p_change, std::memory_order_relaxed);
        return;
    }
    // Only the thread that holds the slot writes it.
    std::atomic<int64_t>& l_value = m_slots[size_t(l_slot)].value;
    l_value.store(l_value.load(std::memory_order_relaxed) + p_change, std::memory_order_relaxed);
}
} // namespace Velmor::MultiThreading
