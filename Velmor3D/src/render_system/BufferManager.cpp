/*
 * Keeps a register of buffers for each of eleven element types and postpones the release of
 * discarded ones. In a register, m_buffers holds the shared pointers in insertion order, m_slots
 * gives each buffer's place in that list, and two more maps tie buffers to identifiers in both
 * directions. DeleteBuffer and Cleanup move the buffers they know to m_toDelete, whose references
 * go at the next Update. Calls reach the singleton, where _buffers picks the register by type and
 * a member pointer picks the operation.
 */
#include <Velmor3D/render_system/BufferManager.h>
#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/TypeName.h>

#include <algorithm>
#include <iterator>

using Velmor::Templates::FindInMap;
using Velmor::Templates::IsInMap;

namespace Velmor3D
{
namespace
{
template <typename T>
Velmor::String RegisterOperationName(const char* p_operation)
{
    return Velmor::Utils::InstanceOperationName("Velmor3D::BufferManager::TBuffers",
                                                {Velmor::Utils::TypeName<T>()}, p_operation);
}
} // namespace

// A null or already listed buffer is refused. The unused second parameter gives AddBuffer and
// DeleteBuffer the one signature that the member pointer in _apply requires.
template <typename T>
bool BufferManager::TBuffers<T>::AddBuffer(BufferPtr p_pBuffer, unsigned int)
{
    // The slot recorded is the current size, the index that the push_back below fills: with three
    // entries in the list, the new buffer gets slot 3.
    if (p_pBuffer.null() || !m_slots.emplace(p_pBuffer.get(), m_buffers.size()).second)
    {
        return false;
    }
    m_buffers.push_back(p_pBuffer);
    // A discarded buffer that never held an identifier leaves its entry behind, so the address may be
    // known already: the new buffer takes the entry over.
    m_bufferIdentifiers[p_pBuffer.get()] = 0;
    return true;
}

// Ties buffer and identifier in both maps. Zero is refused because it is what AddBuffer records
// for a buffer without an identifier.
template <typename T>
bool BufferManager::TBuffers<T>::AssignBuffer(Buffer3D<T>* p_pBuffer, unsigned int p_uiID)
{
    if (p_pBuffer == nullptr || p_uiID == 0)
    {
        return false;
    }
    // An identifier stays in the identifier map after it is unassigned: it belongs to another buffer
    // only while that buffer's recorded identifier is still this one.
    Buffer3D<T>* l_pOwner = FindInMap(m_identifiers, p_uiID);
    if (l_pOwner && l_pOwner != p_pBuffer && FindInMap(m_bufferIdentifiers, l_pOwner) == p_uiID)
    {
        return false;
    }
    // A buffer holds one identifier: the one it is given replaces the one it had.
    const unsigned int l_uiPrevious = FindInMap(m_bufferIdentifiers, p_pBuffer);
    // Giving 7 to a buffer that held 5 drops entry 5 before 7 is written. The second test keeps
    // entry 5 if it leads to another buffer, and assigning the same identifier again erases
    // nothing.
    if (l_uiPrevious != p_uiID && FindInMap(m_identifiers, l_uiPrevious) == p_pBuffer)
    {
        m_identifiers.erase(l_uiPrevious);
    }
    m_identifiers[p_uiID] = p_pBuffer;
    m_bufferIdentifiers[p_pBuffer] = p_uiID;
    return true;
}

// Only the buffer's side of the tie goes. The identifier's entry stays, and AssignBuffer can hand
// the identifier to another buffer because the former owner no longer records it.
template <typename T>
bool BufferManager::TBuffers<T>::UnassignBuffer(Buffer3D<T>* p_pBuffer, unsigned int p_uiID)
{
    VELMOR_ASSERT_NAMED(p_pBuffer != NULL && p_uiID != 0, RegisterOperationName<T>("UnassignBuffer"));
    if (!IsInMap(m_identifiers, p_uiID))
    {
        return false;
    }
    m_bufferIdentifiers.erase(p_pBuffer);
    return true;
}

template <typename T>
bool BufferManager::TBuffers<T>::DeleteBuffer(BufferPtr p_pBuffer, unsigned int)
{
    // The assertion's text is the expression as written here.
    // clang-format off
    VELMOR_ASSERT_NAMED(! p_pBuffer.null(), RegisterOperationName<T>("DeleteBuffer"));
    // clang-format on
    Buffer3D<T>* l_pBuffer = p_pBuffer.get();
    const auto l_it = m_bufferIdentifiers.find(l_pBuffer);
    if (l_it == m_bufferIdentifiers.end())
    {
        return false;
    }
    const unsigned int l_uiID = l_it->second;
    _unlist(l_pBuffer);
    // A buffer that was added but never assigned has identifier 0, which AssignBuffer never enters
    // in m_identifiers, so this step is passed over.
    if (IsInMap(m_identifiers, l_uiID))
    {
        if (l_pBuffer->IsAssigned())
        {
            UnassignBuffer(l_pBuffer, l_uiID);
        }
        // UnassignBuffer leaves this entry in place, so it is erased here; otherwise the map would
        // keep a raw pointer to a buffer that is about to go.
        m_identifiers.erase(l_uiID);
    }
    // The queue shares ownership, so the buffer outlives this call and lasts at least until
    // Update.
    m_toDelete.push_back(p_pBuffer);
    return false;
}

template <typename T>
void BufferManager::TBuffers<T>::Cleanup()
{
    // What discarding every listed buffer in turn would leave, since the registers are emptied next: the
    // buffers the buffer map knows are queued, in the list's order.
    for (const BufferPtr& l_pBuffer : m_buffers)
    {
        // Skips the empty slots _unlist leaves. A buffer without an entry, as after
        // UnassignBuffer, is not queued and loses the register's reference when the list is
        // cleared; the queued ones wait for an Update.
        if (!l_pBuffer.null() && IsInMap(m_bufferIdentifiers, l_pBuffer.get()))
        {
            m_toDelete.push_back(l_pBuffer);
        }
    }
    m_buffers.clear();
    m_slots.clear();
    m_bufferIdentifiers.clear();
    m_identifiers.clear();
}

template <typename T>
std::vector<typename BufferManager::TBuffers<T>::BufferPtr> BufferManager::TBuffers<T>::GetBuffers() const
{
    std::vector<BufferPtr> l_buffers;
    // m_slots has one entry for each non-null slot of the list, so its size is the exact count.
    l_buffers.reserve(m_slots.size());
    std::copy_if(m_buffers.begin(), m_buffers.end(), std::back_inserter(l_buffers),
                 [](const BufferPtr& p_pBuffer) { return !p_pBuffer.null(); });
    return l_buffers;
}

template <typename T>
void BufferManager::TBuffers<T>::_unlist(Buffer3D<T>* p_pBuffer)
{
    const auto l_it = m_slots.find(p_pBuffer);
    if (l_it == m_slots.end())
    {
        return;
    }
    // The slot is emptied rather than erased, so that the indexes of the buffers behind it stay
    // right.
    m_buffers[l_it->second].reset();
    m_slots.erase(l_it);
    // Compacts once empty slots outnumber buffers: 5 slots with 2 buffers left give 3 > 2, while 4
    // slots with 2 do not. The list thus stays at most twice as long as the buffers it holds,
    // without a shift at each removal.
    if (m_buffers.size() - m_slots.size() > m_slots.size())
    {
        m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                       [](const BufferPtr& p_pListed) { return p_pListed.null(); }),
                        m_buffers.end());
        // Compaction keeps the order but moves buffers forward, so every index is written anew.
        for (size_t l_slot = 0; l_slot < m_buffers.size(); ++l_slot)
        {
            m_slots[m_buffers[l_slot].get()] = l_slot;
        }
    }
}

