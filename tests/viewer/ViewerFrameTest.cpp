/*
 * Drives the viewer's frame inside the test process and judges it by the calls the render system
 * records. A test takes a mark, acts through a menu or a control, draws frames, then reads the
 * calls made since that mark. The GUI thread runs the tests while another thread draws, and
 * FrameLock is what holds one back while the other touches the engine. The dialogs' script is made
 * before the frame and dropped after it, so it outlives whatever the frame does while it closes.
 */
#include "ViewerFrameTest.h"

#include "FrameLock.h"
#include "MainFrame.h"
#include "RenderPanel.h"

#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/SceneManager.h>

#include <wx/app.h>
#include <wx/menu.h>

#include <atomic>
#include <chrono>
#include <sstream>

void ViewerFrameTest::SetUp()
{
    TemporaryFolder::SetUp();
    m_pDialogs = std::make_unique<ScriptedDialogs>();
    // The recorder is shared by the whole process. It is emptied before the frame exists, so that
    // the calls made while the engine starts are kept for the test.
    CallRecorder::Instance().Clear();
    m_pFrame = new MainFrame(nullptr, wxString::FromUTF8("Velmor Viewer"), "RecordingPlugin.so");
    m_pFrame->Show(true);
    ASSERT_NE(_getPanel(), nullptr) << "the engine did not start";
}

void ViewerFrameTest::TearDown()
{
    // A test that has closed the frame itself leaves the pointer null, and the frame is not closed
    // twice.
    if (m_pFrame)
    {
        CloseFrame();
    }
    m_pDialogs.reset();
    TemporaryFolder::TearDown();
}

void ViewerFrameTest::OpenScene(const std::string& p_scene, const std::string& p_materials)
{
    WriteBytes(PathOf("scene.vscn"), p_scene);
    WriteBytes(PathOf("scene.vmtl"), p_materials);
    // The answer is queued before the command, because the handler asks for the file while
    // ChooseMenu is still running.
    m_pDialogs->AnswerFile(wxString::FromUTF8(PathOf("scene.vscn")));
    ChooseMenu("Fichier", "Ouvrir une Scene");
}

void ViewerFrameTest::ChooseMenu(const wxString& p_menu, const wxString& p_item)
{
    const int l_id = m_pFrame->GetMenuBar()->FindMenuItem(p_menu, p_item);
    // A missing item ends this method only; the calling test goes on with its failure recorded.
    ASSERT_NE(l_id, wxNOT_FOUND) << p_menu << " > " << p_item;
    wxCommandEvent l_event(wxEVT_MENU, l_id);
    l_event.SetEventObject(m_pFrame);
    m_pFrame->GetEventHandler()->ProcessEvent(l_event);
}

void ViewerFrameTest::CloseFrame()
{
    // True means that the close handler cannot veto.
    m_pFrame->Close(true);
    m_pFrame = nullptr;
    // The frame and the windows it holds are destroyed when the program is next idle.
    wxTheApp->ProcessIdle();
}

// Looks at the frame's direct children only. SetUp takes null as the sign that the engine has not
// started.
RenderPanel* ViewerFrameTest::_getPanel() const
{
    for (wxWindow* l_pChild : m_pFrame->GetChildren())
    {
        if (RenderPanel* l_pPanel = dynamic_cast<RenderPanel*>(l_pChild))
        {
            return l_pPanel;
        }
    }
    return nullptr;
}

