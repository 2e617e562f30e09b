/*
 * Checks the registers that BufferManager keeps for each element type: the list of buffers, the
 * map from identifier to buffer, the map from buffer to identifier, and the queue of buffers to
 * delete. A buffer enters through AddBuffer, may get an identifier through AssignBuffer, and
 * leaves through DeleteBuffer or Cleanup, which queue it until Update drops the queued reference.
 * The registers are static and shared by the tests, so the main fixture empties them around each
 * one. Observed buffers record their own creation and destruction, which shows when the last
 * reference has gone.
 */
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <VelmorUtils/Exception.h>

#include <RecordingEngine.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::Exception;
using Velmor::Utils::ToString;
using Velmor3D::Buffer3D;
using Velmor3D::BufferManager;

namespace
{
// Addresses of the observed buffers that exist now. They are only compared, never followed, so a
// test may ask about a buffer already destroyed. Memory can be reused, so ask before creating
// further buffers, or a new one at the same address could answer for the old one.
std::set<const void*> g_alive;

bool IsAlive(const void* p_pBuffer)
{
    return g_alive.count(p_pBuffer) == 1;
}

// Gives Activate and Deactivate empty bodies, so that the typed tests at the end can create a
// buffer for any element type. The float tests derive theirs from VertexBuffer instead.
template <typename T>
class ElementBuffer : public Buffer3D<T>
{
public:
    void Activate() override {}
    void Deactivate() override {}
};

// A buffer whose life is seen, and whose assigned flag the test sets as a plug-in would.
template <class Base>
class ObservedBuffer : public Base
{
public:
    ObservedBuffer() { g_alive.insert(this); }
    ~ObservedBuffer() override { g_alive.erase(this); }

    // The this-> is required: m_bAssigned belongs to a base that depends on the template
    // parameter, and an unqualified name would not be looked up there.
    void SetAssigned(bool p_assigned) { this->m_bAssigned = p_assigned; }
};

using TestBuffer = ObservedBuffer<Velmor3D::VertexBuffer>;
using FloatBuffers = BufferManager::TBuffers<float>;
using BufferPtr = FloatBuffers::BufferPtr;
using IdentifierMap = std::map<unsigned int, Buffer3D<float>*>;
using BufferMap = std::map<Buffer3D<float>*, unsigned int>;

// Gives read access to the live float register, so each call shows the state at that moment.
// Changes go through the static functions of BufferManager.
const FloatBuffers& Floats()
{
    return BufferManager::GetBuffers<float>();
}

// Every test starts and ends with empty registers.
class BufferManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // The order matters. Cleanup moves the listed buffers to the queue and Update then empties it;
    // the other way round, the buffers just queued would stay there and leak into the next test.
    static void Reset()
    {
        BufferManager::Cleanup();
        BufferManager::Update();
    }

    // The test keeps a reference of its own.
    static BufferPtr Register(TestBuffer* p_pBuffer)
    {
        BufferPtr l_pBuffer(p_pBuffer);
        // EXPECT_TRUE and not ASSERT_TRUE, because the fatal assertions of GoogleTest can be used
        // only in functions that return void.
        EXPECT_TRUE(BufferManager::AddBuffer<float>(l_pBuffer));
        return l_pBuffer;
    }
};

// One row of the deletion table: the steps taken before DeleteBuffer, then what each register
// should hold after it. m_bListedAfter also tells whether the buffer outlives the final Update.
struct DeleteCase
{
    const char* m_name;
    bool m_bRegister;
    // 0 for none.
    unsigned int m_uiAssign;
    // Written straight to the buffer after any AssignBuffer call, so a row can pair an identifier
    // with a cleared flag.
    bool m_bAssignedFlag;
    // Needs a nonzero m_uiAssign, since unassigning identifier 0 raises an assertion.
    bool m_bUnassignFirst;
    bool m_bListedAfter;
    bool m_bIdentifierAfter;
    bool m_bMappedAfter;
    bool m_bQueuedAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeleteCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DeleteCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class BufferManagerDelete : public BufferManagerTest, public ::testing::WithParamInterface<DeleteCase>
{
};
} // namespace

