// The test program carries the global allocation operators, as each deliverable does.
#include <VelmorUtils/AllocationOperators.inl>

#include <VelmorUtils/MemoryManager.h>

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Velmor::Path;
using Velmor::String;
using Velmor::Utils::MemoryManager;

namespace
{
// A block handed here escapes, so that the compiler keeps each new-expression and its delete.
void* volatile s_pEscaped = nullptr;

// Returns the pointer with its type unchanged, so a new-expression can be wrapped in place and its
// result still be deleted as a T.
template <typename T>
T* Escape(T* p_pBlock)
{
    s_pEscaped = p_pBlock;
    return p_pBlock;
}

struct Payload
{
    // The expected report lines count on these 40 bytes, for instance 140 as 40 + 100 and 64 as 24
    // + 40; another size means new figures in the host cases.
    char m_bytes[40];
};

// More than any heap gives, yet no overflow of the size computations.
constexpr std::size_t s_hugeSize = std::size_t(1) << 60;
struct Huge
{
    char m_bytes[s_hugeSize];
};
// An alignment of 64 is above what plain operator new promises, so the compiler calls the forms
// that take a std::align_val_t.
struct alignas(64) HugeAligned
{
    char m_bytes[s_hugeSize];
};
// Size and alignment are equal, so an array has no padding: HugeCount(64) gives 2^54 elements,
// which again make 2^60 bytes.
struct alignas(64) Chunk
{
    char m_bytes[64];
};

// Read at run time, so that the compiler sees no constant size to warn about.
std::size_t HugeCount(std::size_t p_elementSize)
{
    static volatile std::size_t s_size = s_hugeSize;
    return s_size / p_elementSize;
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers check
// the number of lines. A newline at the end of the file adds no empty last line.
std::vector<std::string> ReadLines(const std::string& p_path)
{
    std::vector<std::string> l_lines;
    std::ifstream l_stream(p_path);
    std::string l_line;
    while (std::getline(l_stream, l_line))
    {
        l_lines.push_back(l_line);
    }
    return l_lines;
}

// The figures of a report written by DumpLeaks, each read from its line as the report words it.
struct Report
{
    explicit Report(const std::string& p_path) : m_lines(ReadLines(p_path))
    {
        m_leaked = Figure(1, "Total memory leaked : (\\d+) bytes", 1);
        m_maximum = Figure(2, "Maximum memory usage : (\\d+) bytes", 1);
        m_total = Figure(3, "Total memory allocated : (\\d+) bytes on \\d+ objects and \\d+ arrays", 1);
        m_objects = Figure(3, "Total memory allocated : \\d+ bytes on (\\d+) objects and \\d+ arrays", 1);
        m_arrays = Figure(3, "Total memory allocated : \\d+ bytes on \\d+ objects and (\\d+) arrays", 1);
    }

    // The pattern must match the whole line. A missing or differently worded line records a test
    // failure and gives 0, so the remaining figures are still read; a fatal gtest assertion could
    // not be used in a function that returns a value.
    std::size_t Figure(std::size_t p_line, const char* p_pattern, std::size_t p_group) const
    {
        std::smatch l_match;
        if (p_line >= m_lines.size() || !std::regex_match(m_lines[p_line], l_match, std::regex(p_pattern)))
        {
            ADD_FAILURE() << "line " << p_line << " is not " << p_pattern;
            return 0;
        }
        return std::stoull(l_match[p_group].str());
    }

    // Compares whole lines as plain text, not as patterns, so parentheses and dots need no
    // escaping.
    std::size_t CountOf(const std::string& p_line) const
    {
        return std::count(m_lines.begin(), m_lines.end(), p_line);
    }

    std::vector<std::string> m_lines;
    std::size_t m_leaked = 0;
    std::size_t m_maximum = 0;
    std::size_t m_total = 0;
    std::size_t m_objects = 0;
    std::size_t m_arrays = 0;
};

// The short report uses this wording for arrays as well as objects; the detailed one tells them
// apart.
std::string OutsideLine(std::size_t p_size)
{
    return "Outside object leaked : " + std::to_string(p_size) + " bytes";
}
} // namespace

// The huge allocation of each form: with the tracker as a fresh process has it (off), then with it on,
// where every failure shows in the detailed report.
struct HugeForm
{
    const char* m_name;
    void (*m_allocate)();
    void* (*m_allocateNoThrow)();
    // Compared as a whole line, including the space at its end: blocks from the global operators
    // carry no file name, and their line is 0.
    const char* m_failureLine;
};

void PrintTo(const HugeForm& p_form, std::ostream* p_pStream)
{
    *p_pStream << p_form.m_name;
}

// TemporaryFolder already brings in the gtest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class HugeAllocation : public TemporaryFolder, public ::testing::WithParamInterface<HugeForm>
{
};

TEST_P(HugeAllocation, ThrowsThroughNewAndGivesNullThroughNothrow)
{
    const HugeForm& l_form = GetParam();
    EXPECT_THROW(l_form.m_allocate(), std::bad_alloc);
    EXPECT_EQ(l_form.m_allocateNoThrow(), nullptr);

    MemoryManager& l_tracker = MemoryManager::GetSingleton();
    // Failures recorded by earlier tests in the same process also show up in the report, so a
    // first report is kept as the base to compare with.
    ASSERT_TRUE(l_tracker.DumpLeaksDetailed(PathOf("before.log")));
    EXPECT_THROW(l_form.m_allocate(), std::bad_alloc);
    EXPECT_EQ(l_form.m_allocateNoThrow(), nullptr);
    ASSERT_TRUE(l_tracker.DumpLeaksDetailed(PathOf("after.log")));
    const std::vector<std::string> l_before = ReadLines(PathOf("before.log"));
    const std::vector<std::string> l_after = ReadLines(PathOf("after.log"));
    // Two more lines than before: one for the throwing form and one for the nothrow form.
    EXPECT_EQ(std::count(l_after.begin(), l_after.end(), l_form.m_failureLine),
              std::count(l_before.begin(), l_before.end(), l_form.m_failureLine) + 2);
}

// The nothrow lambdas state void* as their return type because Escape gives a different pointer
// type for each form, and a lambda converts to the function pointer field just when the signatures
// agree.
INSTANTIATE_TEST_SUITE_P(
    AllocationOperators, HugeAllocation,
    ::testing::Values(HugeForm{"Object", [] { Escape(new Huge); },
                               []() -> void* { return Escape(new (std::nothrow) Huge); },
                               "Failed allocation of an object pointer @ () , line 0 of file "},
                      HugeForm{"Array", [] { Escape(new char[HugeCount(1)]); },
                               []() -> void* { return Escape(new (std::nothrow) char[HugeCount(1)]); },
                               "Failed allocation of an array pointer @ () , line 0 of file "},
                      HugeForm{"AlignedObject", [] { Escape(new HugeAligned); },
                               []() -> void* { return Escape(new (std::nothrow) HugeAligned); },
                               "Failed allocation of an object pointer @ () , line 0 of file "},
                      HugeForm{"AlignedArray", [] { Escape(new Chunk[HugeCount(sizeof(Chunk))]); },
                               []() -> void*
                               { return Escape(new (std::nothrow) Chunk[HugeCount(sizeof(Chunk))]); },
                               "Failed allocation of an array pointer @ () , line 0 of file "}),
    [](const ::testing::TestParamInfo<HugeForm>& p_info) { return std::string(p_info.param.m_name); });

namespace
{
int s_handlerCalls = 0;

// operator new calls the installed handler after every failed attempt and gives up once none is
// installed. Removing itself on the third call is what ends that loop.
void GiveUpOnThirdCall()
{
    if (++s_handlerCalls == 3)
    {
        std::set_new_handler(nullptr);
    }
}
} // namespace

TEST(AllocationOperators, NewHandlerRunsUntilItGivesUp)
{
    s_handlerCalls = 0;
    std::set_new_handler(&GiveUpOnThirdCall);
    EXPECT_THROW(Escape(new char[HugeCount(1)]), std::bad_alloc);
    EXPECT_EQ(s_handlerCalls, 3);

    // Both the counter and the handler have to be set again. With the counter left at 3, the next
    // call would make it 4, the test for 3 would not be met, and the allocation would keep
    // retrying.
    s_handlerCalls = 0;
    std::set_new_handler(&GiveUpOnThirdCall);
    // The nothrow form runs the same handler loop, but ends in null where the other throws.
    EXPECT_EQ(Escape(new (std::nothrow) Huge), nullptr);
    EXPECT_EQ(s_handlerCalls, 3);
}

TEST(AllocationOperators, StayInsideTheirDeliverable)
{
    // The operator new that the rest of the process calls is the C++ runtime's, not this program's.
    void* l_pProcessNew = dlsym(RTLD_DEFAULT, "_Znwm");
    ASSERT_NE(l_pProcessNew, nullptr);
    // dladdr finds the loaded file that holds the address. If this program exported its own
    // operator, dlsym would meet it first and the name would be the program's. The search for
    // "libstdc++" accepts any folder and version suffix.
    Dl_info l_info{};
    ASSERT_NE(dladdr(l_pProcessNew, &l_info), 0);
    ASSERT_NE(l_info.dli_fname, nullptr);
    EXPECT_NE(std::string(l_info.dli_fname).find("libstdc++"), std::string::npos) << l_info.dli_fname;
}

TEST(AllocationOperators, AlignedFormsGiveBlocksOnTheirAlignment)
{
    // The 100 bytes are padded to 4096, so Page[3] takes 12288 bytes and its elements all start on
    // a page boundary.
    struct alignas(4096) Page
    {
        char m_bytes[100];
    };
    const auto l_offset = [](const void* p_pBlock)
    { return reinterpret_cast<std::uintptr_t>(p_pBlock) % 4096; };
    Page* l_pObject = Escape(new Page);
    Page* l_pArray = Escape(new Page[3]);
    Page* l_pNoThrowObject = Escape(new (std::nothrow) Page);
    Page* l_pNoThrowArray = Escape(new (std::nothrow) Page[3]);
    EXPECT_EQ(l_offset(l_pObject), 0u);
    EXPECT_EQ(l_offset(l_pArray), 0u);
    EXPECT_EQ(l_offset(l_pNoThrowObject), 0u);
    EXPECT_EQ(l_offset(l_pNoThrowArray), 0u);
    delete l_pObject;
    delete[] l_pArray;
    delete l_pNoThrowObject;
    delete[] l_pNoThrowArray;
}

// A tracker switched on in this process, and reports of it written to folders of their own: the figures of
// one report against those of the next show what happened between them.
class MemoryTracker : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        // Must come first: the folders below are created inside the temporary folder that the base
        // class prepares.
        TemporaryFolder::SetUp();
        for (const char* l_name : {"first", "second", "third"})
        {
            std::filesystem::create_directory(PathOf(l_name));
            m_snapshotFolders.emplace_back(PathOf(l_name));
        }
        // Called for its effect: the first call creates the tracker, and from then on allocations
        // are recorded.
        MemoryManager::GetSingleton();
    }

    // Allocates nothing the tracker records: the folder names are made beforehand.
    bool Snapshot(std::size_t p_index)
    {
        // The short report has a fixed file name, so a folder for each snapshot keeps one from
        // overwriting another.
        MemoryManager::GetSingleton().SetReportFolder(m_snapshotFolders[p_index]);
        return MemoryManager::GetSingleton().DumpLeaks();
    }

    // Reading a report allocates strings and vectors of its own. Call this after the last snapshot
    // of a test, or those blocks would appear in the next one.
    Report SnapshotReport(std::size_t p_index) const
    {
        return Report(m_snapshotFolders[p_index] + "/memoryleaks.log");
    }

    std::vector<Path> m_snapshotFolders;
};

