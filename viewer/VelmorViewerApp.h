/*
 * Holds the application object, which gives access to the main frame; the pointer is null until
 * OnInit creates it.
 */
#pragma once

#include <wx/app.h>

class MainFrame;

class VelmorViewerApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    MainFrame* GetMainFrame() const { return m_pMainFrame; }

private:
    MainFrame* m_pMainFrame = nullptr;
};

wxDECLARE_APP(VelmorViewerApp);