TEST_P(BufferManagerDelete, LeavesTheRegistersAsExpected)
{
    const DeleteCase& l_case = GetParam();
    // The raw pointer serves as map key and as address for IsAlive after the owning pointer is
    // reset; it owns nothing.
    auto* l_pRaw = new TestBuffer;
    BufferPtr l_pBuffer(l_pRaw);
    if (l_case.m_bRegister)
    {
        ASSERT_TRUE(BufferManager::AddBuffer<float>(l_pBuffer));
    }
    if (l_case.m_uiAssign != 0)
    {
        ASSERT_TRUE(BufferManager::AssignBuffer<float>(l_case.m_uiAssign, l_pRaw));
    }
    // Set after AssignBuffer, so the value from the table stands whatever the assignment did to
    // the flag.
    l_pRaw->SetAssigned(l_case.m_bAssignedFlag);
    if (l_case.m_bUnassignFirst)
    {
        ASSERT_TRUE(BufferManager::UnassignBuffer<float>(l_case.m_uiAssign, l_pRaw));
    }

    // False is expected for each row, whether the buffer is queued or left alone, so the result
    // does not tell what happened. The registers checked below do.
    EXPECT_FALSE(BufferManager::DeleteBuffer<float>(l_pBuffer));

    EXPECT_EQ(Floats().GetBuffers(),
              l_case.m_bListedAfter ? std::vector<BufferPtr>{l_pBuffer} : std::vector<BufferPtr>{});
    // 7 is the one nonzero identifier used in the table, so it can be looked up directly.
    EXPECT_EQ(Floats().GetIdentifiers().count(7), l_case.m_bIdentifierAfter ? 1u : 0u);
    EXPECT_EQ(Floats().GetBufferIdentifiers().count(l_pRaw), l_case.m_bMappedAfter ? 1u : 0u);
    EXPECT_EQ(Floats().GetToDelete(),
              l_case.m_bQueuedAfter ? std::vector<BufferPtr>{l_pBuffer} : std::vector<BufferPtr>{});

    // The test gives up its own reference first. If the buffer was queued, Update then releases
    // the last one; if it is still listed, the list keeps it alive; if it was never registered, it
    // is destroyed right here.
    l_pBuffer.reset();
    BufferManager::Update();
    EXPECT_EQ(IsAlive(l_pRaw), l_case.m_bListedAfter) << "only the buffer list still holds a reference";
}

// The rows show what DeleteBuffer goes by. With the flag set, both map entries go; with it
// cleared, identifier 7 goes but the buffer keeps its entry in the buffer map. In the fourth row
// UnassignBuffer has already removed that entry, so the buffer stays listed under 7 and is not
// queued. An unregistered buffer changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferManagerDelete,
    ::testing::Values(
        DeleteCase{"RegisteredAndAssigned", true, 7, true, false, false, false, false, true},
        DeleteCase{"IdentifierKnownButNotFlaggedAssigned", true, 7, false, false, false, false, true, true},
        DeleteCase{"RegisteredWithoutIdentifier", true, 0, false, false, false, false, true, true},
        DeleteCase{"ListedButNotInTheBufferMap", true, 7, true, true, true, true, false, false},
        DeleteCase{"NeverRegistered", false, 0, false, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<DeleteCase>& p_info) { return std::string(p_info.param.m_name); });

TEST_F(BufferManagerTest, UnassignBufferRemovesOnlyTheBufferMapEntryOfAnAssignedIdentifier)
{
    auto* l_pRaw = new TestBuffer;
    const BufferPtr l_pBuffer = Register(l_pRaw);
    ASSERT_TRUE(BufferManager::AssignBuffer<float>(3, l_pRaw));

    // Identifier 4 was never assigned, so the call is refused and both maps keep their entry for
    // 3.
    EXPECT_FALSE(BufferManager::UnassignBuffer<float>(4, l_pRaw));
    EXPECT_EQ(Floats().GetIdentifiers(), (IdentifierMap{{3, l_pRaw}}));
    EXPECT_EQ(Floats().GetBufferIdentifiers(), (BufferMap{{l_pRaw, 3}}));

    EXPECT_TRUE(BufferManager::UnassignBuffer<float>(3, l_pRaw));
    // Identifier 3 still leads to the buffer although the buffer map no longer knows it. The
    // ListedButNotInTheBufferMap row above starts from this same state.
    EXPECT_EQ(Floats().GetIdentifiers(), (IdentifierMap{{3, l_pRaw}}));
    EXPECT_TRUE(Floats().GetBufferIdentifiers().empty());
    EXPECT_EQ(Floats().GetBuffers(), std::vector<BufferPtr>{l_pBuffer});
}

