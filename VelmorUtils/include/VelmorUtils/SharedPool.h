#pragma once

#include <VelmorUtils/SharedPtr.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace Velmor::Templates
{
namespace Detail
{
// Room for the objects of a pool, each in its count block, one after the other. It goes when the pool has
// moved on and the last block in it is freed, whichever thread frees it.
template <class T>
class Slab final : public DeleterBase::Maker
{
public:
    using Block = DeleterInPlace<T>;
    static_assert(alignof(Block) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a slab is aligned as new aligns");

    // Null when the memory cannot be had.
    static Slab* Create(size_t p_capacity)
    {
        void* l_memory = ::operator new(_bytes(p_capacity), std::nothrow);
        return l_memory ? ::new (l_memory) Slab(p_capacity) : nullptr;
    }

    size_t GetCapacity() const { return m_capacity; }
    Block* GetBlock(size_t p_index) { return reinterpret_cast<Block*>(_blocks() + p_index * sizeof(Block)); }

    // The pool's hold on it goes, and with it the room it did not use.
    void Leave(size_t p_used) { _drop(m_capacity - p_used + 1); }

    void Destroy(DeleterBase& p_block) const override { static_cast<Block&>(p_block).destroy(); }
    void Free(DeleterBase& p_block) const override
    {
        static_cast<Block&>(p_block).~Block();
        const_cast<Slab*>(this)->_drop(1);
    }

private:
    // Every block counts as in use from the start, and the pool holds one more, so that taking a block
    // costs no locked instruction.
    explicit Slab(size_t p_capacity) : m_live(p_capacity + 1), m_capacity(p_capacity) {}

    static constexpr size_t _header()
    {
        return (sizeof(Slab) + alignof(Block) - 1) / alignof(Block) * alignof(Block);
    }
    static size_t _bytes(size_t p_capacity) { return _header() + p_capacity * sizeof(Block); }
    unsigned char* _blocks() { return reinterpret_cast<unsigned char*>(this) + _header(); }

    void _drop(size_t p_count)
    {
        if (m_live.fetch_sub(p_count, std::memory_order_acq_rel) == p_count)
        {
            this->~Slab();
            ::operator delete(static_cast<void*>(this));
        }
    }

    std::atomic<size_t> m_live;
    size_t m_capacity;
};
} // namespace Detail

// Makes shared objects of one type in slabs of many, each object with its count block: one allocation for
// a slab in place of one per object, and no allocator's header for each. The objects have the ownership
// of any other SharedPtr's; a slab's memory goes back when its last object is gone and its pool has moved
// on, so objects that live and die together should come from one pool. A pool is used by one thread at a
// time; its objects may be released on any.
template <class T>
class SharedPool
{
public:
    SharedPool() = default;
    // A copy starts a pool of its own.
    SharedPool(const SharedPool&) {}
    SharedPool& operator=(const SharedPool&) { return *this; }
    ~SharedPool() { _leave(); }

    template <class... Args>
    SharedPtr<T> Make(Args&&... p_args)
    {
        if (m_used == m_capacity && !_takeSlab(m_nextCapacity))
        {
            return MakeShared<T>(std::forward<Args>(p_args)...);
        }
        auto* l_block = m_pSlab->GetBlock(m_used);
        ::new (static_cast<void*>(l_block))
            typename Detail::Slab<T>::Block(*m_pSlab, std::forward<Args>(p_args)...);
        ++m_used;
        return SharedPtr<T>(l_block, l_block->get());
    }

    // Room for that many more objects in one slab, for a caller that knows how many it will make.
    void Reserve(size_t p_count)
    {
        if (m_capacity - m_used < p_count)
        {
            _takeSlab(p_count);
        }
    }

private:
    // Slabs grow from a few objects, so that small meshes stay small, to a few mebibytes.
    static constexpr size_t sm_firstCapacity = 16;
    static constexpr size_t sm_largestCapacity = std::max<size_t>(sm_firstCapacity, (4u << 20) / sizeof(T));

    bool _takeSlab(size_t p_capacity)
    {
        Detail::Slab<T>* l_pSlab = Detail::Slab<T>::Create(p_capacity);
        if (!l_pSlab)
        {
            return false;
        }
        _leave();
        m_pSlab = l_pSlab;
        m_capacity = p_capacity;
        m_used = 0;
        m_nextCapacity = std::min(std::max(m_nextCapacity, p_capacity) * 2, sm_largestCapacity);
        return true;
    }

    void _leave()
    {
        if (m_pSlab)
        {
            m_pSlab->Leave(m_used);
            m_pSlab = nullptr;
            m_capacity = 0;
            m_used = 0;
        }
    }

    Detail::Slab<T>* m_pSlab = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    size_t m_nextCapacity = sm_firstCapacity;
};
} // namespace Velmor::Templates
