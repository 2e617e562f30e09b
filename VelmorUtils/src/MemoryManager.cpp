#include <VelmorUtils/MemoryManager.h>
#include <VelmorUtils/ScopedLock.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <locale>
#include <new>
#include <sstream>

using Velmor::MultiThreading::ScopedLock;

namespace Velmor::Utils
{
namespace
{
const char* TextOrEmpty(const char* p_szText)
{
    return p_szText ? p_szText : "";
}

std::tm LocalNow()
{
    const std::time_t l_now = std::time(nullptr);
    std::tm l_local{};
    localtime_r(&l_now, &l_local);
    return l_local;
}

void* HeapBlock(std::size_t p_size, std::size_t p_alignment)
{
    // Every block is at least one byte, so that each allocation has an address of its own.
    const std::size_t l_size = p_size > 0 ? p_size : 1;
    if (p_alignment <= alignof(std::max_align_t))
    {
        return std::malloc(l_size);
    }
    void* l_pBlock = nullptr;
    return posix_memalign(&l_pBlock, p_alignment, l_size) == 0 ? l_pBlock : nullptr;
}
} // namespace

// Holds the tracker's lock with the inside flag raised, and restores the flag on every way out.
class MemoryManager::InsideScope
{
public:
    explicit InsideScope(MemoryManager& p_tracker)
        : m_tracker(p_tracker), m_lock(p_tracker.m_mutex, true), m_bWasInside(p_tracker.IsLocked())
    {
        m_tracker.Lock();
    }
    ~InsideScope() { m_tracker.m_bInside = m_bWasInside; }
    InsideScope(const InsideScope&) = delete;
    InsideScope& operator=(const InsideScope&) = delete;

private:
    MemoryManager& m_tracker;
    ScopedLock m_lock;
    bool m_bWasInside;
};

std::atomic<int32_t> MemoryManager::sm_iEnabled{0};

MemoryManager& MemoryManager::GetSingleton()
{
    static MemoryManager m_singleton;
    return m_singleton;
}

bool MemoryManager::IsEnabled()
{
    return sm_iEnabled.load(std::memory_order_acquire) == 1;
}

MemoryManager::MemoryManager()
{
    sm_iEnabled.store(1, std::memory_order_release);
}

MemoryManager::~MemoryManager()
{
    // Cleared first, so that the frees of the containers below go straight to the heap.
    sm_iEnabled.store(0, std::memory_order_release);
    ScopedLock l_lock(m_mutex, true);
    DumpLeaks();
    m_liveBlocks.clear();
    m_failedAllocations.clear();
}

void* MemoryManager::_allocateOnce(std::size_t p_size, std::size_t p_alignment, bool p_bIsArray) noexcept
{
    void* l_pBlock = HeapBlock(p_size, p_alignment);
    if (!IsEnabled())
    {
        return l_pBlock;
    }
    MemoryManager& l_tracker = GetSingleton();
    ScopedLock l_lock(l_tracker.m_mutex, true);
    // Tested again under the lock: the tracker may have begun its destruction meanwhile.
    if (!IsEnabled() || l_tracker.IsLocked())
    {
        return l_pBlock;
    }
    if (l_pBlock)
    {
        try
        {
            l_tracker.AddAllocation(p_size, l_pBlock, p_bIsArray);
            return l_pBlock;
        }
        catch (const std::bad_alloc&)
        {
            // A block the tracker does not know would never be freed: it is given back.
            std::free(l_pBlock);
        }
    }
    l_tracker.FailedAlloc(p_size, p_bIsArray);
    return nullptr;
}

void* MemoryManager::Allocate(std::size_t p_size, std::size_t p_alignment, bool p_bIsArray)
{
    // As the standard operators do: the new handler may free memory and have the allocation tried again.
    void* l_pBlock = _allocateOnce(p_size, p_alignment, p_bIsArray);
    while (!l_pBlock)
    {
        const std::new_handler l_handler = std::get_new_handler();
        if (!l_handler)
        {
            throw std::bad_alloc();
        }
        l_handler();
        l_pBlock = _allocateOnce(p_size, p_alignment, p_bIsArray);
    }
    return l_pBlock;
}

void* MemoryManager::TryAllocate(std::size_t p_size, std::size_t p_alignment, bool p_bIsArray) noexcept
{
    try
    {
        return Allocate(p_size, p_alignment, p_bIsArray);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void MemoryManager::Deallocate(void* p_pAddress, bool p_bIsArray) noexcept
{
    if (!p_pAddress)
    {
        return;
    }
    if (!IsEnabled())
    {
        std::free(p_pAddress);
        return;
    }
    MemoryManager& l_tracker = GetSingleton();
    ScopedLock l_lock(l_tracker.m_mutex, true);
    // An address the tracker does not know (a block from before it existed) is not freed.
    if (!IsEnabled() || l_tracker.IsLocked() || l_tracker.RemoveAllocation(p_pAddress, p_bIsArray))
    {
        std::free(p_pAddress);
    }
}

void MemoryManager::AddAllocation(std::size_t p_size, void* p_pAddress, bool p_bIsArray)
{
    InsideScope l_inside(*this);
    MemoryBlock l_block;
    l_block.m_pAddress = p_pAddress;
    l_block.m_uiSize = p_size;
    l_block.m_bIsArray = p_bIsArray;
    // An address already present keeps its first block.
    m_liveBlocks.emplace(p_pAddress, l_block);
    m_uiCurrentBytes += p_size;
    if (m_uiCurrentBytes > m_uiMaximumBytes)
    {
        m_uiMaximumBytes = m_uiCurrentBytes;
    }
    m_ullTotalBytes += p_size;
    ++(p_bIsArray ? m_uiNbArrays : m_uiNbObjects);
}

bool MemoryManager::RemoveAllocation(void* p_pAddress, bool)
{
    InsideScope l_inside(*this);
    const auto l_it = m_liveBlocks.find(p_pAddress);
    if (l_it == m_liveBlocks.end())
    {
        return false;
    }
    m_uiCurrentBytes -= l_it->second.m_uiSize;
    m_liveBlocks.erase(l_it);
    return true;
}

void MemoryManager::FailedAlloc(std::size_t p_size, bool p_bIsArray)
{
    InsideScope l_inside(*this);
    MemoryBlock l_block;
    l_block.m_uiSize = p_size;
    l_block.m_bIsArray = p_bIsArray;
    try
    {
        m_failedAllocations.push_back(l_block);
    }
    catch (const std::bad_alloc&)
    {
        // No room left for the record either: the operator's own result still tells of the failure.
    }
}

void MemoryManager::SetReportFolder(const Path& p_folder)
{
    InsideScope l_inside(*this);
    m_reportFolder = p_folder;
}

String MemoryManager::_reportPath() const
{
    const String l_name("memoryleaks.log");
    return m_reportFolder.empty() ? l_name : String(m_reportFolder + "/" + l_name);
}

bool MemoryManager::DumpLeaks()
{
    InsideScope l_inside(*this);
    std::FILE* l_pFile = std::fopen(_reportPath().c_str(), "w");
    if (!l_pFile)
    {
        return false;
    }
    const std::tm l_now = LocalNow();
    bool l_bWritten =
        std::fprintf(l_pFile, "Memoryleak.log : %.2d/%.2d/%.4d @ %.2d:%.2d:%.2d\n", l_now.tm_mday,
                     l_now.tm_mon + 1, l_now.tm_year + 1900, l_now.tm_hour, l_now.tm_min, l_now.tm_sec) >= 0;
    l_bWritten =
        l_bWritten && std::fprintf(l_pFile, "Total memory leaked : %zu bytes\n", m_uiCurrentBytes) >= 0;
    l_bWritten =
        l_bWritten && std::fprintf(l_pFile, "Maximum memory usage : %zu bytes\n", m_uiMaximumBytes) >= 0;
    l_bWritten =
        l_bWritten &&
        std::fprintf(l_pFile, "Total memory allocated : %llu bytes on %u objects and %u arrays\n",
                     static_cast<unsigned long long>(m_ullTotalBytes), m_uiNbObjects, m_uiNbArrays) >= 0;
    if (m_liveBlocks.empty())
    {
        l_bWritten = l_bWritten && std::fprintf(l_pFile, "No memory leaks\n") >= 0;
    }
    for (const auto& [l_pAddress, l_block] : m_liveBlocks)
    {
        if (!l_bWritten)
        {
            break;
        }
        if (l_block.m_szFile)
        {
            l_bWritten =
                std::fprintf(l_pFile, "%s leaked : %zu bytes, created in %s(), line %d of file %s\n",
                             l_block.m_bIsArray ? "Array" : "Object", l_block.m_uiSize,
                             TextOrEmpty(l_block.m_szFunction), l_block.m_iLine, l_block.m_szFile) >= 0;
        }
        else
        {
            l_bWritten = std::fprintf(l_pFile, "Outside object leaked : %zu bytes\n", l_block.m_uiSize) >= 0;
        }
    }
    return std::fclose(l_pFile) == 0 && l_bWritten;
}

bool MemoryManager::DumpLeaksDetailed(const String& p_fileName)
{
    InsideScope l_inside(*this);
    std::ofstream l_file;
    if (!p_fileName.empty())
    {
        l_file.open(p_fileName, std::ios::out | std::ios::trunc);
        if (!l_file)
        {
            return false;
        }
    }
    // Plain decimal numbers whatever locale the host has set.
    std::ostringstream l_text;
    l_text.imbue(std::locale::classic());
    const std::tm l_now = LocalNow();
    l_text << "Memoryleak.log : " << l_now.tm_mday << "/" << l_now.tm_mon + 1 << "/" << l_now.tm_year + 1900
           << " @ " << l_now.tm_hour << ":" << l_now.tm_min << ":" << l_now.tm_sec << "\n\n";
    l_text << "Total memory leaked : " << m_uiCurrentBytes << " bytes\n";
    l_text << "Maximum memory usage : " << m_uiMaximumBytes << " bytes\n";
    l_text << "Total memory allocated : " << m_ullTotalBytes << " bytes on " << m_uiNbObjects
           << " objects and " << m_uiNbArrays << " arrays\n\n";
    if (m_liveBlocks.empty())
    {
        l_text << "No memory leaked\n";
    }
    for (const auto& [l_pAddress, l_block] : m_liveBlocks)
    {
        l_text << (l_block.m_bIsArray ? "Array" : "Object") << " leaked : " << l_block.m_uiSize
               << " bytes, created in " << TextOrEmpty(l_block.m_szFunction) << "() , line "
               << l_block.m_iLine << " of file " << TextOrEmpty(l_block.m_szFile) << "\n";
    }
    // The tracker never takes a deletion for an invalid one: an address it does not know may be a block
    // from before it existed.
    l_text << "\nNo invalid pointers\n\n";
    if (m_failedAllocations.empty())
    {
        l_text << "No failed allocation\n";
    }
    for (const MemoryBlock& l_block : m_failedAllocations)
    {
        l_text << "Failed allocation of an " << (l_block.m_bIsArray ? "array" : "object") << " pointer @ "
               << TextOrEmpty(l_block.m_szFunction) << "() , line " << l_block.m_iLine << " of file "
               << TextOrEmpty(l_block.m_szFile) << "\n";
    }
    std::ostream& l_stream = p_fileName.empty() ? std::cerr : l_file;
    l_stream << l_text.str();
    l_stream.flush();
    if (!p_fileName.empty())
    {
        l_file.close();
    }
    return !l_stream.fail();
}
} // namespace Velmor::Utils