TEST_F(BufferManagerTest, AddAndAssignRefuseWhatWouldBreakTheRegisters)
{
    auto* l_pFirst = new TestBuffer;
    auto* l_pSecond = new TestBuffer;
    const BufferPtr l_pFirstBuffer = Register(l_pFirst);
    const BufferPtr l_pSecondBuffer = Register(l_pSecond);

    // AddBuffer answers an empty pointer with false, whereas DeleteBuffer raises an assertion for
    // one. A buffer already listed is refused as well, so the list holds no duplicates.
    EXPECT_FALSE(BufferManager::AddBuffer<float>(BufferPtr()));
    EXPECT_FALSE(BufferManager::AddBuffer<float>(l_pFirstBuffer));
    EXPECT_EQ(Floats().GetBuffers(), (std::vector<BufferPtr>{l_pFirstBuffer, l_pSecondBuffer}));

    EXPECT_FALSE(BufferManager::AssignBuffer<float>(5, nullptr));
    // 0 stands for "no identifier" in the buffer map and so cannot be assigned.
    EXPECT_FALSE(BufferManager::AssignBuffer<float>(0, l_pFirst));
    ASSERT_TRUE(BufferManager::AssignBuffer<float>(5, l_pFirst));
    EXPECT_FALSE(BufferManager::AssignBuffer<float>(5, l_pSecond));
    EXPECT_EQ(Floats().GetIdentifiers(), (IdentifierMap{{5, l_pFirst}}));
    // The second buffer has its entry from registration alone, with 0 until an identifier is
    // assigned. The refused attempt to take 5 left that unchanged.
    EXPECT_EQ(Floats().GetBufferIdentifiers(), (BufferMap{{l_pFirst, 5}, {l_pSecond, 0}}));

    // A new identifier replaces the buffer's old one, which another buffer may then take.
    ASSERT_TRUE(BufferManager::AssignBuffer<float>(6, l_pFirst));
    EXPECT_TRUE(BufferManager::AssignBuffer<float>(5, l_pSecond));
    EXPECT_EQ(Floats().GetIdentifiers(), (IdentifierMap{{5, l_pSecond}, {6, l_pFirst}}));

    // So may an identifier once it is unassigned.
    ASSERT_TRUE(BufferManager::UnassignBuffer<float>(6, l_pFirst));
    EXPECT_TRUE(BufferManager::AssignBuffer<float>(6, l_pSecond));
    // The second buffer held 5 and now takes 6, which frees 5 again, so one entry remains. The
    // first buffer is absent from both maps, since unassigning removed its buffer-map entry and 6
    // now leads elsewhere.
    EXPECT_EQ(Floats().GetIdentifiers(), (IdentifierMap{{6, l_pSecond}}));
    EXPECT_EQ(Floats().GetBufferIdentifiers(), (BufferMap{{l_pSecond, 6}}));

    // A discarded buffer that was not flagged assigned keeps its buffer-map entry: registering it again
    // takes the entry over, with no identifier.
    BufferManager::DeleteBuffer<float>(l_pSecondBuffer);
    EXPECT_EQ(Floats().GetBufferIdentifiers(), (BufferMap{{l_pSecond, 6}}));
    // No Update has run since the deletion, so a buffer can be registered again while its removal
    // is still pending.
    EXPECT_TRUE(BufferManager::AddBuffer<float>(l_pSecondBuffer));
    EXPECT_EQ(Floats().GetBufferIdentifiers(), (BufferMap{{l_pSecond, 0}}));
    // The first buffer is still listed although it has no entry in the buffer map: losing its
    // identifier does not take a buffer out of the list.
    EXPECT_EQ(Floats().GetBuffers(), (std::vector<BufferPtr>{l_pFirstBuffer, l_pSecondBuffer}));
}

