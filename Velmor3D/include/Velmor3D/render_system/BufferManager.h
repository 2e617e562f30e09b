#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Buffer3D.h>
#include <VelmorUtils/AutoSingleton.h>
#include <VelmorUtils/SharedPtr.h>

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

namespace Velmor3D
{
// The register of the GPU-side buffers, one per element type. A discarded buffer is only queued: the
// queue is emptied by the next rendered frame, on the thread that renders.
class VELMOR3D_API BufferManager : public Velmor::Theory::AutoSingleton<BufferManager>
{
    friend class Velmor::Theory::AutoSingleton<BufferManager>;

public:
    template <typename T>
    class TBuffers
    {
    public:
        using BufferPtr = Velmor::Templates::SharedPtr<Buffer3D<T>>;

        // Enters a buffer in the buffer list and the buffer map, with no identifier yet.
        bool AddBuffer(BufferPtr p_pBuffer, unsigned int p_uiID);
        // Records the identifier the graphics interface gave the buffer.
        bool AssignBuffer(Buffer3D<T>* p_pBuffer, unsigned int p_uiID);
        bool UnassignBuffer(Buffer3D<T>* p_pBuffer, unsigned int p_uiID);
        // Queues the buffer for release; the result is always false.
        bool DeleteBuffer(BufferPtr p_pBuffer, unsigned int p_uiID);
        void Cleanup();
        void Update();

        const std::vector<BufferPtr>& GetToDelete() const { return m_toDelete; }
        // A copy of the buffer list, in the order the buffers were entered; it holds references of its own.
        std::vector<BufferPtr> GetBuffers() const;
        const std::map<unsigned int, Buffer3D<T>*>& GetIdentifiers() const { return m_identifiers; }
        const std::map<Buffer3D<T>*, unsigned int>& GetBufferIdentifiers() const
        {
            return m_bufferIdentifiers;
        }

    private:
        // Takes the buffer out of the buffer list; the others keep their order.
        void _unlist(Buffer3D<T>* p_pBuffer);

        std::vector<BufferPtr> m_toDelete;
        // The buffer list. A buffer that leaves it leaves an empty slot, so that no other moves; the list
        // is packed once it holds more empty slots than buffers. Every listed buffer's slot is indexed by
        // its address: a scene of many submeshes enters and discards its buffers in constant time each.
        std::vector<BufferPtr> m_buffers;
        std::unordered_map<Buffer3D<T>*, size_t> m_slots;
        std::map<unsigned int, Buffer3D<T>*> m_identifiers;
        std::map<Buffer3D<T>*, unsigned int> m_bufferIdentifiers;
    };

    // Queues every registered buffer for release.
    static void Cleanup();
    // Releases the queued buffers.
    static void Update();

    template <typename T>
    static bool AddBuffer(Velmor::Templates::SharedPtr<Buffer3D<T>> p_pBuffer)
    {
        return _apply<T>(p_pBuffer, 0, &TBuffers<T>::AddBuffer);
    }

    template <typename T>
    static bool AssignBuffer(unsigned int p_uiID, Buffer3D<T>* p_pBuffer)
    {
        return _applyPtr<T>(p_pBuffer, p_uiID, &TBuffers<T>::AssignBuffer);
    }

    template <typename T>
    static bool UnassignBuffer(unsigned int p_uiID, Buffer3D<T>* p_pBuffer)
    {
        return _applyPtr<T>(p_pBuffer, p_uiID, &TBuffers<T>::UnassignBuffer);
    }

    template <typename T>
    static bool DeleteBuffer(Velmor::Templates::SharedPtr<Buffer3D<T>> p_pBuffer)
    {
        return _apply<T>(p_pBuffer, 0, &TBuffers<T>::DeleteBuffer);
    }

    template <typename T>
    static const TBuffers<T>& GetBuffers()
    {
        return GetSingleton()._buffers<T>();
    }

private:
    BufferManager() = default;
    ~BufferManager() = default;

    template <typename T>
    static bool _apply(Velmor::Templates::SharedPtr<Buffer3D<T>> p_pBuffer, unsigned int p_uiID,
                       bool (TBuffers<T>::*p_function)(Velmor::Templates::SharedPtr<Buffer3D<T>>,
                                                       unsigned int));

    template <typename T>
    static bool _applyPtr(Buffer3D<T>* p_pBuffer, unsigned int p_uiID,
                          bool (TBuffers<T>::*p_function)(Buffer3D<T>*, unsigned int));

    template <typename T>
    TBuffers<T>& _buffers();

    TBuffers<float> m_floatBuffers;
    TBuffers<double> m_doubleBuffers;
    TBuffers<int> m_intBuffers;
    TBuffers<unsigned int> m_uintBuffers;
    TBuffers<bool> m_boolBuffers;
    TBuffers<char> m_charBuffers;
    TBuffers<unsigned char> m_ucharBuffers;
    TBuffers<long> m_longBuffers;
    TBuffers<unsigned long> m_ulongBuffers;
    TBuffers<long long> m_longlongBuffers;
    TBuffers<unsigned long long> m_ulonglongBuffers;
};

// Each element type has its own register.
template <>
BufferManager::TBuffers<float>& BufferManager::_buffers<float>();

template <>
BufferManager::TBuffers<double>& BufferManager::_buffers<double>();

template <>
BufferManager::TBuffers<int>& BufferManager::_buffers<int>();

template <>
BufferManager::TBuffers<unsigned int>& BufferManager::_buffers<unsigned int>();

template <>
BufferManager::TBuffers<bool>& BufferManager::_buffers<bool>();

template <>
BufferManager::TBuffers<char>& BufferManager::_buffers<char>();

template <>
BufferManager::TBuffers<unsigned char>& BufferManager::_buffers<unsigned char>();

template <>
BufferManager::TBuffers<long>& BufferManager::_buffers<long>();

template <>
BufferManager::TBuffers<unsigned long>& BufferManager::_buffers<unsigned long>();

template <>
BufferManager::TBuffers<long long>& BufferManager::_buffers<long long>();

template <>
BufferManager::TBuffers<unsigned long long>& BufferManager::_buffers<unsigned long long>();
} // namespace Velmor3D