// The reports are expected to show this number exactly as requested, with nothing added for
// alignment or bookkeeping.
constexpr std::size_t s_blockSize = 4136;
const std::align_val_t s_alignment{64};

struct TrackedForm
{
    const char* m_name;
    void* (*m_allocate)();
    // Has to be the deallocation form that goes with m_allocate, with the same size and alignment
    // where it takes them.
    void (*m_release)(void*);
    std::size_t m_size;
    // Chooses which of the two counters must rise by one; the other must stay as it was.
    bool m_bIsArray;
};

void PrintTo(const TrackedForm& p_form, std::ostream* p_pStream)
{
    *p_pStream << p_form.m_name;
}

class TrackedForms : public MemoryTracker, public ::testing::WithParamInterface<TrackedForm>
{
};

TEST_P(TrackedForms, AllocationIsRecordedAndItsDeletionRemovesIt)
{
    const TrackedForm& l_form = GetParam();
    bool l_bWritten = Snapshot(0);
    void* l_pBlock = l_form.m_allocate();
    // Snapshot stands left of && so that it runs even when an earlier one failed. The results are
    // gathered in a flag and asserted after the last snapshot, which keeps the assertion's own
    // work out of the figures.
    l_bWritten = Snapshot(1) && l_bWritten;
    l_form.m_release(l_pBlock);
    l_bWritten = Snapshot(2) && l_bWritten;
    ASSERT_TRUE(l_bWritten);

    const Report l_before = SnapshotReport(0);
    const Report l_live = SnapshotReport(1);
    const Report l_after = SnapshotReport(2);
    // Differences are compared, not absolute values, because blocks of earlier tests and of gtest
    // itself may still be in the report.
    EXPECT_EQ(l_live.m_objects, l_before.m_objects + (l_form.m_bIsArray ? 0 : 1));
    EXPECT_EQ(l_live.m_arrays, l_before.m_arrays + (l_form.m_bIsArray ? 1 : 0));
    EXPECT_EQ(l_live.m_total, l_before.m_total + l_form.m_size);
    EXPECT_EQ(l_live.m_leaked, l_before.m_leaked + l_form.m_size);
    EXPECT_EQ(l_live.CountOf(OutsideLine(l_form.m_size)), l_before.CountOf(OutsideLine(l_form.m_size)) + 1);

    // Deletion brings the leaked bytes and the block's own line back to their first state.
    EXPECT_EQ(l_after.m_leaked, l_before.m_leaked);
    EXPECT_EQ(l_after.CountOf(OutsideLine(l_form.m_size)), l_before.CountOf(OutsideLine(l_form.m_size)));
    // Totals and counts are running sums that a deletion does not lower, so they are compared with
    // the middle report and not with the first.
    EXPECT_EQ(l_after.m_total, l_live.m_total);
    EXPECT_EQ(l_after.m_objects, l_live.m_objects);
    EXPECT_EQ(l_after.m_arrays, l_live.m_arrays);
}

