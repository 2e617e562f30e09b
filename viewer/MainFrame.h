#pragma once

#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <wx/frame.h>

namespace Velmor3D
{
class Root;
}

class GeometriesListFrame;
class MaterialsFrame;
class RenderPanel;

class MainFrame : public wxFrame
{
public:
    // The engine draws through the render-system plug-in p_plugin: the OpenGL one unless a host names
    // another.
    MainFrame(wxWindow* p_pParent, const wxString& p_title, const Velmor::String& p_plugin = "Lumenplug.so");

    // Loads p_fileName while no scene path is stored; afterwards reloads the stored path.
    void LoadScene(const Velmor::String& p_fileName);
    void UpdateView() {}
    // UpdateView on the application's main frame, when it has one.
    static void UpdateMainView();

private:
    enum
    {
        eExit = 0,
        eOpenScene = 1,
        eShowGeometries = 2,
        eShowMaterials = 3,
    };

    void _createMenuBar();
    void _initialiseEngine(const Velmor::String& p_plugin);
    // The editor windows let go of every engine object they hold.
    void _releaseWindows();

    void OnSize(wxSizeEvent& p_event);
    void OnMove(wxMoveEvent& p_event);
    void OnClose(wxCloseEvent& p_event);
    void OnEnterWindow(wxMouseEvent& p_event);
    void OnLeaveWindow(wxMouseEvent& p_event);
    void OnEraseBackground(wxEraseEvent& p_event);
    void OnKeyUp(wxKeyEvent& p_event);
    void OnQuit(wxCommandEvent& p_event);
    void OnOpenScene(wxCommandEvent& p_event);
    void OnShowGeometries(wxCommandEvent& p_event);
    void OnShowMaterials(wxCommandEvent& p_event);

    RenderPanel* m_pRenderPanel = nullptr;
    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pMainScene;
    Velmor3D::Root* m_pRoot = nullptr;
    Velmor::String m_strScenePath;
    GeometriesListFrame* m_pGeometriesList = nullptr;
    MaterialsFrame* m_pMaterialsFrame = nullptr;

    wxDECLARE_EVENT_TABLE();
};
