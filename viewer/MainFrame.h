#pragma once

#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <wx/frame.h>

namespace Velmor3D
{
class Root;
}

class RenderPanel;

class MainFrame : public wxFrame
{
public:
    MainFrame(wxWindow* p_pParent, const wxString& p_title);

    // Loads p_fileName while no scene path is stored; afterwards reloads the stored path.
    void LoadScene(const Velmor::String& p_fileName);
    void UpdateView() {}

private:
    enum
    {
        eExit = 0,
        eOpenScene = 1,
    };

    void _createMenuBar();
    void _initialiseEngine();

    void OnSize(wxSizeEvent& p_event);
    void OnMove(wxMoveEvent& p_event);
    void OnClose(wxCloseEvent& p_event);
    void OnEnterWindow(wxMouseEvent& p_event);
    void OnLeaveWindow(wxMouseEvent& p_event);
    void OnEraseBackground(wxEraseEvent& p_event);
    void OnKeyUp(wxKeyEvent& p_event);
    void OnQuit(wxCommandEvent& p_event);
    void OnOpenScene(wxCommandEvent& p_event);

    RenderPanel* m_pRenderPanel = nullptr;
    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pMainScene;
    Velmor3D::Root* m_pRoot = nullptr;
    Velmor::String m_strScenePath;

    wxDECLARE_EVENT_TABLE();
};