// The first two rows use new-expressions, the others call the operators directly to reach forms
// the compiler would seldom pick. An array of char needs no hidden element count, so its request
// is exactly 4136 bytes.
INSTANTIATE_TEST_SUITE_P(
    MemoryTracker, TrackedForms,
    ::testing::Values(
        TrackedForm{"NewExpression", []() -> void* { return Escape(new Payload); },
                    [](void* p_pBlock) { delete static_cast<Payload*>(p_pBlock); }, sizeof(Payload), false},
        TrackedForm{"NewArrayExpression", []() -> void* { return Escape(new char[s_blockSize]); },
                    [](void* p_pBlock) { delete[] static_cast<char*>(p_pBlock); }, s_blockSize, true},
        TrackedForm{"NewThenDelete", [] { return ::operator new(s_blockSize); },
                    [](void* p_pBlock) { ::operator delete(p_pBlock); }, s_blockSize, false},
        TrackedForm{"NewThenSizedDelete", [] { return ::operator new(s_blockSize); },
                    [](void* p_pBlock) { ::operator delete(p_pBlock, s_blockSize); }, s_blockSize, false},
        TrackedForm{"NothrowNewThenNothrowDelete", [] { return ::operator new(s_blockSize, std::nothrow); },
                    [](void* p_pBlock) { ::operator delete(p_pBlock, std::nothrow); }, s_blockSize, false},
        TrackedForm{"AlignedNewThenAlignedDelete", [] { return ::operator new(s_blockSize, s_alignment); },
                    [](void* p_pBlock) { ::operator delete(p_pBlock, s_alignment); }, s_blockSize, false},
        TrackedForm{"AlignedNewThenSizedAlignedDelete",
                    [] { return ::operator new(s_blockSize, s_alignment); },
                    [](void* p_pBlock) { ::operator delete(p_pBlock, s_blockSize, s_alignment); },
                    s_blockSize, false},
        TrackedForm{"AlignedNothrowNewThenAlignedNothrowDelete",
                    [] { return ::operator new(s_blockSize, s_alignment, std::nothrow); },
                    [](void* p_pBlock) { ::operator delete(p_pBlock, s_alignment, std::nothrow); },
                    s_blockSize, false},
        TrackedForm{"ArrayNewThenArrayDelete", [] { return ::operator new[](s_blockSize); },
                    [](void* p_pBlock) { ::operator delete[](p_pBlock); }, s_blockSize, true},
        TrackedForm{"ArrayNewThenSizedArrayDelete", [] { return ::operator new[](s_blockSize); },
                    [](void* p_pBlock) { ::operator delete[](p_pBlock, s_blockSize); }, s_blockSize, true},
        TrackedForm{"NothrowArrayNewThenNothrowArrayDelete",
                    [] { return ::operator new[](s_blockSize, std::nothrow); },
                    [](void* p_pBlock) { ::operator delete[](p_pBlock, std::nothrow); }, s_blockSize, true},
        TrackedForm{"AlignedArrayNewThenAlignedArrayDelete",
                    [] { return ::operator new[](s_blockSize, s_alignment); },
                    [](void* p_pBlock) { ::operator delete[](p_pBlock, s_alignment); }, s_blockSize, true},
        TrackedForm{"AlignedArrayNewThenSizedAlignedArrayDelete",
                    [] { return ::operator new[](s_blockSize, s_alignment); },
                    [](void* p_pBlock) { ::operator delete[](p_pBlock, s_blockSize, s_alignment); },
                    s_blockSize, true},
        TrackedForm{"AlignedNothrowArrayNewThenAlignedNothrowArrayDelete",
                    [] { return ::operator new[](s_blockSize, s_alignment, std::nothrow); },
                    [](void* p_pBlock) { ::operator delete[](p_pBlock, s_alignment, std::nothrow); },
                    s_blockSize, true}),
    [](const ::testing::TestParamInfo<TrackedForm>& p_info) { return std::string(p_info.param.m_name); });

