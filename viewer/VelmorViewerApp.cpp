/*
 * Starts the viewer: names the log file, registers the image handlers, shows the main frame, then
 * loads the scene named by the first command-line argument, if there is one.
 */
#include "VelmorViewerApp.h"

#include "MainFrame.h"
#include "StringConverter.h"

#include <Velmor3D/render_system/Log.h>

#include <wx/image.h>

// Generates no main, since the program has its own, which calls wxEntry.
wxIMPLEMENT_APP_NO_MAIN(VelmorViewerApp);

bool VelmorViewerApp::OnInit()
{
    Velmor3D::Log::SetFileName("VelmorViewer.log");
    wxInitAllImageHandlers();
    m_pMainFrame = new MainFrame(nullptr, wxString::FromUTF8("Velmor Viewer"));
    m_pMainFrame->Show(true);
    SetTopWindow(m_pMainFrame);
    if (argc > 1)
    {
        m_pMainFrame->LoadScene(StringConverter::ToVelmor(argv[1]));
    }
    return true;
}

int VelmorViewerApp::OnExit()
{
    return wxApp::OnExit();
}
