#pragma once

#include "TextCtrl.h"

#include <vector>

#include <wx/panel.h>

// The editor of one GLSL source: its text, with the line numbers in a margin on its left, and a search
// through it.
class TextPanel : public wxPanel
{
public:
    // With p_bLineNumbers the text starts 40 pixels to the right, past its line numbers.
    TextPanel(wxWindow* p_pParent, wxWindowID p_id, const wxPoint& p_position, const wxSize& p_size,
              long p_style, bool p_bLineNumbers);

    // The text of p_file; a file that cannot be read leaves the editor empty, with a log line. False then.
    bool LoadFile(const wxString& p_file);
    // Writes the text to p_file, or, when p_file is empty, to a file the user chooses. False when the user
    // cancelled or the write failed: the text stays modified.
    bool SaveFile(const wxString& p_file);
    bool IsModified() const { return m_pText->IsModified(); }
    wxString GetFileName() const { return m_pText->GetFileName(); }
    TextCtrl* GetTextCtrl() const { return m_pText; }

    // Selects the first occurrence of p_text, with the case as given, and brings it into view. False when
    // the text holds none.
    bool Find(const wxString& p_text);
    // The next occurrence after the one shown; false when there is none.
    bool FindNext();
    // Back to the occurrence shown before the current one; false when the current one is the first.
    bool FindPrevious();
    // The occurrence shown becomes p_text; the next search goes on after it.
    void Replace(const wxString& p_text);
    // Brings line p_iLine, counted from 1, into view and puts the insertion point at its start.
    void GoToLine(int p_iLine);

private:
    // One occurrence found, in the order found.
    struct FindResult
    {
        // Counted from 1.
        int m_iLine;
        int m_iPosition;
        // Where the search for the next occurrence starts.
        int m_iEnd;
    };

    // Records and shows the first occurrence from p_iPosition on.
    bool _findFrom(int p_iPosition);
    void _show(const FindResult& p_result);
    // Scrolls so that line p_iLine, counted from 1, shows with nine lines above it.
    void _scrollTo(int p_iLine);
    int _searchedLength() const;

    TextCtrl* m_pText = nullptr;
    wxString m_searched;
    std::vector<FindResult> m_results;
    size_t m_current = 0;
};
