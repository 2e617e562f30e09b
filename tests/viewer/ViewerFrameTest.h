#pragma once

#include "ScriptedDialogs.h"

#include <CallRecorder.h>
#include <TemporaryFolder.h>

#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>

#include <wx/event.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class MainFrame;
class RenderPanel;

// The viewer's main frame in this process, as the program builds it, on the recording render system with
// its engine thread running; every dialog is answered by the test's script. A test never keeps an engine
// object past CloseFrame: the plug-in's code goes with the root.
class ViewerFrameTest : public TemporaryFolder
{
public:
    // The top-level windows of the program, shown or hidden.
    static std::vector<wxWindow*> TopLevelWindows();

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the scene file and its material library in the folder and opens the scene through the menu.
    void OpenScene(const std::string& p_scene, const std::string& p_materials);
    // Sends the menu command of the item labelled p_item in the menu labelled p_menu, without their '&'.
    void ChooseMenu(const wxString& p_menu, const wxString& p_item);
    // Shuts the viewer down as closing its frame does, then lets the toolkit destroy the windows.
    void CloseFrame();
    // Waits until the engine thread has drawn p_count more frames of the panel's window; false after the
    // time-out.
    bool DrawFrames(int p_count = 2);

    // The main scene as the engine holds it now; never kept by a test.
    static Velmor::Templates::SharedPtr<Velmor3D::Scene> GetScene();
    // The top-level window of that title, shown or hidden; null when there is none.
    static wxTopLevelWindow* FindTopLevel(const wxString& p_title);
    // The child of p_pParent with that identifier, of that class; null when there is none.
    template <class T>
    static T* FindControl(wxWindow* p_pParent, int p_id)
    {
        return dynamic_cast<T*>(wxWindow::FindWindowById(p_id, p_pParent));
    }
    // p_type sent by p_pControl with its identifier, as the control sends it, handled where it goes.
    static void Send(wxWindow* p_pControl, wxEventType p_type);
    // Runs p_edit here while another thread holds the frame lock for a while, as a frame does: true when
    // p_unchanged still held as that frame ended, so that the edit waited for the frame.
    static bool WaitsForTheFrame(const std::function<void()>& p_edit,
                                 const std::function<bool()>& p_unchanged);
    // An object's address as the recording render system writes it first in a call's arguments.
    static std::string Address(const void* p_address);
    // The calls of p_function recorded from the p_mark-th call on.
    static std::vector<RecordedCall> CallsSince(size_t p_mark, const std::string& p_function);
    // Those made on the object at p_target (its address as Address writes it).
    static std::vector<RecordedCall> CallsSince(size_t p_mark, const std::string& p_function,
                                                const std::string& p_target);
    static size_t Mark() { return CallRecorder::Instance().Calls().size(); }
    // Waits for frames: every pass and texture initialisation since p_mark ran on the thread that draws,
    // never on this one, and p_function (one of the two) on the object at p_target among them.
    void ExpectInitialisedByTheEngine(size_t p_mark, const std::string& p_function,
                                      const std::string& p_target);

    MainFrame* m_pFrame = nullptr;
    std::unique_ptr<ScriptedDialogs> m_pDialogs;
    const std::thread::id m_guiThread = std::this_thread::get_id();

private:
    RenderPanel* _getPanel() const;
};
