#pragma once

#include <wx/stc/stc.h>

// The text of one GLSL source file: it remembers its file, knows whether it holds changes not yet
// written, indents and unindents the lines of a selection with Tab and Shift+Tab, and writes itself on
// Ctrl+S. Shown in a monospace font; no syntax colouring.
class TextCtrl : public wxStyledTextCtrl
{
public:
    TextCtrl(wxWindow* p_pParent, wxWindowID p_id, const wxString& p_value, const wxPoint& p_position,
             const wxSize& p_size, long p_style);
    ~TextCtrl() override;

    // Whether the text changed since it was last loaded or written: every change of the text counts,
    // whatever made it, and nothing else does.
    bool IsModified() const override { return m_bModified; }
    // The file last loaded or written; empty before.
    wxString GetFileName() const { return m_filename; }
    // Writes the text to its file, asking for one when it has none. False when the user cancelled or the
    // write failed: the text stays as it is, still modified.
    bool Save();
    // Asks the user for a file to write the text to; empty when cancelled.
    wxString ChooseSaveFile();
    // When the text holds changes not written, asks whether to write them: false when the user cancels or
    // the write fails, so that the caller keeps the text and its changes.
    bool AskToSave();
    // The insertion point to the start of line p_iLine, counted from 1; to the start of the text for a line
    // the text does not have.
    void GoToLine(int p_iLine);

protected:
    // The toolkit's LoadFile and SaveFile come here. The file's bytes are the text, unconverted; a file that
    // cannot be read leaves the text empty, with a log line. A write goes beside the file and takes its
    // place only once whole: only then is the text no longer modified.
    bool DoLoadFile(const wxString& p_file, int p_iType) override;
    bool DoSaveFile(const wxString& p_file, int p_iType) override;

private:
    // Adds (or, p_bUnindent, removes) one leading tab on every line the selection touches, keeping the
    // selection on the same characters.
    void _indentSelection(bool p_bUnindent);

    void OnKeyDown(wxKeyEvent& p_event);
    void OnKeyUp(wxKeyEvent& p_event);
    void OnModified(wxStyledTextEvent& p_event);

    bool m_bModified = false;

    wxDECLARE_EVENT_TABLE();
};
