/*
 * Owns the engine root and the main scene, and turns menu, key and window events into actions on
 * them. Construction builds the menus and then starts the engine; LoadScene empties the scene and
 * the managers and refills them from the stored path; OnClose takes everything down in a fixed
 * order. The two editor windows are made on first request and kept. They hold engine objects, so a
 * reload and a shutdown both begin with _releaseWindows.
 */
#include "MainFrame.h"

#include "GeometriesListFrame.h"
#include "MaterialsFrame.h"
#include "RenderPanel.h"
#include "StringConverter.h"
#include "VelmorViewerApp.h"
#include "ViewerDialogs.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>

using Velmor3D::Log;

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_SIZE(MainFrame::OnSize)
    EVT_MOVE(MainFrame::OnMove)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_ENTER_WINDOW(MainFrame::OnEnterWindow)
    EVT_LEAVE_WINDOW(MainFrame::OnLeaveWindow)
    EVT_ERASE_BACKGROUND(MainFrame::OnEraseBackground)
    EVT_KEY_UP(MainFrame::OnKeyUp)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU(eExit, MainFrame::OnQuit)
    EVT_MENU(eOpenScene, MainFrame::OnOpenScene)
    EVT_MENU(eShowGeometries, MainFrame::OnShowGeometries)
    EVT_MENU(eShowMaterials, MainFrame::OnShowMaterials)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::MainFrame(wxWindow* p_pParent, const wxString& p_title, const Velmor::String& p_plugin)
    : wxFrame(p_pParent, wxID_ANY, p_title, wxDefaultPosition, wxSize(800, 600), wxDEFAULT_FRAME_STYLE,
              "frame")
{
    _createMenuBar();
    _initialiseEngine(p_plugin);
}

void MainFrame::LoadScene(const Velmor::String& p_fileName)
{
    // The argument counts only while no path is stored. F5 and the open dialog therefore pass an
    // empty string and get the stored path.
    if (m_strScenePath.empty())
    {
        m_strScenePath = p_fileName;
    }
    // The scene is null when the engine gave no driver or failed to start. A path given then is
    // still stored, but nothing is read.
    if (m_strScenePath.empty() || m_pMainScene.null())
    {
        return;
    }
    // The windows let go of the old scene's objects first, so that the old objects are released with the
    // scene's, and show the new ones once it is read.
    _releaseWindows();
    // Scene, meshes and materials are all emptied before anything is read, so that a reload of the
    // same file does not add to what the last one left.
    m_pMainScene->ClearScene();
    Log::LogMessage("Scene cleared");
    Velmor3D::MeshManager::Clear();
    Log::LogMessage("Mesh manager cleared");
    Velmor3D::MaterialManager::Clear();
    Log::LogMessage("Material manager cleared");
    Log::LogMessage(static_cast<const std::string&>(m_strScenePath));
    // The same file is read twice, for its materials and then for its scene. A false result here
    // only leaves out the log line; the scene is parsed all the same.
    if (Velmor3D::MaterialManager::Read(m_strScenePath))
    {
        Log::LogMessage("Materials read");
    }
    Velmor3D::SceneFileParser l_parser;
    l_parser.ParseFile(m_strScenePath);
    if (m_pGeometriesList)
    {
        m_pGeometriesList->ListScene(m_pMainScene);
    }
    // A hidden materials window lists them, thumbnails read from disk, when it is shown again.
    if (m_pMaterialsFrame && m_pMaterialsFrame->IsShown())
    {
        m_pMaterialsFrame->ListMaterials();
    }
}

void MainFrame::UpdateMainView()
{
    if (MainFrame* l_pFrame = wxGetApp().GetMainFrame())
    {
        l_pFrame->UpdateView();
    }
}

void MainFrame::_releaseWindows()
{
    // Either window may be null, as each is created only when its menu item is first used.
    if (m_pGeometriesList)
    {
        m_pGeometriesList->ListScene(Velmor::Templates::SharedPtr<Velmor3D::Scene>());
    }
    if (m_pMaterialsFrame)
    {
        m_pMaterialsFrame->ReleaseMaterials();
    }
}

