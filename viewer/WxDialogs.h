/*
 * Declares the answerer that ViewerDialogs::Get falls back on when none is installed. It keeps no
 * state, so a single shared instance can serve every caller.
 */
#pragma once

#include "ViewerDialogs.h"

// The toolkit's own dialogs, modal, as the user sees them.
class WxDialogs : public ViewerDialogs
{
public:
    bool ChooseColour(wxWindow* p_pParent, wxColour& p_colour) override;
    int ShowMessage(wxWindow* p_pParent, const wxString& p_text, const wxString& p_caption,
                    long p_style) override;
    int ShowModal(wxDialog& p_dialog) override;

protected:
    wxString _chooseFile(wxWindow* p_pParent, const wxString& p_title, const wxString& p_wildcard,
                         long p_style) override;
};
