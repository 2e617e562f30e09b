/*
 * Routes the viewer's dialogs to one replaceable answerer and holds what does not depend on which
 * one is in force: ending a dialog and completing file wildcards. ChooseFile extends the wildcard
 * before it calls the virtual _chooseFile, so an answerer receives the full list.
 */
#include "ViewerDialogs.h"

#include "WxDialogs.h"

#include <wx/tokenzr.h>

namespace
{
ViewerDialogs* g_pInstalled = nullptr;
}

ViewerDialogs& ViewerDialogs::Get()
{
    // Built on the first call and used again whenever Install is given null.
    static WxDialogs s_toolkit;
    return g_pInstalled ? *g_pInstalled : s_toolkit;
}

void ViewerDialogs::Install(ViewerDialogs* p_pDialogs)
{
    g_pInstalled = p_pDialogs;
}

void ViewerDialogs::EndModal(wxDialog& p_dialog, int p_iCode)
{
    // Set in both cases, so the code can still be read from the dialog when no modal loop returns
    // it.
    p_dialog.SetReturnCode(p_iCode);
    if (p_dialog.IsModal())
    {
        p_dialog.EndModal(p_iCode);
    }
    else
    {
        p_dialog.Hide();
    }
}

wxString ViewerDialogs::ChooseFile(wxWindow* p_pParent, const wxString& p_title, const wxString& p_wildcard,
                                   long p_style)
{
    return _chooseFile(p_pParent, p_title, AnyCaseWildcard(p_wildcard), p_style);
}

wxString ViewerDialogs::AnyCaseWildcard(const wxString& p_wildcard)
{
    wxString l_result;
    const wxArrayString l_fields = wxStringTokenize(p_wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
    for (size_t i = 0; i < l_fields.size(); ++i)
    {
        wxString l_field = l_fields[i];
        // Odd fields are patterns, even ones labels: "Scenes|*.xml;*.*" becomes
        // "Scenes|*.xml;*.XML;*.*|All files (*)|*".
        if (i % 2 == 1)
        {
            // The patterns: each also in upper case, unless it has no letter to change.
            wxString l_patterns;
            for (const wxString& l_pattern : wxStringTokenize(l_field, ";"))
            {
                l_patterns += (l_patterns.empty() ? "" : ";") + l_pattern;
                if (l_pattern.Upper() != l_pattern)
                {
                    l_patterns += ";" + l_pattern.Upper();
                }
            }
            l_field = l_patterns;
        }
        l_result += (i == 0 ? "" : "|") + l_field;
    }
    return l_result + (l_result.empty() ? "" : "|") + "All files (*)|*";
}
