#pragma once

#include <VelmorUtils/MemoryBlock.h>
#include <VelmorUtils/NonCopyable.h>
#include <VelmorUtils/Path.h>
#include <VelmorUtils/RecursiveMutex.h>
#include <VelmorUtils/String.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Velmor::Utils
{
// The leak tracker of one deliverable. Nothing creates it but a host's call of GetSingleton; from then on
// the deliverable's global allocation operators (VelmorUtils/AllocationOperators.inl) record every live
// block, and its destruction at exit writes "memoryleaks.log". Until then the operators are malloc and free.
class MemoryManager : public Theory::noncopyable
{
public:
    static MemoryManager& GetSingleton();
    // True from the end of the tracker's construction to the start of its destruction.
    static bool IsEnabled();

    // What the global operators do. Allocate throws std::bad_alloc when the heap cannot satisfy the request
    // and no new handler frees enough; TryAllocate then returns null. An alignment up to the heap's own
    // (that of malloc) asks for nothing more.
    static void* Allocate(std::size_t p_size, std::size_t p_alignment, bool p_bIsArray);
    static void* TryAllocate(std::size_t p_size, std::size_t p_alignment, bool p_bIsArray) noexcept;
    static void Deallocate(void* p_pAddress, bool p_bIsArray) noexcept;

    // Each holds the tracker's lock and its inside flag for its whole run, so that the allocations of the
    // tracker's own containers are not recorded.
    void AddAllocation(std::size_t p_size, void* p_pAddress, bool p_bIsArray);
    // False when the address is not a live block; the array flag is not compared.
    bool RemoveAllocation(void* p_pAddress, bool p_bIsArray);
    void FailedAlloc(std::size_t p_size, bool p_bIsArray);

    // The inside flag: while it is raised, the operators record nothing.
    void Lock() { m_bInside = true; }
    void Unlock() { m_bInside = false; }
    bool IsLocked() const { return m_bInside; }

    // The folder of "memoryleaks.log": the working folder until the host names another.
    void SetReportFolder(const Path& p_folder);
    // The report of the destruction, written now; false when it did not reach the file.
    bool DumpLeaks();
    // The longer report, to the named file, or to the standard error stream when the name is empty; false
    // when it was not written whole.
    bool DumpLeaksDetailed(const String& p_fileName);

private:
    class InsideScope;

    MemoryManager();
    ~MemoryManager();

    // One try of the heap, recorded when the tracker is on; null when it failed.
    static void* _allocateOnce(std::size_t p_size, std::size_t p_alignment, bool p_bIsArray) noexcept;
    String _reportPath() const;

    static std::atomic<int32_t> sm_iEnabled;

    MultiThreading::RecursiveMutex m_mutex;
    std::map<void*, MemoryBlock> m_liveBlocks;
    std::vector<MemoryBlock> m_failedAllocations;
    bool m_bInside = false;
    std::size_t m_uiCurrentBytes = 0;
    std::size_t m_uiMaximumBytes = 0;
    uint32_t m_uiNbObjects = 0;
    uint32_t m_uiNbArrays = 0;
    uint64_t m_ullTotalBytes = 0;
    Path m_reportFolder;
};
} // namespace Velmor::Utils
