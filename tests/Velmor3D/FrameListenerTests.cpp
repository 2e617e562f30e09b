/*
 * Tests the queues of a FrameListener: events are posted for one of three points of a frame, and
 * firing that point runs its events in posting order and empties the queue. The tests post
 * NamedEvents through the fixture and compare the names noted in m_runs, so a wrong order, a lost
 * event and a second run all show in one list.
 */
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
// Notes its name in the run list when it runs, then answers its result.
class NamedEvent : public FrameEvent
{
public:
    NamedEvent(eTYPE p_eType, std::vector<std::string>& p_runs, const std::string& p_name,
               bool p_bResult = true, std::function<void()> p_then = {})
        : FrameEvent(p_eType), m_runs(p_runs), m_name(p_name), m_bResult(p_bResult), m_then(p_then)
    {
    }

    bool Apply() override
    {
        m_runs.push_back(m_name);
        // Calling an empty std::function throws, and m_then is empty by default.
        if (m_then)
        {
            m_then();
        }
        return m_bResult;
    }

private:
    // A reference, so the list has to be alive whenever the event runs.
    std::vector<std::string>& m_runs;
    std::string m_name;
    bool m_bResult;
    std::function<void()> m_then;
};

const FrameEvent::eTYPE s_types[] = {FrameEvent::ePreRender, FrameEvent::eQueueRender,
                                     FrameEvent::ePostRender};
// The first value that is no point of the frame.
const FrameEvent::eTYPE s_unknown = static_cast<FrameEvent::eTYPE>(3);

class FrameListenerTest : public ::testing::Test
{
protected:
    void Post(FrameEvent::eTYPE p_eType, const std::string& p_name, bool p_bResult = true,
              std::function<void()> p_then = {})
    {
        m_listener.PostEvent(
            SharedPtr<FrameEvent>(new NamedEvent(p_eType, m_runs, p_name, p_bResult, p_then)));
    }

    FrameListener m_listener;
    std::vector<std::string> m_runs;
};
} // namespace

TEST_F(FrameListenerTest, FiringAnEmptyQueueAnswersTrue)
{
    for (FrameEvent::eTYPE l_eType : s_types)
    {
        EXPECT_TRUE(m_listener.FireEvents(l_eType)) << l_eType;
    }
}

TEST_F(FrameListenerTest, AnEventAnsweringFalseStopsItsQueueWhichIsEmptiedWhole)
{
    Post(FrameEvent::ePostRender, "first");
    Post(FrameEvent::ePostRender, "second", false);
    Post(FrameEvent::ePostRender, "third");
    EXPECT_FALSE(m_listener.FireEvents(FrameEvent::ePostRender));
    EXPECT_EQ(m_runs, (std::vector<std::string>{"first", "second"}));
    // "third" never ran but is gone as well: this firing finds an empty queue and answers true.
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::ePostRender));
    EXPECT_EQ(m_runs.size(), 2u);
}

TEST_F(FrameListenerTest, AnEventWaitsForThePointItWasPostedFor)
{
    Post(FrameEvent::eQueueRender, "after scene");
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::ePreRender));
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::ePostRender));
    EXPECT_TRUE(m_runs.empty());
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::eQueueRender));
    EXPECT_EQ(m_runs, std::vector<std::string>{"after scene"});
}

TEST_F(FrameListenerTest, UnknownTypesAndNullEventsAreDroppedAndFiringAnUnknownTypeTouchesNoQueue)
{
    Post(s_unknown, "unknown");
    m_listener.PostEvent(SharedPtr<FrameEvent>());
    Post(FrameEvent::ePreRender, "before");
    // False tells that the type is unknown. The queued "before" has to survive this call.
    EXPECT_FALSE(m_listener.FireEvents(s_unknown));
    EXPECT_TRUE(m_runs.empty());
    // Firing all three queues would bring the dropped events to light if one of them had been
    // stored.
    for (FrameEvent::eTYPE l_eType : s_types)
    {
        EXPECT_TRUE(m_listener.FireEvents(l_eType)) << l_eType;
    }
    EXPECT_EQ(m_runs, std::vector<std::string>{"before"});
}

TEST_F(FrameListenerTest, AnEventPostedWhileItsQueueRunsWaitsForTheNextFiring)
{
    // The event posts into the very queue being fired. If the same firing picked it up, an event
    // that reposts itself would never let the firing end.
    Post(FrameEvent::ePreRender, "first", true, [this] { Post(FrameEvent::ePreRender, "follow-up"); });
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::ePreRender));
    EXPECT_EQ(m_runs, std::vector<std::string>{"first"});
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::ePreRender));
    EXPECT_EQ(m_runs, (std::vector<std::string>{"first", "follow-up"}));
}

TEST_F(FrameListenerTest, ACopyHoldsTheQueuedEventsAndFiresThemOnItsOwn)
{
    Post(FrameEvent::eQueueRender, "shared");
    // Copied while the event is still queued. Firing the original empties only its own queue, so
    // the name is noted twice.
    FrameListener l_copy(m_listener);
    EXPECT_TRUE(m_listener.FireEvents(FrameEvent::eQueueRender));
    EXPECT_TRUE(l_copy.FireEvents(FrameEvent::eQueueRender));
    EXPECT_EQ(m_runs, (std::vector<std::string>{"shared", "shared"}));
}