TEST_F(MemoryTracker, MaximumIsTheHighestCurrentUsageNotTheTotal)
{
    // 16 MiB, or 16777216 bytes. Starting from B live bytes, the usage goes to B + 16777216, back
    // to B and then to B + 10, so the maximum is the middle figure while the total grows by
    // 16777226.
    constexpr std::size_t l_big = std::size_t(16) << 20;
    bool l_bWritten = Snapshot(0);
    delete[] Escape(new char[l_big]);
    // Allocated after the big block is gone, so its 10 bytes do not add to the peak.
    char* l_pSmall = Escape(new char[10]);
    l_bWritten = Snapshot(1) && l_bWritten;
    delete[] l_pSmall;
    ASSERT_TRUE(l_bWritten);

    const Report l_before = SnapshotReport(0);
    const Report l_after = SnapshotReport(1);
    // The test needs a peak that the big block really raises. If earlier work in this process had
    // already gone higher, the maximum would not move and the next check would say nothing.
    ASSERT_LT(l_before.m_maximum, l_before.m_leaked + l_big);
    EXPECT_EQ(l_after.m_maximum, l_before.m_leaked + l_big);
    EXPECT_EQ(l_after.m_leaked, l_before.m_leaked + 10);
    EXPECT_EQ(l_after.m_total, l_before.m_total + l_big + 10);
}