void MainFrame::_createMenuBar()
{
    // The accelerators are kept as written; wxWidgets cannot read "CTRL+F+O" and would say so on every
    // start.
    const wxLogNull l_quiet;
    // Ownership passes along as the menus are built: the bar deletes the menus appended to it, and
    // the frame deletes the bar.
    wxMenuBar* l_pMenuBar = new wxMenuBar;
    wxMenu* l_pFileMenu = new wxMenu;
    l_pFileMenu->Append(eOpenScene, wxString::FromUTF8("&Ouvrir une Scene\tCTRL+F+O"), wxEmptyString,
                        wxITEM_NORMAL);
    l_pFileMenu->AppendSeparator();
    l_pFileMenu->Append(eExit, wxString::FromUTF8("&Quitter\tALT+F4"), wxEmptyString, wxITEM_NORMAL);
    l_pMenuBar->Append(l_pFileMenu, wxString::FromUTF8("&Fichier"));
    wxMenu* l_pViewMenu = new wxMenu;
    l_pViewMenu->Append(eShowGeometries, wxString::FromUTF8("&Geometries\tCTRL+A+G"), wxEmptyString,
                        wxITEM_NORMAL);
    l_pViewMenu->Append(eShowMaterials, wxString::FromUTF8("&Materiaux\tCTRL+A+M"), wxEmptyString,
                        wxITEM_NORMAL);
    l_pMenuBar->Append(l_pViewMenu, wxString::FromUTF8("&Affichage"));
    SetMenuBar(l_pMenuBar);
}

void MainFrame::_initialiseEngine(const Velmor::String& p_plugin)
{
    Log::LogMessage("Initialising Velmor3D");
    m_pRoot = new Velmor3D::Root(25);
    try
    {
        m_pRoot->LoadPlugin(p_plugin);
        // Null when the plug-in gave no driver.
        const Velmor::Templates::SharedPtr<Velmor3D::RendererDriver> l_pDriver =
            m_pRoot->GetRendererServer().GetDriver(0);
        // Without a driver the frame stays open but has no scene and no render panel. The handlers
        // that use them test for null for that reason.
        if (l_pDriver.null())
        {
            return;
        }
        l_pDriver->CreateRenderSystem();
        // The scene comes before the render panel, which takes it as an argument, and the panel
        // before the start of rendering.
        m_pMainScene = Velmor3D::SceneManager::CreateElement("MainScene");
        Log::LogMessage("Velmor3D Initialised");
        m_pRenderPanel = new RenderPanel(this, wxID_ANY, Velmor3D::Viewport::e3DView, m_pMainScene,
                                         wxPoint(0, 0), GetClientSize(), Velmor3D::eLookFront);
        m_pRoot->StartRendering();
        m_pRenderPanel->Show(true);
        UpdateView();
    }
    catch (...)
    {
        ViewerDialogs::Get().ShowMessage(
            this, wxString::FromUTF8("Problème survenu lors de l'initialisation de Velmor3D"),
            wxString::FromUTF8("Message"), wxOK | wxCENTRE);
        // Close runs OnClose at once, still inside the constructor. OnClose copes with a start
        // that stopped halfway, since it tests the root and the panel before using them, and
        // Destroy puts off deleting the frame itself.
        Close(true);
    }
}

void MainFrame::OnSize(wxSizeEvent& p_event)
{
    // A size event can come while there is no panel: before it is created, after a start without a
    // driver, or once OnClose has cleared the pointer.
    if (m_pRenderPanel)
    {
        const wxSize l_size = GetClientSize();
        m_pRenderPanel->SetSize(0, 0, l_size.GetWidth(), l_size.GetHeight());
    }
    UpdateView();
    // The event ends here, so the base class does no layout of its own over the size just set.
    p_event.Skip(false);
}