TEST_F(BufferManagerTest, CleanupQueuesEveryBufferAndTheNextUpdateReleasesThem)
{
    TestBuffer* l_buffers[3] = {new TestBuffer, new TestBuffer, new TestBuffer};
    for (TestBuffer* l_pRaw : l_buffers)
    {
        // The temporary pointer hands its reference over, so the manager is the sole owner and
        // l_buffers holds plain addresses.
        ASSERT_TRUE(BufferManager::AddBuffer<float>(BufferPtr(l_pRaw)));
    }
    ASSERT_TRUE(BufferManager::AssignBuffer<float>(1, l_buffers[0]));
    // The three buffers cover different states: assigned and flagged, assigned but not flagged,
    // and without identifier. Cleanup has to clear the maps for all of them, while DeleteBuffer
    // would leave the unflagged ones in the buffer map.
    l_buffers[0]->SetAssigned(true);
    ASSERT_TRUE(BufferManager::AssignBuffer<float>(2, l_buffers[1]));

    BufferManager::Cleanup();
    EXPECT_TRUE(Floats().GetBuffers().empty());
    EXPECT_TRUE(Floats().GetIdentifiers().empty());
    EXPECT_TRUE(Floats().GetBufferIdentifiers().empty());
    // Fatal on purpose, because the loop below reads three elements of the queue.
    ASSERT_EQ(Floats().GetToDelete().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        // The queue follows the order of registration, and the buffers in it are still alive:
        // destruction waits for Update.
        EXPECT_EQ(Floats().GetToDelete()[i].get(), l_buffers[i]);
        EXPECT_TRUE(IsAlive(l_buffers[i])) << "buffer " << i;
    }

    BufferManager::Update();
    EXPECT_TRUE(Floats().GetToDelete().empty());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(IsAlive(l_buffers[i])) << "buffer " << i;
    }
}

TEST_F(BufferManagerTest, UpdateDropsOnlyTheQueuedReferences)
{
    auto* l_pKept = new TestBuffer;
    auto* l_pListed = new TestBuffer;
    BufferPtr l_pKeptBuffer = Register(l_pKept);
    const BufferPtr l_pListedBuffer = Register(l_pListed);

    // Nothing is queued yet, so this Update must leave the list alone.
    BufferManager::Update();
    EXPECT_EQ(Floats().GetBuffers(), (std::vector<BufferPtr>{l_pKeptBuffer, l_pListedBuffer}));

    BufferManager::DeleteBuffer<float>(l_pKeptBuffer);
    BufferManager::Update();
    EXPECT_TRUE(Floats().GetToDelete().empty());
    EXPECT_TRUE(IsAlive(l_pKept));
    // Neither the list nor the queue holds the buffer any more; the one reference left is the
    // test's own, and resetting it destroys the buffer.
    EXPECT_EQ(l_pKeptBuffer.use_count(), 1);
    l_pKeptBuffer.reset();
    EXPECT_FALSE(IsAlive(l_pKept));
    EXPECT_TRUE(IsAlive(l_pListed));
}

