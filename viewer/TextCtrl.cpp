#include "TextCtrl.h"

#include "StringConverter.h"
#include "ViewerDialogs.h"

#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/AtomicFile.h>
#include <VelmorUtils/File.h>

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/font.h>

#include <cstdint>
#include <vector>

using Velmor::Utils::AtomicFile;
using Velmor::Utils::File;

namespace
{
// A shader source is a few kilobytes: a file beyond this is no source to edit, and is never read whole.
constexpr int64_t c_iMaxFileSize = 16 * 1024 * 1024;

// The bytes of a whole file; none when it cannot be read or is too large to edit.
bool ReadBytes(const wxString& p_file, std::vector<char>& p_bytes)
{
    File l_file(StringConverter::ToVelmor(p_file), File::eRead | File::eBinary);
    const int64_t l_iLength = l_file.IsOk() ? l_file.GetLength() : -1;
    if (l_iLength < 0 || l_iLength > c_iMaxFileSize)
    {
        return false;
    }
    p_bytes.resize(static_cast<size_t>(l_iLength));
    return l_file.ReadArray(p_bytes.data(), p_bytes.size()) == p_bytes.size();
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TextCtrl, wxStyledTextCtrl)
    EVT_KEY_DOWN(TextCtrl::OnKeyDown)
    EVT_KEY_UP(TextCtrl::OnKeyUp)
    EVT_STC_MODIFIED(wxID_ANY, TextCtrl::OnModified)
wxEND_EVENT_TABLE()
// clang-format on

TextCtrl::TextCtrl(wxWindow* p_pParent, wxWindowID p_id, const wxString& p_value,
                   const wxPoint& p_position, const wxSize& p_size, long p_style)
    : wxStyledTextCtrl(p_pParent, p_id, p_position, p_size, p_style, "text")
{
    // The family alone: a face the machine lacks would fall back to a proportional one.
    const wxFont l_font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    StyleSetFont(wxSTC_STYLE_DEFAULT, l_font);
    StyleClearAll();
    SetUseTabs(true);
    // The horizontal scroll bar only for lines wider than the window.
    SetScrollWidth(1);
    SetScrollWidthTracking(true);
    SetText(p_value);
    EmptyUndoBuffer();
    m_bModified = false;
}

TextCtrl::~TextCtrl()
{
    // The control copies each selection it makes to the primary selection, where the toolkit's clipboard
    // would keep the copy past the control, and never free it: the selection goes with its text, as a
    // native text's does.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
}

bool TextCtrl::Save()
{
    const wxString l_file = m_filename.empty() ? ChooseSaveFile() : m_filename;
    return !l_file.empty() && SaveFile(l_file);
}

wxString TextCtrl::ChooseSaveFile()
{
    return ViewerDialogs::Get().ChooseFile(this, wxString::FromUTF8("Choisissez un fichier"),
                                           wxString::FromUTF8("GLSL File (*.glsl)|*.glsl"),
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

bool TextCtrl::AskToSave()
{
    if (!m_bModified)
    {
        return true;
    }
    switch (ViewerDialogs::Get().ShowMessage(this, wxString::FromUTF8("Enregistrer les modifications?"),
                                             m_filename, wxYES_NO | wxCANCEL))
    {
    case wxYES:
        return Save();
    case wxNO:
        return true;
    default:
        return false;
    }
}

void TextCtrl::GoToLine(int p_iLine)
{
    GotoPos(p_iLine > 1 && p_iLine <= GetLineCount() ? PositionFromLine(p_iLine - 1) : 0);
}

bool TextCtrl::DoLoadFile(const wxString& p_file, int)
{
    std::vector<char> l_bytes;
    const bool l_bRead = ReadBytes(p_file, l_bytes);
    ClearAll();
    if (l_bRead && !l_bytes.empty())
    {
        AddTextRaw(l_bytes.data(), static_cast<int>(l_bytes.size()));
    }
    EmptyUndoBuffer();
    GotoPos(0);
    m_filename = p_file;
    m_bModified = false;
    if (!l_bRead)
    {
        Velmor3D::Log::LogMessage("TextCtrl :: LoadFile - can't read " + StringConverter::ToVelmor(p_file));
    }
    return l_bRead;
}

bool TextCtrl::DoSaveFile(const wxString& p_file, int)
{
    const wxCharBuffer l_text = GetTextRaw();
    AtomicFile l_file(StringConverter::ToVelmor(p_file), File::eWrite | File::eBinary);
    const bool l_bWritten = l_file.IsOk() &&
                            l_file.WriteArray(l_text.data(), l_text.length()) == l_text.length() &&
                            l_file.Commit();
    if (!l_bWritten)
    {
        Velmor3D::Log::LogMessage("TextCtrl :: SaveFile - can't write " + StringConverter::ToVelmor(p_file));
        return false;
    }
    m_filename = p_file;
    m_bModified = false;
    return true;
}

void TextCtrl::_indentSelection(bool p_bUnindent)
{
    const int l_iFrom = GetSelectionStart();
    const int l_iTo = GetSelectionEnd();
    int l_iNewFrom = l_iFrom;
    int l_iNewTo = l_iTo;
    BeginUndoAction();
    // From the last line up, so that the start of each line still to change stays where it was.
    for (int l_iLine = LineFromPosition(l_iTo); l_iLine >= LineFromPosition(l_iFrom); --l_iLine)
    {
        const int l_iStart = PositionFromLine(l_iLine);
        if (!p_bUnindent)
        {
            InsertText(l_iStart, "\t");
            l_iNewFrom += l_iFrom >= l_iStart ? 1 : 0;
            l_iNewTo += l_iTo >= l_iStart ? 1 : 0;
        }
        else if (GetCharAt(l_iStart) == '\t')
        {
            DeleteRange(l_iStart, 1);
            l_iNewFrom -= l_iFrom > l_iStart ? 1 : 0;
            l_iNewTo -= l_iTo > l_iStart ? 1 : 0;
        }
    }
    EndUndoAction();
    SetSelection(l_iNewFrom, l_iNewTo);
}

void TextCtrl::OnKeyDown(wxKeyEvent& p_event)
{
    // Without a selection the control inserts the tab itself.
    if (p_event.GetKeyCode() == WXK_TAB && !p_event.ControlDown() && !p_event.AltDown() &&
        GetSelectionStart() != GetSelectionEnd())
    {
        _indentSelection(p_event.ShiftDown());
        return;
    }
    p_event.Skip();
}

void TextCtrl::OnKeyUp(wxKeyEvent& p_event)
{
    if (p_event.ControlDown() && (p_event.GetKeyCode() == 'S' || p_event.GetKeyCode() == 's'))
    {
        Save();
    }
    p_event.Skip();
}

void TextCtrl::OnModified(wxStyledTextEvent& p_event)
{
    if (p_event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))
    {
        m_bModified = true;
    }
    p_event.Skip();
}
