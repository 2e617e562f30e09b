/*
 * Answers each question with the matching wxWidgets dialog, blocking until the user closes it.
 * Cancelling is reported as false for a colour and as an empty path for a file.
 */
#include "WxDialogs.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

bool WxDialogs::ChooseColour(wxWindow* p_pParent, wxColour& p_colour)
{
    wxColourData l_data;
    // An invalid colour is not passed on, so the dialog then opens on its own default.
    if (p_colour.IsOk())
    {
        l_data.SetColour(p_colour);
    }
    wxColourDialog l_dialog(p_pParent, &l_data);
    if (l_dialog.ShowModal() != wxID_OK)
    {
        return false;
    }
    // Written only after OK, so a cancelled dialog leaves the caller's colour as it was.
    p_colour = l_dialog.GetColourData().GetColour();
    return true;
}

int WxDialogs::ShowMessage(wxWindow* p_pParent, const wxString& p_text, const wxString& p_caption,
                           long p_style)
{
    return wxMessageBox(p_text, p_caption, p_style, p_pParent);
}

int WxDialogs::ShowModal(wxDialog& p_dialog)
{
    return p_dialog.ShowModal();
}

wxString WxDialogs::_chooseFile(wxWindow* p_pParent, const wxString& p_title, const wxString& p_wildcard,
                                long p_style)
{
    wxFileDialog l_dialog(p_pParent, p_title, wxEmptyString, wxEmptyString, p_wildcard, p_style,
                          wxDefaultPosition, wxDefaultSize, "filedlg");
    return l_dialog.ShowModal() == wxID_OK ? l_dialog.GetPath() : wxString();
}