TEST_F(BufferManagerTest, AssertionsNameTheExpressionAndTheOperationAndChangeNothing)
{
    auto* l_pRaw = new TestBuffer;
    const BufferPtr l_pBuffer = Register(l_pRaw);
    // Gives the registers a known content, so the checks after the loop can show that the failed
    // calls altered none of it.
    ASSERT_TRUE(BufferManager::AssignBuffer<float>(3, l_pRaw));
    // One call expected to throw, with the expression and the function name its exception should
    // report.
    struct Case
    {
        const char* m_name;
        std::function<void()> m_call;
        String m_expression;
        String m_function;
    };
    // These texts must match the asserted expressions character for character, including the space
    // after the exclamation mark, because the whole message is compared.
    const String l_deleted = "! p_pBuffer.null()";
    const String l_unassigned = "p_pBuffer != NULL && p_uiID != 0";
    // Each element type's register names its operations after its own type.
    const Case l_cases[] = {
        {"EmptyBufferDeleted", [] { BufferManager::DeleteBuffer<float>(BufferPtr()); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<float>::DeleteBuffer"},
        {"NullBufferUnassigned", [] { BufferManager::UnassignBuffer<float>(3, nullptr); }, l_unassigned,
         "Velmor3D::BufferManager::TBuffers<float>::UnassignBuffer"},
        {"IdentifierZeroUnassigned", [l_pRaw] { BufferManager::UnassignBuffer<float>(0, l_pRaw); },
         l_unassigned, "Velmor3D::BufferManager::TBuffers<float>::UnassignBuffer"},
        {"DoubleDeleted", [] { BufferManager::DeleteBuffer<double>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<double>::DeleteBuffer"},
        {"IntDeleted", [] { BufferManager::DeleteBuffer<int>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<int>::DeleteBuffer"},
        {"UnsignedIntDeleted", [] { BufferManager::DeleteBuffer<unsigned int>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<unsigned int>::DeleteBuffer"},
        {"BoolDeleted", [] { BufferManager::DeleteBuffer<bool>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<bool>::DeleteBuffer"},
        {"CharDeleted", [] { BufferManager::DeleteBuffer<char>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<char>::DeleteBuffer"},
        {"UnsignedCharDeleted", [] { BufferManager::DeleteBuffer<unsigned char>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<unsigned char>::DeleteBuffer"},
        {"LongDeleted", [] { BufferManager::DeleteBuffer<long>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<long>::DeleteBuffer"},
        {"UnsignedLongDeleted", [] { BufferManager::DeleteBuffer<unsigned long>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<unsigned long>::DeleteBuffer"},
        {"LongLongDeleted", [] { BufferManager::DeleteBuffer<long long>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<long long>::DeleteBuffer"},
        {"UnsignedLongLongDeleted", [] { BufferManager::DeleteBuffer<unsigned long long>({}); }, l_deleted,
         "Velmor3D::BufferManager::TBuffers<unsigned long long>::DeleteBuffer"},
        {"UnsignedCharUnassigned", [] { BufferManager::UnassignBuffer<unsigned char>(1, nullptr); },
         l_unassigned, "Velmor3D::BufferManager::TBuffers<unsigned char>::UnassignBuffer"},
        {"UnsignedLongLongUnassigned", [] { BufferManager::UnassignBuffer<unsigned long long>(1, nullptr); },
         l_unassigned, "Velmor3D::BufferManager::TBuffers<unsigned long long>::UnassignBuffer"},
    };
    for (const Case& l_case : l_cases)
    {
        try
        {
            l_case.m_call();
            // This records a failure without leaving the loop, so the remaining cases still run.
            // An exception of an unrelated type is not caught here and ends the test.
            ADD_FAILURE() << l_case.m_name << ": no exception";
        }
        catch (const Exception& l_exception)
        {
            EXPECT_EQ(l_exception.GetFile(), "Velmor3D/src/render_system/BufferManager.cpp") << l_case.m_name;
            // The file and line come from the exception itself, so code in the manager may move to
            // other lines without breaking this check.
            EXPECT_EQ(String(l_exception.what()), "Assert not respected : (" + l_case.m_expression +
                                                      ") file " + l_exception.GetFile() + " @ L# " +
                                                      ToString(l_exception.GetLine()))
                << l_case.m_name;
            EXPECT_EQ(l_exception.GetFunction(), l_case.m_function) << l_case.m_name;
        }
    }
    EXPECT_EQ(Floats().GetBuffers(), std::vector<BufferPtr>{l_pBuffer});
    EXPECT_EQ(Floats().GetIdentifiers(), (IdentifierMap{{3, l_pRaw}}));
    EXPECT_EQ(Floats().GetBufferIdentifiers(), (BufferMap{{l_pRaw, 3}}));
    EXPECT_TRUE(Floats().GetToDelete().empty());
}

// Buffers leave the list from anywhere, as their submeshes go, and the others keep their order, also once
// the list has been packed; a packed list still knows where each buffer is.
TEST_F(BufferManagerTest, TheBufferListKeepsItsOrderAsBuffersLeaveIt)
{
    // Holds a reference to each buffer throughout, so those that leave the register stay valid and
    // can be registered again.
    std::vector<BufferPtr> l_buffers;
    for (int i = 0; i < 12; ++i)
    {
        l_buffers.push_back(Register(new TestBuffer));
    }
    std::vector<BufferPtr> l_expected;
    for (size_t i = 0; i < l_buffers.size(); ++i)
    {
        // Takes out indices 1, 4, 7 and 10, which leaves eight of the twelve buffers in their
        // original order.
        if (i % 3 == 1)
        {
            BufferManager::DeleteBuffer<float>(l_buffers[i]);
        }
        else
        {
            l_expected.push_back(l_buffers[i]);
        }
    }
    EXPECT_EQ(Floats().GetBuffers(), l_expected);

    // Enough leave for the list to be packed.
    for (size_t i : {0u, 2u, 3u, 5u, 6u})
    {
        BufferManager::DeleteBuffer<float>(l_buffers[i]);
    }
    // Nine of the twelve are gone by now.
    const std::vector<BufferPtr> l_left{l_buffers[8], l_buffers[9], l_buffers[11]};
    EXPECT_EQ(Floats().GetBuffers(), l_left);

    // Buffer 9 must still be recognised as listed after the packing, and the deletion two lines
    // below must remove it and not a neighbour.
    EXPECT_FALSE(BufferManager::AddBuffer<float>(l_buffers[9]));
    const BufferPtr l_pLast = Register(new TestBuffer);
    BufferManager::DeleteBuffer<float>(l_buffers[9]);
    EXPECT_EQ(Floats().GetBuffers(), (std::vector<BufferPtr>{l_buffers[8], l_buffers[11], l_pLast}));
    // A buffer that left may come back, at the end.
    EXPECT_TRUE(BufferManager::AddBuffer<float>(l_buffers[0]));
    EXPECT_EQ(Floats().GetBuffers(),
              (std::vector<BufferPtr>{l_buffers[8], l_buffers[11], l_pLast, l_buffers[0]}));
    // Four left in the first loop, five in the second and then buffer 9, which makes ten.
    // Registering buffer 0 again does not take it back out of the queue.
    EXPECT_EQ(Floats().GetToDelete().size(), 10u);
}

namespace
{
// Repeats the test below for each entry of ElementTypes, with the same emptying of the registers
// before and after.
template <typename T>
class BufferManagerOfEveryType : public BufferManagerTest
{
};

using ElementTypes = ::testing::Types<float, double, int, unsigned int, bool, char, unsigned char, long,
                                      unsigned long, long long, unsigned long long>;
} // namespace

TYPED_TEST_SUITE(BufferManagerOfEveryType, ElementTypes);

TYPED_TEST(BufferManagerOfEveryType, HasARegisterOfItsOwnThatCleanupAndUpdateReach)
{
    auto* l_pRaw = new ObservedBuffer<ElementBuffer<TypeParam>>;
    ASSERT_TRUE(BufferManager::AddBuffer<TypeParam>(SharedPtr<Buffer3D<TypeParam>>(l_pRaw)));
    ASSERT_TRUE(BufferManager::AssignBuffer<TypeParam>(9, l_pRaw));
    l_pRaw->SetAssigned(true);
    EXPECT_EQ(BufferManager::GetBuffers<TypeParam>().GetBuffers().size(), 1u);
    // The float register holds the buffer when TypeParam is float and must be empty for any other
    // type, which shows that the registers are separate.
    EXPECT_EQ(Floats().GetBuffers().empty(), !(std::is_same_v<TypeParam, float>));

    // Neither Cleanup nor Update is told a type, so a register missing from either one would fail
    // here: its buffer would not be queued, or would stay alive.
    BufferManager::Cleanup();
    EXPECT_EQ(BufferManager::GetBuffers<TypeParam>().GetToDelete().size(), 1u);
    EXPECT_TRUE(BufferManager::GetBuffers<TypeParam>().GetIdentifiers().empty());
    EXPECT_TRUE(IsAlive(l_pRaw));
    BufferManager::Update();
    EXPECT_FALSE(IsAlive(l_pRaw));
}

namespace
{
// Derives from RecordingEngine and not from BufferManagerTest, so this fixture does not itself
// empty the registers.
class BufferManagerWithPlugin : public RecordingEngine
{
};
} // namespace

TEST_F(BufferManagerWithPlugin, IsTheInstanceThePluginRegistersItsBuffersWith)
{
    const SharedPtr<Velmor3D::SubmeshRenderer> l_pRenderer =
        Velmor3D::RenderSystem::CreateRenderer<Velmor3D::SubmeshRenderer>();
    const std::vector<BufferPtr> l_buffers{l_pRenderer->GetTriangles(),
                                           l_pRenderer->GetTrianglesNormals(),
                                           l_pRenderer->GetTrianglesTangents(),
                                           l_pRenderer->GetTrianglesTexCoords(),
                                           l_pRenderer->GetLines(),
                                           l_pRenderer->GetLinesNormals(),
                                           l_pRenderer->GetLinesTexCoords()};
    // The comparison is exact, order included, so no other float buffer may be registered at this
    // point. If the plug-in worked with registers of its own, this list would lack the renderer's
    // buffers.
    EXPECT_EQ(Floats().GetBuffers(), l_buffers);
}