bool ViewerFrameTest::DrawFrames(int p_count)
{
    const Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> l_pWindow = _getPanel()->GetRenderWindow();
    // One deadline covers the whole call, however many frames are asked for.
    const auto l_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < p_count; ++i)
    {
        // Taken before the update is requested, so a frame drawn as soon as the lock is released
        // still counts.
        const size_t l_mark = Mark();
        {
            // Between two frames, so that the flag is not cleared by a frame that has already drawn.
            const FrameLock l_lock;
            l_pWindow->SetToUpdate();
        }
        while (CallsSince(l_mark, "WindowRenderer::EndRender").empty())
        {
            if (std::chrono::steady_clock::now() > l_end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return true;
}

Velmor::Templates::SharedPtr<Velmor3D::Scene> ViewerFrameTest::GetScene()
{
    return Velmor3D::SceneManager::GetElementByName("MainScene");
}

wxTopLevelWindow* ViewerFrameTest::FindTopLevel(const wxString& p_title)
{
    for (wxWindow* l_pWindow : TopLevelWindows())
    {
        wxTopLevelWindow* l_pTop = dynamic_cast<wxTopLevelWindow*>(l_pWindow);
        // A destroyed top-level window stays in the toolkit's list until idle time, so one already
        // pending deletion is passed over.
        if (l_pTop && l_pTop->GetTitle() == p_title && !wxPendingDelete.Member(l_pTop))
        {
            return l_pTop;
        }
    }
    return nullptr;
}

std::vector<wxWindow*> ViewerFrameTest::TopLevelWindows()
{
    return std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
}

void ViewerFrameTest::Send(wxWindow* p_pControl, wxEventType p_type)
{
    wxCommandEvent l_event(p_type, p_pControl->GetId());
    l_event.SetEventObject(p_pControl);
    p_pControl->HandleWindowEvent(l_event);
}

std::vector<RecordedCall> ViewerFrameTest::CallsSince(size_t p_mark, const std::string& p_function)
{
    // With a mark of 5 and 8 calls recorded, indices 5, 6 and 7 are examined; a mark at the end
    // gives an empty result.
    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().Calls();
    std::vector<RecordedCall> l_since;
    for (size_t i = p_mark; i < l_calls.size(); ++i)
    {
        if (l_calls[i].m_function == p_function)
        {
            l_since.push_back(l_calls[i]);
        }
    }
    return l_since;
}

bool ViewerFrameTest::WaitsForTheFrame(const std::function<void()>& p_edit,
                                       const std::function<bool()>& p_unchanged)
{
    std::atomic<bool> l_bHeld{false};
    bool l_bUnchanged = false;
    std::thread l_frame(
        [&]
        {
            const FrameLock l_lock;
            l_bHeld = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            l_bUnchanged = p_unchanged();
        });
    // Without this wait p_edit could take the lock first, and an edit that does lock would be
    // reported as one that does not.
    while (!l_bHeld)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    p_edit();
    // The result is a plain bool written by the other thread; it may be read only after the join.
    l_frame.join();
    return l_bUnchanged;
}

std::string ViewerFrameTest::Address(const void* p_address)
{
    std::ostringstream l_stream;
    l_stream << p_address;
    return l_stream.str();
}

std::vector<RecordedCall> ViewerFrameTest::CallsSince(size_t p_mark, const std::string& p_function,
                                                      const std::string& p_target)
{
    std::vector<RecordedCall> l_calls;
    for (const RecordedCall& l_call : CallsSince(p_mark, p_function))
    {
        // The space closes the address: "0x12 " does not match a call on 0x123. Searching back
        // from position 0 tests the start of the arguments alone.
        if (l_call.m_arguments.rfind(p_target + " ", 0) == 0)
        {
            l_calls.push_back(l_call);
        }
    }
    return l_calls;
}

void ViewerFrameTest::ExpectInitialisedByTheEngine(size_t p_mark, const std::string& p_function,
                                                   const std::string& p_target)
{
    ASSERT_TRUE(DrawFrames());
    EXPECT_FALSE(CallsSince(p_mark, p_function, p_target).empty())
        << p_function << " never called on " << p_target;
    // The thread of the first draw call stands for the drawing thread, so at least one draw is
    // required before the comparison.
    const std::vector<RecordedCall> l_draws = CallsSince(p_mark, "SubmeshRenderer::Draw");
    ASSERT_FALSE(l_draws.empty());
    for (const char* l_function : {"PassRenderer::Initialise", "TextureRenderer::Initialise"})
    {
        for (const RecordedCall& l_call : CallsSince(p_mark, l_function))
        {
            EXPECT_NE(l_call.m_thread, m_guiThread)
                << l_function << " on the GUI thread: " << l_call.m_arguments;
            EXPECT_EQ(l_call.m_thread, l_draws.front().m_thread)
                << l_function << " not on the thread that draws";
        }
    }
}
