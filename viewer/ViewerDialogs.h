#pragma once

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/window.h>

// Every modal question the viewer asks the user goes through here: the toolkit's dialogs unless another
// answerer is installed, as a test installs a scripted one that answers without a modal loop.
class ViewerDialogs
{
public:
    virtual ~ViewerDialogs() = default;

    // The answerer in force.
    static ViewerDialogs& Get();
    // The caller keeps p_pDialogs, which answers until it is uninstalled with null.
    static void Install(ViewerDialogs* p_pDialogs);

    // p_wildcard as "label|patterns|label|patterns": every pattern is offered in lower and upper case
    // (file names are case-sensitive here) and "All files (*)" comes last. Empty when the user cancels.
    wxString ChooseFile(wxWindow* p_pParent, const wxString& p_title, const wxString& p_wildcard,
                        long p_style);
    static wxString AnyCaseWildcard(const wxString& p_wildcard);

    // Starts from p_colour when it is valid. False when the user cancels; otherwise p_colour holds the
    // chosen colour.
    virtual bool ChooseColour(wxWindow* p_pParent, wxColour& p_colour) = 0;
    // The button chosen, as wxMessageBox answers it (wxOK, wxYES, wxNO, wxCANCEL).
    virtual int ShowMessage(wxWindow* p_pParent, const wxString& p_text, const wxString& p_caption,
                            long p_style) = 0;
    // One of the viewer's own dialogs, modally: the code it ended with.
    virtual int ShowModal(wxDialog& p_dialog) = 0;
    // Ends p_dialog, shown through ShowModal, with p_iCode: its modal loop when it runs one; otherwise, as
    // an answerer that runs none shows it, it hides.
    static void EndModal(wxDialog& p_dialog, int p_iCode);

protected:
    virtual wxString _chooseFile(wxWindow* p_pParent, const wxString& p_title, const wxString& p_wildcard,
                                 long p_style) = 0;
};