void MainFrame::OnMove(wxMoveEvent& p_event)
{
    UpdateView();
    p_event.Skip();
}

void MainFrame::OnClose(wxCloseEvent&)
{
    // The plug-in's code is unloaded with the root: every engine object the viewer holds goes first,
    // before the last frame releases what the engine holds.
    _releaseWindows();
    // This handle must go before the root is deleted below, like those the windows held.
    m_pMainScene.reset();
    if (m_pRoot)
    {
        // Rendering ends while the panel still exists; the panel is closed next, and the root is
        // deleted last.
        m_pRoot->EndRendering();
    }
    if (m_pRenderPanel)
    {
        m_pRenderPanel->UnFocus();
        m_pRenderPanel->Close(true);
        m_pRenderPanel = nullptr;
    }
    delete m_pRoot;
    // The root and panel pointers are cleared so that a second close event, arriving before the
    // frame is really deleted, does not end or delete them twice.
    m_pRoot = nullptr;
    Destroy();
}

void MainFrame::OnEnterWindow(wxMouseEvent& p_event)
{
    // wxWidgets sends key events to the focused window and does not pass them up to its parents.
    // The frame asks for the focus so that F5 can reach OnKeyUp.
    SetFocus();
    p_event.Skip();
}

void MainFrame::OnLeaveWindow(wxMouseEvent& p_event)
{
    p_event.Skip();
}

// The event is neither skipped nor answered with any painting, so the default erase of the
// background does not run.
void MainFrame::OnEraseBackground(wxEraseEvent&) {}

void MainFrame::OnKeyUp(wxKeyEvent& p_event)
{
    if (p_event.GetKeyCode() == WXK_F5)
    {
        // The empty name means the stored path is loaded again; before a first scene has been
        // chosen, LoadScene returns without doing anything.
        LoadScene(Velmor::String());
    }
    p_event.Skip();
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void MainFrame::OnOpenScene(wxCommandEvent&)
{
    const wxString l_path = ViewerDialogs::Get().ChooseFile(
        this, wxString::FromUTF8("Ouvrir une scene"),
        wxString::FromUTF8("Velmor3D scene files (*.vscn)|*.vscn"), wxFD_OPEN);
    // An empty path, as from a cancelled dialog, leaves the stored path and the loaded scene
    // alone.
    if (!l_path.empty())
    {
        // Stored here rather than passed to LoadScene, which ignores its argument once it has a
        // path. Backslashes become slashes: "C:\scenes\a.vscn" is kept as "C:/scenes/a.vscn".
        m_strScenePath = StringConverter::ToVelmor(l_path);
        std::replace(m_strScenePath.begin(), m_strScenePath.end(), '\\', '/');
        LoadScene(Velmor::String());
    }
    UpdateView();
}

void MainFrame::OnShowGeometries(wxCommandEvent&)
{
    if (m_pMainScene.null())
    {
        return;
    }
    // Made once: closing the window only hides it, so the pointer stays good and later requests
    // show the same window. LoadScene keeps its contents up to date even while it is hidden.
    if (!m_pGeometriesList)
    {
        m_pGeometriesList = new GeometriesListFrame(this, wxString::FromUTF8("Geometries"), m_pMainScene,
                                                    wxDefaultPosition, wxSize(200, 300));
    }
    m_pGeometriesList->Show();
    m_pGeometriesList->Raise();
}

void MainFrame::OnShowMaterials(wxCommandEvent&)
{
    if (m_pMainScene.null())
    {
        return;
    }
    if (!m_pMaterialsFrame)
    {
        m_pMaterialsFrame =
            new MaterialsFrame(this, wxString::FromUTF8("Materiaux"), wxDefaultPosition, wxSize(500, 500));
    }
    // Showing a hidden window sends it a show event, on which it lists the materials afresh. If it
    // is already visible, only Raise has an effect.
    m_pMaterialsFrame->Show();
    m_pMaterialsFrame->Raise();
}