template <typename T>
void BufferManager::TBuffers<T>::Update()
{
    // Dropping these references destroys the buffers that nothing else shares.
    m_toDelete.clear();
}

// A further element type needs a line here and in Update, a _buffers specialization and an entry
// in the instantiation list.
void BufferManager::Cleanup()
{
    BufferManager& l_manager = GetSingleton();
    l_manager.m_floatBuffers.Cleanup();
    l_manager.m_doubleBuffers.Cleanup();
    l_manager.m_intBuffers.Cleanup();
    l_manager.m_boolBuffers.Cleanup();
    l_manager.m_charBuffers.Cleanup();
    l_manager.m_ucharBuffers.Cleanup();
    l_manager.m_uintBuffers.Cleanup();
    l_manager.m_longBuffers.Cleanup();
    l_manager.m_ulongBuffers.Cleanup();
    l_manager.m_longlongBuffers.Cleanup();
    l_manager.m_ulonglongBuffers.Cleanup();
}

void BufferManager::Update()
{
    BufferManager& l_manager = GetSingleton();
    l_manager.m_floatBuffers.Update();
    l_manager.m_doubleBuffers.Update();
    l_manager.m_intBuffers.Update();
    l_manager.m_boolBuffers.Update();
    l_manager.m_charBuffers.Update();
    l_manager.m_ucharBuffers.Update();
    l_manager.m_uintBuffers.Update();
    l_manager.m_longBuffers.Update();
    l_manager.m_ulongBuffers.Update();
    l_manager.m_longlongBuffers.Update();
    l_manager.m_ulonglongBuffers.Update();
}

