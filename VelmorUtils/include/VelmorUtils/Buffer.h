#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Velmor::Resource
{
// The growable typed array in which everything bound for the render system is prepared: a capacity
// (the size) is reserved first, then filled element by element from the start; what does not fit is
// refused silently.
template <typename T>
class Buffer
{
    // Held in memory of the C allocator: a large array grows in place or by remapping, and a zeroed one
    // is zero pages, touched only where it is written.
    static_assert(std::is_arithmetic_v<T>, "buffers hold numbers");

public:
    Buffer() = default;

    Buffer(const T* p_values, unsigned int p_count)
    {
        if (p_values && p_count != 0 && _allocateZeroed(p_count))
        {
            std::copy(p_values, p_values + p_count, m_buffer);
            m_size = p_count;
            m_filled = p_count;
        }
    }

    Buffer(const Buffer& p_other) { _copy(p_other, p_other.m_size); }

    Buffer& operator=(const Buffer& p_other)
    {
        if (this != &p_other)
        {
            Buffer l_copy(p_other);
            _swap(l_copy);
        }
        return *this;
    }

    virtual ~Buffer() { std::free(m_buffer); }

    virtual void Cleanup()
    {
        std::free(m_buffer);
        m_buffer = nullptr;
        m_capacity = 0;
        m_size = 0;
        m_filled = 0;
    }

    // Trimmed to what p_other holds. The copy is taken before the cleanup, so a buffer initialised from
    // itself keeps its elements.
    virtual void InitialiseBuffer(const Buffer& p_other)
    {
        Buffer l_copy;
        l_copy._copy(p_other, p_other.m_filled);
        Cleanup();
        _swap(l_copy);
    }

    // Zeroed elements; a filled count above p_count is clamped to it.
    virtual void InitialiseBuffer(unsigned int p_count, unsigned int p_filled)
    {
        Cleanup();
        if (p_count != 0 && _allocateZeroed(p_count))
        {
            m_size = p_count;
            m_filled = std::min(p_filled, p_count);
        }
    }

    void Add(const T& p_value)
    {
        if (m_filled < m_size)
        {
            m_buffer[m_filled++] = p_value;
        }
    }

    // Whole elements only: a trailing part of an element is left out, so the copy never goes beyond
    // what the capacity check allowed.
    void AddArray(const void* p_bytes, unsigned int p_byteCount)
    {
        const unsigned int l_count = p_byteCount / sizeof(T);
        if (p_bytes && l_count != 0 && l_count <= m_size - m_filled)
        {
            std::memcpy(static_cast<void*>(m_buffer + m_filled), p_bytes, size_t(l_count) * sizeof(T));
            m_filled += l_count;
        }
    }

    void Seek(unsigned int p_index)
    {
        if (p_index < m_size)
        {
            m_filled = p_index;
        }
    }

    // The size grows by exactly p_count, but the array at least doubles when it must grow, so growing
    // element by element costs constant time per element; the new elements are not initialised. A size
    // that would wrap is refused.
    void IncreaseSize(unsigned int p_count)
    {
        if (p_count > std::numeric_limits<unsigned int>::max() - m_size)
        {
            return;
        }
        const unsigned int l_size = m_size + p_count;
        if (l_size > m_capacity)
        {
            const unsigned int l_doubled =
                m_capacity > std::numeric_limits<unsigned int>::max() / 2 ? l_size : m_capacity * 2;
            if (!_grow(std::max(l_size, l_doubled)))
            {
                return;
            }
        }
        m_size = l_size;
    }

    unsigned int GetSize() const { return m_size; }
    unsigned int GetFilled() const { return m_filled; }
    T* GetBuffer() const { return m_buffer; }

private:
    // An empty buffer gets a zeroed array of p_capacity elements; on an allocation failure it stays empty
    // and false is returned.
    bool _allocateZeroed(unsigned int p_capacity)
    {
        m_buffer = static_cast<T*>(std::calloc(p_capacity, sizeof(T)));
        m_capacity = m_buffer ? p_capacity : 0;
        return m_buffer != nullptr;
    }

    // An array of p_capacity elements that starts with the filled ones; on an allocation failure the
    // buffer is left as it was and false returned.
    bool _grow(unsigned int p_capacity)
    {
        T* l_buffer = static_cast<T*>(std::realloc(m_buffer, size_t(p_capacity) * sizeof(T)));
        if (!l_buffer)
        {
            return false;
        }
        m_buffer = l_buffer;
        m_capacity = p_capacity;
        return true;
    }

    // Called on an empty buffer: an array of p_size elements holding p_other's filled ones (at most
    // p_size of them).
    void _copy(const Buffer& p_other, unsigned int p_size)
    {
        if (p_size != 0 && _allocateZeroed(p_size))
        {
            m_filled = std::min(p_other.m_filled, p_size);
            std::copy(p_other.m_buffer, p_other.m_buffer + m_filled, m_buffer);
            m_size = p_size;
        }
    }

    void _swap(Buffer& p_other)
    {
        std::swap(m_buffer, p_other.m_buffer);
        std::swap(m_capacity, p_other.m_capacity);
        std::swap(m_size, p_other.m_size);
        std::swap(m_filled, p_other.m_filled);
    }

    T* m_buffer = nullptr;
    // The allocated elements, at least the size.
    unsigned int m_capacity = 0;
    unsigned int m_size = 0;
    unsigned int m_filled = 0;
};
} // namespace Velmor::Resource
