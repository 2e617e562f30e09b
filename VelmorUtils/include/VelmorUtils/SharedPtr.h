#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Velmor::Templates
{
template <class T>
class SharedPtr;
template <class T>
class WeakPtr;
template <class T>
class SharedPool;

// The count block shared by every SharedPtr and WeakPtr of one object. Its maker, whoever first wrapped a
// raw pointer (or MakeShared, or a SharedPool), destroys the object and frees the block, so the object is
// deleted by the code, and as the type, of its first owner. It counts the weak references as well, so it
// outlives the object while a WeakPtr remains: an expired WeakPtr reads a live block and sees a strong
// count of 0.
class DeleterBase
{
public:
    // Destroys the object of a block it made, then frees the block once no reference remains.
    class Maker
    {
    public:
        virtual void Destroy(DeleterBase& p_block) const = 0;
        virtual void Free(DeleterBase& p_block) const = 0;

    protected:
        constexpr Maker() = default;
        ~Maker() = default;
    };

    explicit DeleterBase(const Maker& p_maker) : m_maker(&p_maker) {}
    DeleterBase(const DeleterBase&) = delete;
    DeleterBase& operator=(const DeleterBase&) = delete;

private:
    friend class RefCounter;

    // In place of a table of virtual functions, so that a block made by a pool names its pool.
    const Maker* m_maker;
    std::atomic<int32_t> m_strong{1};
    // The weak references plus one for all the strong ones together.
    std::atomic<int32_t> m_weak{1};
};

template <class T>
void DeletePointer(T* p_pointer)
{
    delete p_pointer;
}

namespace Detail
{
// The maker of the blocks of one kind that are allocated alone: it destroys the block's object, then
// deletes the block.
template <class Block>
class HeapMaker final : public DeleterBase::Maker
{
public:
    constexpr HeapMaker() = default;
    void Destroy(DeleterBase& p_block) const override { static_cast<Block&>(p_block).destroy(); }
    void Free(DeleterBase& p_block) const override { delete static_cast<Block*>(&p_block); }
};

template <class Block>
inline constexpr HeapMaker<Block> g_heapMaker;
} // namespace Detail

// The block of an object allocated apart from it.
template <class T>
class DeleterPtr : public DeleterBase
{
public:
    explicit DeleterPtr(T* p_pointer) : DeleterBase(Detail::g_heapMaker<DeleterPtr>), m_pointer(p_pointer) {}

    // Destroys the object, once its last SharedPtr goes.
    void destroy()
    {
        DeletePointer<T>(m_pointer);
        m_pointer = nullptr;
    }

private:
    T* m_pointer;
};

// The block with the object built inside it, for MakeShared and SharedPool: one allocation for both, or
// none of its own. The object is destroyed with its last SharedPtr, its memory goes with the block.
template <class T>
class DeleterInPlace : public DeleterBase
{
public:
    template <class... Args>
    explicit DeleterInPlace(const Maker& p_maker, Args&&... p_args) : DeleterBase(p_maker)
    {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(p_args)...);
    }

    void destroy() { get()->~T(); }
    T* get() { return std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

// One strong or weak hold on a count block; copying it shares the block without changing the counts.
class RefCounter
{
public:
    RefCounter() = default;
    // Takes over a new block as its first strong reference.
    explicit RefCounter(DeleterBase* p_block) : m_block(p_block) {}
    RefCounter(const RefCounter& p_other) = default;
    RefCounter& operator=(const RefCounter& p_other) = default;
    ~RefCounter() = default;

    void increment()
    {
        if (m_block)
        {
            m_block->m_strong.fetch_add(1, std::memory_order_relaxed);
        }
    }

    // Takes a strong reference only while the object lives; for WeakPtr::lock.
    bool incrementIfAlive()
    {
        if (!m_block)
        {
            return false;
        }
        int32_t l_count = m_block->m_strong.load(std::memory_order_relaxed);
        while (l_count > 0)
        {
            if (m_block->m_strong.compare_exchange_weak(l_count, l_count + 1, std::memory_order_acq_rel))
            {
                return true;
            }
        }
        return false;
    }

    // Drops a strong reference; the last one destroys the object. The block goes when no weak reference
    // remains either.
    void release()
    {
        if (!m_block)
        {
            return;
        }
        DeleterBase* l_block = m_block;
        m_block = nullptr;
        if (l_block->m_strong.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            l_block->m_maker->Destroy(*l_block);
            releaseWeakOf(l_block);
        }
    }

    void incrementWeak()
    {
        if (m_block)
        {
            m_block->m_weak.fetch_add(1, std::memory_order_relaxed);
        }
    }

    void releaseWeak()
    {
        if (m_block)
        {
            releaseWeakOf(m_block);
            m_block = nullptr;
        }
    }

    int32_t count() const { return m_block ? m_block->m_strong.load(std::memory_order_acquire) : 0; }
    // Forgets the block without touching its counts: the hold has moved to another counter.
    void clear() { m_block = nullptr; }
    void swap(RefCounter& p_other) { std::swap(m_block, p_other.m_block); }

private:
    static void releaseWeakOf(DeleterBase* p_block)
    {
        if (p_block->m_weak.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            p_block->m_maker->Free(*p_block);
        }
    }

    DeleterBase* m_block = nullptr;
};

namespace Detail
{
// Implicit when Y derives from T (or is T); a checked dynamic conversion when T derives from Y.
template <class T, class Y>
T* ConvertPointer(Y* p_pointer)
{
    if constexpr (std::is_convertible_v<Y*, T*>)
    {
        return p_pointer;
    }
    else
    {
        return dynamic_cast<T*>(p_pointer);
    }
}
} // namespace Detail

// The reference-counted owning pointer of every shared engine object.
template <class T>
class SharedPtr
{
public:
    SharedPtr() = default;

    // Wraps a raw pointer; wrap a given pointer once only, every further owner is a copy.
    template <class Y>
    explicit SharedPtr(Y* p_pointer) : m_pointer(Detail::ConvertPointer<T>(p_pointer))
    {
        if (m_pointer)
        {
            m_counter = RefCounter(new DeleterPtr<Y>(p_pointer));
        }
    }

    SharedPtr(const SharedPtr& p_other) : m_counter(p_other.m_counter), m_pointer(p_other.m_pointer)
    {
        if (m_pointer)
        {
            m_counter.increment();
        }
    }

    // Takes over the other's reference, which becomes empty: no count changes.
    SharedPtr(SharedPtr&& p_other) noexcept : m_counter(p_other.m_counter), m_pointer(p_other.m_pointer)
    {
        p_other.m_counter.clear();
        p_other.m_pointer = nullptr;
    }

    template <class Y>
    SharedPtr(const SharedPtr<Y>& p_other) : m_pointer(Detail::ConvertPointer<T>(p_other.m_pointer))
    {
        if (m_pointer)
        {
            m_counter = p_other.m_counter;
            m_counter.increment();
        }
    }

    // Empty when the weak pointer's object is gone.
    explicit SharedPtr(const WeakPtr<T>& p_weak)
    {
        RefCounter l_counter = p_weak.m_counter;
        if (p_weak.m_pointer && l_counter.incrementIfAlive())
        {
            m_counter = l_counter;
            m_pointer = p_weak.m_pointer;
        }
    }

    ~SharedPtr() { _release(); }

    SharedPtr& operator=(const SharedPtr& p_other)
    {
        SharedPtr(p_other).swap(*this);
        return *this;
    }

    SharedPtr& operator=(SharedPtr&& p_other) noexcept
    {
        SharedPtr(std::move(p_other)).swap(*this);
        return *this;
    }

    template <class Y>
    SharedPtr& operator=(const SharedPtr<Y>& p_other)
    {
        SharedPtr(p_other).swap(*this);
        return *this;
    }

    void swap(SharedPtr& p_other)
    {
        m_counter.swap(p_other.m_counter);
        std::swap(m_pointer, p_other.m_pointer);
    }

    void reset() { SharedPtr().swap(*this); }

    template <class Y>
    void reset(Y* p_pointer)
    {
        SharedPtr(p_pointer).swap(*this);
    }

    template <class Y>
    void reset(SharedPtr<Y> p_other)
    {
        SharedPtr(p_other).swap(*this);
    }

    bool null() const { return m_pointer == nullptr || m_counter.count() == 0; }
    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }

    // The number of SharedPtrs of any pointee type sharing this object; 0 when empty.
    int32_t use_count() const { return m_counter.count(); }

private:
    template <class Y>
    friend class SharedPtr;
    template <class Y>
    friend class WeakPtr;
    template <class Y, class... Args>
    friend SharedPtr<Y> MakeShared(Args&&... p_args);
    template <class Y>
    friend class SharedPool;

    // Takes over a new block holding the object.
    SharedPtr(DeleterBase* p_block, T* p_pointer) : m_counter(p_block), m_pointer(p_pointer) {}

    void _release()
    {
        m_counter.release();
        m_pointer = nullptr;
    }

    RefCounter m_counter;
    T* m_pointer = nullptr;
};

// The object and its count block in one allocation: SharedPtr<T>(new T(args...)) for the price of one.
template <class T, class... Args>
SharedPtr<T> MakeShared(Args&&... p_args)
{
    DeleterInPlace<T>* l_block =
        new DeleterInPlace<T>(Detail::g_heapMaker<DeleterInPlace<T>>, std::forward<Args>(p_args)...);
    return SharedPtr<T>(l_block, l_block->get());
}

// Refers to an object of a SharedPtr without owning it; null once the object is gone.
template <class T>
class WeakPtr
{
public:
    WeakPtr() = default;

    WeakPtr(const SharedPtr<T>& p_shared)
    {
        if (p_shared.m_pointer)
        {
            _assign(p_shared.m_counter, p_shared.m_pointer);
        }
    }

    WeakPtr(const WeakPtr& p_other) { _assign(p_other.m_counter, p_other.m_pointer); }

    WeakPtr(WeakPtr&& p_other) noexcept : m_counter(p_other.m_counter), m_pointer(p_other.m_pointer)
    {
        p_other.m_counter.clear();
        p_other.m_pointer = nullptr;
    }

    ~WeakPtr() { m_counter.releaseWeak(); }

    WeakPtr& operator=(const WeakPtr& p_other)
    {
        WeakPtr(p_other).swap(*this);
        return *this;
    }

    WeakPtr& operator=(WeakPtr&& p_other) noexcept
    {
        WeakPtr(std::move(p_other)).swap(*this);
        return *this;
    }

    WeakPtr& operator=(const SharedPtr<T>& p_shared)
    {
        WeakPtr(p_shared).swap(*this);
        return *this;
    }

    void swap(WeakPtr& p_other)
    {
        m_counter.swap(p_other.m_counter);
        std::swap(m_pointer, p_other.m_pointer);
    }

    bool null() const { return m_pointer == nullptr || m_counter.count() == 0; }
    SharedPtr<T> lock() const { return SharedPtr<T>(*this); }

private:
    friend class SharedPtr<T>;

    void _assign(const RefCounter& p_counter, T* p_pointer)
    {
        m_counter = p_counter;
        m_counter.incrementWeak();
        m_pointer = p_pointer;
    }

    RefCounter m_counter;
    T* m_pointer = nullptr;
};

template <class T, class U>
bool operator==(const SharedPtr<T>& p_a, const SharedPtr<U>& p_b)
{
    return p_a.get() == p_b.get();
}

template <class T, class U>
bool operator!=(const SharedPtr<T>& p_a, const SharedPtr<U>& p_b)
{
    return p_a.get() != p_b.get();
}

// Orders by object address, so maps and sets of shared pointers are keyed by object.
template <class T, class U>
bool operator<(const SharedPtr<T>& p_a, const SharedPtr<U>& p_b)
{
    return std::less<const void*>()(p_a.get(), p_b.get());
}
} // namespace Velmor::Templates