TEST_F(MemoryTracker, AddressItNeverSawIsNeitherFreedNorCounted)
{
    // Comes straight from malloc, past the operators, so the tracker has no record of this
    // address.
    void* l_pForeign = std::malloc(48);
    bool l_bWritten = Snapshot(0);
    ::operator delete(l_pForeign);
    l_bWritten = Snapshot(1) && l_bWritten;
    // Had the operator freed the block, this second free would abort the program.
    std::free(l_pForeign);
    ASSERT_TRUE(l_bWritten);

    std::vector<std::string> l_before = SnapshotReport(0).m_lines;
    std::vector<std::string> l_after = SnapshotReport(1).m_lines;
    // Erasing the first element of an empty vector is undefined, so both reports must have lines
    // before the date is dropped.
    ASSERT_FALSE(l_before.empty());
    ASSERT_FALSE(l_after.empty());
    // All but the time of the report.
    l_before.erase(l_before.begin());
    l_after.erase(l_after.begin());
    EXPECT_EQ(l_after, l_before);
}

TEST_F(MemoryTracker, ReportsThatCannotBeOpenedWriteNothing)
{
    // The short report takes a folder and the detailed one a file name; both are tried below a
    // folder that does not exist, and neither may create it.
    const Path l_missingFolder(PathOf("missing"));
    const String l_detailedInMissingFolder(PathOf("missing/detailed.log"));
    MemoryManager& l_tracker = MemoryManager::GetSingleton();
    l_tracker.SetReportFolder(l_missingFolder);
    EXPECT_FALSE(l_tracker.DumpLeaks());
    EXPECT_FALSE(l_tracker.DumpLeaksDetailed(l_detailedInMissingFolder));
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

namespace
{
// What a host does in a process of its own, from the tracker's creation to the process's end; the reports
// then hold nothing but what it did.
void NothingLeaked()
{
    MemoryManager::GetSingleton();
    // Both blocks are live together before the first delete: 40 + 100 gives the maximum of 140,
    // and the total is the same 140.
    Payload* l_pObject = Escape(new Payload);
    char* l_pArray = Escape(new char[100]);
    delete l_pObject;
    delete[] l_pArray;
}

void BlockLeftLive()
{
    MemoryManager::GetSingleton();
    // Stays live until the process ends. The Payload that follows lifts the usage to 24 + 40 = 64,
    // then goes, which leaves 24 leaked.
    Escape(new char[24]);
    delete Escape(new Payload);
}

void BlockFromBeforeTheTracker()
{
    Payload* l_pEarly = Escape(new Payload);
    // Keeps the address for the free below; being volatile, it is read back from memory there,
    // apart from the deleted pointer.
    void* volatile l_pAddress = l_pEarly;
    MemoryManager::GetSingleton();
    // The tracker is on by now but did not see this block being made, so every figure in the
    // report stays 0.
    delete l_pEarly;
    // Had the tracker freed the block, this second free would abort the process.
    std::free(l_pAddress);
}

void TwoThreadsAtOnce()
{
    std::atomic<bool> l_bStart{false};
    const auto l_work = [&l_bStart]
    {
        // Holds both threads back until the tracker exists. Blocks made earlier would go
        // unrecorded, and the counts would fall short of 40000.
        while (!l_bStart)
        {
        }
        // Two threads with 20000 rounds give 40000 objects of 40 bytes and 40000 arrays of 16,
        // together 2240000 bytes. A lost update between the threads would show as a smaller sum.
        for (int l_i = 0; l_i < 20000; ++l_i)
        {
            delete Escape(new Payload);
            delete[] Escape(new char[16]);
        }
    };
    // The threads' own start-up allocations come before the tracker.
    std::thread l_first(l_work);
    std::thread l_second(l_work);
    MemoryManager::GetSingleton();
    l_bStart = true;
    l_first.join();
    l_second.join();
}

void DetailedNothingLeaked()
{
    // Built before the tracker is created, so that whatever it allocates stays out of the report.
    const String l_name("detailed.log");
    MemoryManager& l_tracker = MemoryManager::GetSingleton();
    delete Escape(new Payload);
    if (!l_tracker.DumpLeaksDetailed(l_name))
    {
        // Ends the process at once, without exit handling; the status 3 makes RunHost fail in the
        // parent.
        std::_Exit(3);
    }
}

void DetailedLeakAndFailure()
{
    const String l_name("detailed.log");
    MemoryManager& l_tracker = MemoryManager::GetSingleton();
    Escape(new char[24]);
    // The failing request has to come before the dump to appear in it, and the order of || ensures
    // that. It must give null, and it adds nothing to the totals: the report shows 24 bytes on one
    // array.
    if (Escape(new (std::nothrow) char[HugeCount(1)]) || !l_tracker.DumpLeaksDetailed(l_name))
    {
        std::_Exit(3);
    }
}

void DetailedOnStandardError()
{
    const String l_noName;
    MemoryManager& l_tracker = MemoryManager::GetSingleton();
    Escape(new Payload);
    // With a name that holds nothing the detailed report goes to standard error, which RunHost has
    // sent to "stderr.log".
    if (!l_tracker.DumpLeaksDetailed(l_noName))
    {
        std::_Exit(3);
    }
}

void ReportInTheChosenFolder()
{
    // A relative name works because RunHost has made the temporary folder the working folder.
    std::filesystem::create_directory("chosen");
    const Path l_folder("chosen");
    MemoryManager::GetSingleton().SetReportFolder(l_folder);
    Escape(new char[8]);
}

// The short report pads day, month and time to two digits; the detailed one, matched by the next
// pattern, may write a single digit.
const char* const s_dateLine = "Memoryleak\\.log : \\d{2}/\\d{2}/\\d{4} @ \\d{2}:\\d{2}:\\d{2}";
const char* const s_detailedDateLine =
    "Memoryleak\\.log : \\d{1,2}/\\d{1,2}/\\d{4} @ \\d{1,2}:\\d{1,2}:\\d{1,2}";

std::tm Today()
{
    const std::time_t l_now = std::time(nullptr);
    std::tm l_local{};
    localtime_r(&l_now, &l_local);
    return l_local;
}

// Works for both date formats, since %d reads "05" and "5" alike. In std::tm months start at 0 and
// years at 1900, so month 3 matches tm_mon 2 and year 2000 matches tm_year 100. The order in the
// line is day, month, year.
bool IsDateOf(const std::string& p_line, const std::tm& p_day)
{
    int l_day = 0;
    int l_month = 0;
    int l_year = 0;
    return std::sscanf(p_line.c_str(), "Memoryleak.log : %d/%d/%d @", &l_day, &l_month, &l_year) == 3 &&
           l_day == p_day.tm_mday && l_month == p_day.tm_mon + 1 && l_year == p_day.tm_year + 1900;
}
} // namespace

// A host process forked from the test program, in the temporary folder as its working folder, with its
// standard error stream in "stderr.log".
class HostProcess : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        // fork copies the tracker with all it has recorded. With a tracker already on, the host's
        // report would mix in the allocations of earlier tests, and exact figures such as 140
        // bytes could not hold.
        if (MemoryManager::IsEnabled())
        {
            GTEST_SKIP()
                << "the host needs a process whose tracker is off: run each case alone, as ctest does";
        }
    }

    // Runs the function in a child process and waits for it. A fatal assertion here leaves this
    // method alone, not the calling test, which goes on to look at the report files.
    void RunHost(void (*p_host)())
    {
        // Output still buffered at the fork would exist in both processes and be written twice, as
        // the child flushes its copy on exit.
        std::fflush(nullptr);
        const pid_t l_pid = fork();
        ASSERT_NE(l_pid, -1);
        if (l_pid == 0)
        {
            const int l_stderr = open(PathOf("stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The child does not use gtest assertions, since their results would be lost with it;
            // it reports a failed set-up through status 2.
            if (chdir(m_folder.c_str()) != 0 || l_stderr < 0 || dup2(l_stderr, STDERR_FILENO) < 0)
            {
                std::_Exit(2);
            }
            p_host();
            // A normal exit is needed here: the hosts that expect "memoryleaks.log" do not write
            // it themselves, it appears as the process ends. std::_Exit would skip that.
            std::exit(0);
        }
        int l_status = 0;
        ASSERT_EQ(waitpid(l_pid, &l_status, 0), l_pid);
        // A child ended by a signal, such as the abort after a double free, does not count as
        // exited and fails here, as does any status other than 0.
        ASSERT_TRUE(WIFEXITED(l_status) && WEXITSTATUS(l_status) == 0) << "host status " << l_status;
    }
};

struct HostCase
{
    const char* m_name;
    void (*m_host)();
    // Relative to the temporary folder, where the host ran.
    const char* m_report;
    // One pattern for each line of the report, in order; an empty pattern stands for a blank line.
    std::vector<const char*> m_lines;
};

void PrintTo(const HostCase& p_case, std::ostream* p_pStream)
{
    *p_pStream << p_case.m_name;
}

class HostReports : public HostProcess, public ::testing::WithParamInterface<HostCase>
{
};

TEST_P(HostReports, ReportHoldsWhatTheHostDid)
{
    const HostCase& l_case = GetParam();
    // The day is taken before and after the run, so a host that writes its report around midnight
    // still matches one of the two.
    const std::tm l_dayBefore = Today();
    RunHost(l_case.m_host);
    const std::tm l_dayAfter = Today();

    const std::vector<std::string> l_lines = ReadLines(PathOf(l_case.m_report));
    ASSERT_EQ(l_lines.size(), l_case.m_lines.size()) << ReadBytes(PathOf(l_case.m_report));
    for (std::size_t l_i = 0; l_i < l_lines.size(); ++l_i)
    {
        EXPECT_TRUE(std::regex_match(l_lines[l_i], std::regex(l_case.m_lines[l_i])))
            << "line " << l_i << ": \"" << l_lines[l_i] << "\" is not " << l_case.m_lines[l_i];
    }
    EXPECT_TRUE(IsDateOf(l_lines[0], l_dayBefore) || IsDateOf(l_lines[0], l_dayAfter)) << l_lines[0];
}

// The lines are regular expressions, hence the escaped parentheses in the detailed ones. For two
// threads the maximum is left open: it depends on how their blocks overlap, while the totals do
// not.
INSTANTIATE_TEST_SUITE_P(
    MemoryTracker, HostReports,
    ::testing::Values(
        HostCase{"NothingLeaked",
                 &NothingLeaked,
                 "memoryleaks.log",
                 {s_dateLine, "Total memory leaked : 0 bytes", "Maximum memory usage : 140 bytes",
                  "Total memory allocated : 140 bytes on 1 objects and 1 arrays", "No memory leaks"}},
        HostCase{"BlockLeftLive",
                 &BlockLeftLive,
                 "memoryleaks.log",
                 {s_dateLine, "Total memory leaked : 24 bytes", "Maximum memory usage : 64 bytes",
                  "Total memory allocated : 64 bytes on 1 objects and 1 arrays",
                  "Outside object leaked : 24 bytes"}},
        HostCase{"BlockFromBeforeTheTracker",
                 &BlockFromBeforeTheTracker,
                 "memoryleaks.log",
                 {s_dateLine, "Total memory leaked : 0 bytes", "Maximum memory usage : 0 bytes",
                  "Total memory allocated : 0 bytes on 0 objects and 0 arrays", "No memory leaks"}},
        HostCase{"TwoThreadsAtOnce",
                 &TwoThreadsAtOnce,
                 "memoryleaks.log",
                 {s_dateLine, "Total memory leaked : 0 bytes", "Maximum memory usage : \\d+ bytes",
                  "Total memory allocated : 2240000 bytes on 40000 objects and 40000 arrays",
                  "No memory leaks"}},
        HostCase{"DetailedNothingLeaked",
                 &DetailedNothingLeaked,
                 "detailed.log",
                 {s_detailedDateLine, "", "Total memory leaked : 0 bytes", "Maximum memory usage : 40 bytes",
                  "Total memory allocated : 40 bytes on 1 objects and 0 arrays", "", "No memory leaked", "",
                  "No invalid pointers", "", "No failed allocation"}},
        HostCase{"DetailedLeakAndFailure",
                 &DetailedLeakAndFailure,
                 "detailed.log",
                 {s_detailedDateLine, "", "Total memory leaked : 24 bytes", "Maximum memory usage : 24 bytes",
                  "Total memory allocated : 24 bytes on 0 objects and 1 arrays", "",
                  "Array leaked : 24 bytes, created in \\(\\) , line 0 of file ", "", "No invalid pointers",
                  "", "Failed allocation of an array pointer @ \\(\\) , line 0 of file "}},
        HostCase{"DetailedOnStandardError",
                 &DetailedOnStandardError,
                 "stderr.log",
                 {s_detailedDateLine, "", "Total memory leaked : 40 bytes", "Maximum memory usage : 40 bytes",
                  "Total memory allocated : 40 bytes on 1 objects and 0 arrays", "",
                  "Object leaked : 40 bytes, created in \\(\\) , line 0 of file ", "", "No invalid pointers",
                  "", "No failed allocation"}}),
    [](const ::testing::TestParamInfo<HostCase>& p_info) { return std::string(p_info.param.m_name); });

TEST_F(HostProcess, ReportGoesToTheFolderTheHostChose)
{
    RunHost(&ReportInTheChosenFolder);
    // The chosen folder holds the one leaked block of 8 bytes.
    EXPECT_EQ(Report(PathOf("chosen/memoryleaks.log")).CountOf(OutsideLine(8)), 1u);
    // The working folder is where the other hosts find their report, so nothing may be left there
    // once a folder is chosen.
    EXPECT_FALSE(std::filesystem::exists(PathOf("memoryleaks.log")));
}