template <typename T>
bool BufferManager::_apply(Velmor::Templates::SharedPtr<Buffer3D<T>> p_pBuffer, unsigned int p_uiID,
                           bool (TBuffers<T>::*p_function)(Velmor::Templates::SharedPtr<Buffer3D<T>>,
                                                           unsigned int))
{
    return (GetSingleton()._buffers<T>().*p_function)(p_pBuffer, p_uiID);
}

template <typename T>
bool BufferManager::_applyPtr(Buffer3D<T>* p_pBuffer, unsigned int p_uiID,
                              bool (TBuffers<T>::*p_function)(Buffer3D<T>*, unsigned int))
{
    return (GetSingleton()._buffers<T>().*p_function)(p_pBuffer, p_uiID);
}

// These specializations stand ahead of the instantiations below, because C++ requires an explicit
// specialization to be declared before a use that would instantiate the template.
template <>
BufferManager::TBuffers<float>& BufferManager::_buffers<float>()
{
    return m_floatBuffers;
}

template <>
BufferManager::TBuffers<double>& BufferManager::_buffers<double>()
{
    return m_doubleBuffers;
}

template <>
BufferManager::TBuffers<int>& BufferManager::_buffers<int>()
{
    return m_intBuffers;
}

template <>
BufferManager::TBuffers<unsigned int>& BufferManager::_buffers<unsigned int>()
{
    return m_uintBuffers;
}

template <>
BufferManager::TBuffers<bool>& BufferManager::_buffers<bool>()
{
    return m_boolBuffers;
}

template <>
BufferManager::TBuffers<char>& BufferManager::_buffers<char>()
{
    return m_charBuffers;
}

template <>
BufferManager::TBuffers<unsigned char>& BufferManager::_buffers<unsigned char>()
{
    return m_ucharBuffers;
}

template <>
BufferManager::TBuffers<long>& BufferManager::_buffers<long>()
{
    return m_longBuffers;
}

template <>
BufferManager::TBuffers<unsigned long>& BufferManager::_buffers<unsigned long>()
{
    return m_ulongBuffers;
}

template <>
BufferManager::TBuffers<long long>& BufferManager::_buffers<long long>()
{
    return m_longlongBuffers;
}

template <>
BufferManager::TBuffers<unsigned long long>& BufferManager::_buffers<unsigned long long>()
{
    return m_ulonglongBuffers;
}

// The plug-in reaches the registers through the header's inline wrappers, which the engine itself never
// instantiates: every element type is instantiated here so that the library exports it.
#define VELMOR3D_INSTANTIATE_BUFFERS(T)                                                                      \
    template class BufferManager::TBuffers<T>;                                                               \
    template bool BufferManager::_apply<T>(TBuffers<T>::BufferPtr, unsigned int,                             \
                                           bool (TBuffers<T>::*)(TBuffers<T>::BufferPtr, unsigned int));     \
    template bool BufferManager::_applyPtr<T>(Buffer3D<T>*, unsigned int,                                    \
                                              bool (TBuffers<T>::*)(Buffer3D<T>*, unsigned int))

VELMOR3D_INSTANTIATE_BUFFERS(float);
VELMOR3D_INSTANTIATE_BUFFERS(double);
VELMOR3D_INSTANTIATE_BUFFERS(int);
VELMOR3D_INSTANTIATE_BUFFERS(unsigned int);
VELMOR3D_INSTANTIATE_BUFFERS(bool);
VELMOR3D_INSTANTIATE_BUFFERS(char);
VELMOR3D_INSTANTIATE_BUFFERS(unsigned char);
VELMOR3D_INSTANTIATE_BUFFERS(long);
VELMOR3D_INSTANTIATE_BUFFERS(unsigned long);
VELMOR3D_INSTANTIATE_BUFFERS(long long);
VELMOR3D_INSTANTIATE_BUFFERS(unsigned long long);

#undef VELMOR3D_INSTANTIATE_BUFFERS
} // namespace Velmor3D
