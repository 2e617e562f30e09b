/*
 * Drives a TextPanel and the TextCtrl inside it with made-up key, mouse and drop events, then
 * compares the text, the selection, the modified flag and the files on disk with what is expected.
 * The fixture gives each test a frame and a panel of its own, and its helpers hand events straight
 * to the control, so a result can be read on the next line. Tests that run a table of edits or
 * saves reload or rebuild the editor at the start of each case, so that no case sees the text of
 * the one before. Questions recorded by the scripted dialogs add up over a test, so cases count
 * them before acting.
 */
#include "ScriptedDialogs.h"
#include "TextPanel.h"

#include <TemporaryFolder.h>

#include <Velmor3D/render_system/Log.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>

#include <filesystem>
#include <functional>
#include <string>

namespace
{
// One editor with line numbers in a frame of its own, its dialogs answered by the test's script; the log
// goes to "viewer.log" in the folder.
class TextPanelTest : public TemporaryFolder
{
protected:
    // The base class goes first because the log's path is built with PathOf. The panel is a child
    // of the frame, which therefore owns it, and m_pText belongs to the panel in turn; none of the
    // three pointers is to be deleted by a test.
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        Velmor3D::Log::SetFileName(PathOf("viewer.log"));
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "Editor", wxDefaultPosition, wxSize(600, 400));
        m_pPanel = new TextPanel(m_pFrame, wxID_ANY, wxPoint(0, 0), m_pFrame->GetClientSize(), 0, true);
        m_pFrame->Show();
        m_pFrame->Layout();
        m_pText = m_pPanel->GetTextCtrl();
    }

    // A frame's Destroy only puts it on the toolkit's list of pending deletions. ProcessIdle
    // empties that list, so the frame and its panel are really gone before the next test builds
    // its own. The log is then pointed away from the folder before the base class tears down.
    void TearDown() override
    {
        m_pFrame->Destroy();
        wxTheApp->ProcessIdle();
        Velmor3D::Log::SetFileName("");
        TemporaryFolder::TearDown();
    }

    // p_text in "shader.glsl", loaded: the editor holds it unmodified.
    void Load(const std::string& p_text)
    {
        // The file is rewritten on each call, so a case that saved over "shader.glsl" does not
        // affect the next one. The checks need a helper that returns void, as the ASSERT macros
        // leave the function with a plain return.
        WriteBytes(PathOf("shader.glsl"), p_text);
        ASSERT_TRUE(m_pPanel->LoadFile(wxString::FromUTF8(PathOf("shader.glsl"))));
        ASSERT_FALSE(m_pPanel->IsModified());
    }

    // The key pressed and released as the toolkit reports it, with the modifiers held (wxMOD_SHIFT...).
    void Press(int p_iKey, int p_iModifiers = wxMOD_NONE)
    {
        // No wxEVT_CHAR is sent, so this suits keys handled on key down, such as Tab, the arrows
        // or Ctrl+S. Letters that should end up in the text go through Type.
        Key(wxEVT_KEY_DOWN, p_iKey, p_iModifiers);
        Key(wxEVT_KEY_UP, p_iKey, p_iModifiers);
    }

    // A character typed: its key, then the character it makes.
    void Type(char p_char)
    {
        // Key events carry the upper case code of a letter whatever is typed, while the character
        // event carries the letter itself: 'a' gives key 'A', then character 'a', then key 'A'
        // released.
        Key(wxEVT_KEY_DOWN, wxToupper(p_char), wxMOD_NONE);
        Key(wxEVT_CHAR, p_char, wxMOD_NONE);
        Key(wxEVT_KEY_UP, wxToupper(p_char), wxMOD_NONE);
    }

    // Fills the fields a real event would have and delivers it at once with HandleWindowEvent,
    // without going through the event queue. No event loop has to run for the control to react.
    void Key(wxEventType p_type, int p_iKey, int p_iModifiers)
    {
        wxKeyEvent l_event(p_type);
        l_event.m_keyCode = p_iKey;
        // Codes from WXK_START upwards are keys without a character, such as the arrows and
        // function keys, so they get WXK_NONE. Below it the code serves as the character too: 'S'
        // gives 'S', and WXK_TAB gives the tab character.
        l_event.m_uniChar = p_iKey < WXK_START ? p_iKey : WXK_NONE;
        l_event.SetShiftDown((p_iModifiers & wxMOD_SHIFT) != 0);
        l_event.SetControlDown((p_iModifiers & wxMOD_CONTROL) != 0);
        l_event.SetAltDown((p_iModifiers & wxMOD_ALT) != 0);
        l_event.SetEventObject(m_pText);
        l_event.SetId(m_pText->GetId());
        m_pText->HandleWindowEvent(l_event);
    }

    // p_text on the clipboard, or on the primary selection that a middle click pastes.
    static void PutOnClipboard(const wxString& p_text, bool p_bPrimary)
    {
        // The choice of selection stays in force on the shared clipboard object until it is
        // changed, so it is set before opening and put back to the ordinary clipboard at the end.
        // Otherwise a later paste would read from the primary selection.
        wxTheClipboard->UsePrimarySelection(p_bPrimary);
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(p_text));
        wxTheClipboard->Close();
        wxTheClipboard->UsePrimarySelection(false);
    }

    // The newline ties the match to the end of a line, while anything may stand before p_line. The
    // whole log of the test is searched, so a line written by an earlier case counts as well.
    bool Logged(const std::string& p_line) const
    {
        return ReadBytes(PathOf("viewer.log")).find(p_line + "\n") != std::string::npos;
    }

    wxFrame* m_pFrame = nullptr;
    // Some tests destroy the panel and build another; both this pointer and m_pText must then be
    // set again, since the control goes with its panel.
    TextPanel* m_pPanel = nullptr;
    TextCtrl* m_pText = nullptr;
    // One script serves the whole test: its list of questions keeps growing from case to case, and
    // an index taken before an action marks the first question that action asked.
    ScriptedDialogs m_dialogs;
};

// An end of the selection moves by one for each tab added or removed before it. With Tab over 8 to
// 20, one tab goes in before the start and three before the end, giving 9 to 23. A selection that
// ends right at the start of a line counts that line too: 6 to 18 indents the line at 18 and ends
// at 21, after its new tab.
TEST_F(TextPanelTest, TabAndShiftTabIndentTheLinesOfTheSelectionAndKeepItOnTheSameCharacters)
{
    struct Case
    {
        const char* m_name;
        const char* m_text;
        // Selection ends are offsets from the start of the text, with a tab or a newline counting
        // as one. When both are equal there is only a caret, and Tab inserts a character instead
        // of indenting the line.
        int m_iFrom;
        int m_iTo;
        int m_iModifiers;
        const char* m_result;
        int m_iNewFrom;
        int m_iNewTo;
    };
    // Lines start at 0, 6, 12, 18 and 24 in the text without tabs.
    const char* const l_plain = "line1\nline2\nline3\nline4\nline5";
    // The same lines with three tabs added: they now start at 0, 6, 13, 20 and 27, which is why
    // the ends 9 and 23 still sit on the characters that were at 8 and 20.
    const char* const l_indented = "line1\n\tline2\n\tline3\n\tline4\nline5";
    const Case l_cases[] = {
        {"Tab over lines 2 to 4", l_plain, 8, 20, wxMOD_NONE, l_indented, 9, 23},
        {"Shift+Tab over them again", l_indented, 9, 23, wxMOD_SHIFT, l_plain, 8, 20},
        {"Tab within one line", l_plain, 7, 9, wxMOD_NONE, "line1\n\tline2\nline3\nline4\nline5", 8, 10},
        {"Tab from the start of a line", l_plain, 6, 9, wxMOD_NONE, "line1\n\tline2\nline3\nline4\nline5", 7,
         10},
        {"Tab up to the start of a line indents that line too", l_plain, 6, 18, wxMOD_NONE, l_indented, 7,
         21},
        {"Shift+Tab where only some lines start with a tab", "line1\n\tline2\nline3\n\tline4\nline5", 8, 22,
         wxMOD_SHIFT, l_plain, 7, 20},
        {"Shift+Tab where the first line has no tab", "line1\nline2\n\tline3\nline4", 8, 15, wxMOD_SHIFT,
         "line1\nline2\nline3\nline4", 8, 14},
        {"Shift+Tab before a line's tab", "\tline1\n\tline2", 0, 9, wxMOD_SHIFT, "line1\nline2", 0, 7},
        {"Shift+Tab from before the tab of a line after the first", "line1\n\tline2\n\tline3", 6, 14,
         wxMOD_SHIFT, "line1\nline2\nline3", 6, 12},
        {"Shift+Tab up to the start of a line", "\tline1\n\tline2", 1, 7, wxMOD_SHIFT, "line1\nline2", 0, 6},
        {"Shift+Tab with no tab to remove", l_plain, 8, 20, wxMOD_SHIFT, l_plain, 8, 20},
        {"Tab without a selection inserts one tab", l_plain, 8, 8, wxMOD_NONE,
         "line1\nli\tne2\nline3\nline4\nline5", 9, 9},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        Load(l_case.m_text);
        m_pText->SetSelection(l_case.m_iFrom, l_case.m_iTo);
        Press(WXK_TAB, l_case.m_iModifiers);
        EXPECT_EQ(m_pText->GetText(), l_case.m_result);
        EXPECT_EQ(m_pText->GetSelectionStart(), l_case.m_iNewFrom);
        EXPECT_EQ(m_pText->GetSelectionEnd(), l_case.m_iNewTo);
        // The expected flag comes from comparing the two texts, so a Shift+Tab that finds no tab
        // to remove must leave the editor unmodified.
        const bool l_bChanged = std::string(l_case.m_text) != l_case.m_result;
        EXPECT_EQ(m_pPanel->IsModified(), l_bChanged);
        // One undo takes the whole block back.
        m_pText->Undo();
        // Where the key changed nothing, the undo must have nothing to take back either. This also
        // shows that loading a file is not itself a step that can be undone, or the text would
        // vanish here.
        EXPECT_EQ(m_pText->GetText(), l_case.m_text);
    }
}

// Each case makes one kind of edit and checks the flag against the table and against the text
// itself. A flag set without a change fails, and so does a change that leaves the flag clear.
TEST_F(TextPanelTest, EveryChangeOfTheTextMarksItModifiedAndNothingElseDoes)
{
    struct Case
    {
        const char* m_name;
        // The caret's place, or the selection's start when it has an end.
        int m_iFrom;
        int m_iTo;
        // Run after the file is loaded, the control has the focus and the selection is set, so
        // each action starts from the same state.
        std::function<void()> m_edit;
        bool m_bModified;
    };
    const std::string l_text = "void main()\n{\n}\n";
    // The text has 12 + 2 + 2 = 16 characters, so this is the caret's place after the last
    // newline, where Delete has nothing in front of it.
    const int l_iEnd = static_cast<int>(l_text.size());
    const Case l_cases[] = {
        {"a letter", 0, 0, [this] { Type('a'); }, true},
        {"Enter", 0, 0, [this] { Press(WXK_RETURN); }, true},
        {"Back after a character", 1, 1, [this] { Press(WXK_BACK); }, true},
        {"Delete before a character", 0, 0, [this] { Press(WXK_DELETE); }, true},
        {"Back at the start", 0, 0, [this] { Press(WXK_BACK); }, false},
        {"Delete at the end", l_iEnd, l_iEnd, [this] { Press(WXK_DELETE); }, false},
        {"moves", 4, 4,
         [this]
         {
             for (const int l_iKey :
                  {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, WXK_HOME, WXK_END, WXK_PAGEUP, WXK_PAGEDOWN})
             {
                 Press(l_iKey);
                 // With Shift held the same keys stretch the selection, which must not count as a
                 // change of the text.
                 Press(l_iKey, wxMOD_SHIFT);
             }
         },
         false},
        {"function keys and modifiers", 4, 4,
         [this]
         {
             for (const int l_iKey : {WXK_F1, WXK_F5, WXK_F12, WXK_SHIFT, WXK_CONTROL, WXK_ALT, WXK_ESCAPE,
                                      WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL, WXK_PAUSE, WXK_MENU})
             {
                 Press(l_iKey);
             }
         },
         false},
        {"a copy", 0, 4, [this] { Press('C', wxMOD_CONTROL); }, false},
        {"a cut", 0, 4, [this] { Press('X', wxMOD_CONTROL); }, true},
        {"a cut of nothing", 4, 4, [this] { Press('X', wxMOD_CONTROL); }, false},
        {"an undo with nothing to undo", 4, 4, [this] { Press('Z', wxMOD_CONTROL); }, false},
        {"a Tab", 4, 4, [this] { Press(WXK_TAB); }, true},
        {"a Shift+Tab over lines without a tab", 0, 14, [this] { Press(WXK_TAB, wxMOD_SHIFT); }, false},
        {"a paste", 4, 4,
         [this]
         {
             PutOnClipboard("pasted", false);
             m_pText->Paste();
         },
         true},
        {"a drop",
         4,
         4,
         [this]
         {
             // As the toolkit's drop target hands a drag over to the control.
             m_pText->DoDragEnter(60, 5, wxDragCopy);
             m_pText->DoDragOver(60, 5, wxDragCopy);
             // The margins take 40 pixels, as the last test checks, so x = 60 falls 20 pixels into
             // the text area and not on the line numbers.
             m_pText->DoDropText(60, 5, "dropped");
         },
         true},
        {"a middle click", 4, 4,
         [this]
         {
             PutOnClipboard("selected", true);
             // The paste is expected on the release of the button, so no press is sent. The click
             // carries its own position because that is where the text goes in, whatever the
             // caret's place.
             wxMouseEvent l_click(wxEVT_MIDDLE_UP);
             l_click.SetPosition(wxPoint(60, 5));
             l_click.SetEventObject(m_pText);
             m_pText->HandleWindowEvent(l_click);
         },
         true},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        Load(l_text);
        m_pText->SetFocus();
        m_pText->SetSelection(l_case.m_iFrom, l_case.m_iTo);
        l_case.m_edit();
        EXPECT_EQ(m_pPanel->IsModified(), l_case.m_bModified) << m_pText->GetText();
        // Compares the text with the loaded one as well, so that a wrong entry in the table cannot
        // hide behind a flag that happens to agree with it.
        EXPECT_EQ(m_pText->GetText() != l_text, l_case.m_bModified) << m_pText->GetText();
    }
}

TEST_F(TextPanelTest, AFileIsReadAndWrittenByteForByte)
{
    // Line ends of either kind, tabs, UTF-8 and a byte that starts no UTF-8 character.
    const std::string l_bytes = "#version 120\r\n// caf\xc3\xa9 \xff\n\tvoid main() {}\n";
    Load(l_bytes);
    // Three line ends make four lines, the last one empty. The "\r\n" counts as a single end;
    // taken as two it would give five.
    EXPECT_EQ(m_pText->GetLineCount(), 4);
    EXPECT_EQ(m_pPanel->GetFileName(), wxString::FromUTF8(PathOf("shader.glsl")));
    ASSERT_TRUE(m_pPanel->SaveFile(wxString::FromUTF8(PathOf("copy.glsl"))));
    EXPECT_EQ(ReadBytes(PathOf("copy.glsl")), l_bytes);
    // Saving under another name makes that name the editor's file, so the next save without a name
    // goes there.
    EXPECT_EQ(m_pPanel->GetFileName(), wxString::FromUTF8(PathOf("copy.glsl")));
    // Nothing is left beside the file.
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"copy.glsl", "shader.glsl", "viewer.log"}));
}

// The editor is filled before each failing load, so the empty text afterwards is the work of that
// load and not a leftover of a fresh editor.
TEST_F(TextPanelTest, AFileThatCannotBeReadLeavesTheEditorEmptyWithALogLine)
{
    struct Case
    {
        const char* m_name;
        std::function<std::string()> m_make;
    };
    const Case l_cases[] = {
        {"a missing file", [this] { return PathOf("missing.glsl"); }},
        {"a folder",
         [this]
         {
             std::filesystem::create_directory(PathOf("folder.glsl"));
             return PathOf("folder.glsl");
         }},
        {"a file too large to be a source",
         [this]
         {
             WriteBytes(PathOf("huge.glsl"), "");
             // Growing the file sets its size to 67,108,864 bytes without the test having to build
             // that much text in memory.
             std::filesystem::resize_file(PathOf("huge.glsl"), 64u * 1024u * 1024u);
             return PathOf("huge.glsl");
         }},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        Load("void main() {}\n");
        const std::string l_path = l_case.m_make();
        EXPECT_FALSE(m_pPanel->LoadFile(wxString::FromUTF8(l_path)));
        EXPECT_EQ(m_pText->GetText(), "");
        EXPECT_FALSE(m_pPanel->IsModified());
        // Each case uses a path of its own, so the line found cannot come from an earlier case in
        // the same log.
        EXPECT_TRUE(Logged("TextCtrl :: LoadFile - can't read " + l_path));
    }
}

TEST_F(TextPanelTest, OnlyAWriteThatReachedTheFileClearsTheModifiedFlag)
{
    struct Case
    {
        const char* m_name;
        // The editor's file, or none.
        bool m_bNamed;
        // Queues the answers before the save starts, as the dialogs are answered while the save is
        // still running.
        std::function<void(ScriptedDialogs&, const std::string&)> m_script;
        std::function<bool(TextPanel&, TextCtrl&)> m_save;
        // Where the text is written, in the folder; none when nothing is.
        const char* m_written;
    };
    // A key press returns nothing, so success is read from the modified flag. The panel is looked
    // up through the fixture when the key is sent, so this also works after a case has replaced
    // it.
    const auto l_ctrlS = [this](TextPanel&, TextCtrl&)
    {
        Press('S', wxMOD_CONTROL);
        return !m_pPanel->IsModified();
    };
    const auto l_nothing = [](ScriptedDialogs&, const std::string&) {};
    const auto l_choose = [](const char* p_name)
    {
        return [p_name](ScriptedDialogs& p_dialogs, const std::string& p_folder)
        { p_dialogs.AnswerFile(wxString::FromUTF8(p_folder + "/" + p_name)); };
    };
    const Case l_cases[] = {
        {"a write to the file named", true, l_nothing,
         [this](TextPanel& p_panel, TextCtrl&)
         { return p_panel.SaveFile(wxString::FromUTF8(PathOf("other.glsl"))); },
         "other.glsl"},
        {"a write into a folder that does not exist", true, l_nothing,
         [this](TextPanel& p_panel, TextCtrl&)
         { return p_panel.SaveFile(wxString::FromUTF8(PathOf("missing/other.glsl"))); },
         nullptr},
        {"a write without a name, the file chosen", false, l_choose("chosen.glsl"),
         [](TextPanel& p_panel, TextCtrl&) { return p_panel.SaveFile(wxEmptyString); }, "chosen.glsl"},
        {"a write without a name, the file dialog cancelled", false, l_choose(""),
         [](TextPanel& p_panel, TextCtrl&) { return p_panel.SaveFile(wxEmptyString); }, nullptr},
        {"Ctrl+S with a file", true, l_nothing, l_ctrlS, "shader.glsl"},
        {"Ctrl+S without a file, the file dialog cancelled", false, l_choose(""), l_ctrlS, nullptr},
        {"Ctrl+S into a folder that does not exist", false, l_choose("missing/chosen.glsl"), l_ctrlS,
         nullptr},
        // Last: the editor keeps the file it chose for the check below.
        {"Ctrl+S without a file, the file chosen", false, l_choose("chosen.glsl"), l_ctrlS, "chosen.glsl"},
    };
    const wxString l_edited = "void main() { gl_FragColor = vec4(1.0); }\n";
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // Each case starts with "old" in the first file and without the two others, so a file
        // written by an earlier case cannot pass for the result of this one. Removing a file that
        // is not there is no error.
        WriteBytes(PathOf("shader.glsl"), "old");
        std::filesystem::remove(PathOf("other.glsl"));
        std::filesystem::remove(PathOf("chosen.glsl"));
        if (l_case.m_bNamed)
        {
            Load("old");
        }
        else
        {
            // A fresh editor has no file.
            m_pPanel->Destroy();
            m_pPanel = new TextPanel(m_pFrame, wxID_ANY, wxPoint(0, 0), m_pFrame->GetClientSize(), 0, true);
            m_pText = m_pPanel->GetTextCtrl();
        }
        m_pText->SetText(l_edited);
        ASSERT_TRUE(m_pPanel->IsModified());
        const size_t l_uiAsked = m_dialogs.GetQuestions().size();
        l_case.m_script(m_dialogs, m_folder.string());
        const bool l_bSaved = l_case.m_save(*m_pPanel, *m_pText);
        EXPECT_EQ(l_bSaved, l_case.m_written != nullptr);
        EXPECT_EQ(m_pPanel->IsModified(), !l_bSaved);
        EXPECT_EQ(m_pText->GetText(), l_edited);
        // The first file takes the new text only when it is the one saved to. After a save
        // elsewhere, or a failed one, it must still hold "old".
        EXPECT_EQ(ReadBytes(PathOf("shader.glsl")),
                  l_case.m_written && std::string(l_case.m_written) == "shader.glsl" ? l_edited.ToStdString()
                                                                                     : "old");
        if (l_case.m_written)
        {
            EXPECT_EQ(ReadBytes(PathOf(l_case.m_written)), l_edited);
            EXPECT_EQ(m_pPanel->GetFileName(), wxString::FromUTF8(PathOf(l_case.m_written)));
        }
        // A file dialog, when one was asked for, for GLSL files to be written.
        for (size_t i = l_uiAsked; i < m_dialogs.GetQuestions().size(); ++i)
        {
            const ScriptedDialogs::Question& l_question = m_dialogs.GetQuestions()[i];
            EXPECT_EQ(l_question.m_title, "Choisissez un fichier");
            EXPECT_EQ(l_question.m_text, "GLSL File (*.glsl)|*.glsl;*.GLSL|All files (*)|*");
            EXPECT_EQ(l_question.m_lStyle, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        }
    }
    // The file chosen is the editor's from then on: Ctrl+S writes it without asking.
    m_pText->SetText("again");
    Press('S', wxMOD_CONTROL);
    EXPECT_FALSE(m_pPanel->IsModified());
    EXPECT_EQ(ReadBytes(PathOf("chosen.glsl")), "again");
}

// The return value says whether the caller may go on, which is not the same as having saved: No
// goes on with the changes still marked, while Cancel, a cancelled file dialog and a failed write
// all stop it.
TEST_F(TextPanelTest, TheSavePromptWritesDiscardsOrKeepsTheChanges)
{
    struct Case
    {
        const char* m_name;
        bool m_bNamed;
        int m_iButton;
        // The file chosen when the editor has none; empty for a cancelled file dialog.
        const char* m_chosen;
        bool m_bGoOn;
        bool m_bModified;
    };
    const Case l_cases[] = {
        {"Yes, with a file", true, wxYES, nullptr, true, false},
        {"Yes, without a file, one chosen", false, wxYES, "chosen.glsl", true, false},
        {"Yes, without a file, the file dialog cancelled", false, wxYES, "", false, true},
        {"Yes, the write failing", false, wxYES, "missing/chosen.glsl", false, true},
        {"No", true, wxNO, nullptr, true, true},
        {"Cancel", true, wxCANCEL, nullptr, false, true},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        m_pPanel->Destroy();
        m_pPanel = new TextPanel(m_pFrame, wxID_ANY, wxPoint(0, 0), m_pFrame->GetClientSize(), 0, true);
        m_pText = m_pPanel->GetTextCtrl();
        if (l_case.m_bNamed)
        {
            Load("old");
        }
        // Nothing to ask about yet.
        EXPECT_TRUE(m_pText->AskToSave());
        m_pText->SetText("new");
        // Taken after the first AskToSave and before the second, so the question at this index is
        // the save prompt itself; a file dialog, if there is one, comes after it.
        const size_t l_uiAsked = m_dialogs.GetQuestions().size();
        m_dialogs.AnswerMessage(l_case.m_iButton);
        // A null pointer means that no file dialog is expected and no answer is queued, while an
        // empty string queues the answer of a cancelled one.
        if (l_case.m_chosen)
        {
            m_dialogs.AnswerFile(*l_case.m_chosen ? wxString::FromUTF8(PathOf(l_case.m_chosen)) : wxString());
        }
        EXPECT_EQ(m_pText->AskToSave(), l_case.m_bGoOn);
        EXPECT_EQ(m_pPanel->IsModified(), l_case.m_bModified);
        EXPECT_EQ(m_pText->GetText(), "new");
        ASSERT_GT(m_dialogs.GetQuestions().size(), l_uiAsked);
        const ScriptedDialogs::Question& l_prompt = m_dialogs.GetQuestions()[l_uiAsked];
        EXPECT_EQ(l_prompt.m_text, "Enregistrer les modifications?");
        EXPECT_EQ(l_prompt.m_title, l_case.m_bNamed ? wxString::FromUTF8(PathOf("shader.glsl")) : wxString());
        EXPECT_EQ(l_prompt.m_lStyle, wxYES_NO | wxCANCEL);
    }
}

// The occurrences are at 0, 11 and 23. The search does not wrap: FindNext fails at the last one
// and FindPrevious at the first, and a failed search leaves the selection where it was, so
// FindPrevious can go on from 23 to 11.
TEST_F(TextPanelTest, SearchFindsEachOccurrenceInTurnAndGoesBack)
{
    Load("alpha beta\nalpha\ngamma alpha Alpha\n");
    const auto l_selected = [this]
    { return std::make_pair(m_pText->GetSelectionStart(), m_pText->GetSelectionEnd()); };
    EXPECT_FALSE(m_pPanel->Find("delta"));
    // FindNext takes no text and repeats the one last given to Find.
    EXPECT_FALSE(m_pPanel->FindNext());
    ASSERT_TRUE(m_pPanel->Find("alpha"));
    EXPECT_EQ(l_selected(), std::make_pair(0, 5));
    EXPECT_TRUE(m_pPanel->FindNext());
    EXPECT_EQ(l_selected(), std::make_pair(11, 16));
    EXPECT_TRUE(m_pPanel->FindNext());
    EXPECT_EQ(l_selected(), std::make_pair(23, 28));
    // The case counts.
    EXPECT_FALSE(m_pPanel->FindNext());
    EXPECT_TRUE(m_pPanel->FindPrevious());
    EXPECT_EQ(l_selected(), std::make_pair(11, 16));
    EXPECT_TRUE(m_pPanel->FindPrevious());
    EXPECT_EQ(l_selected(), std::make_pair(0, 5));
    EXPECT_FALSE(m_pPanel->FindPrevious());
    // A shorter text in place of one: the next search goes on right after it.
    m_pPanel->Replace("a");
    EXPECT_EQ(m_pText->GetText(), "a beta\nalpha\ngamma alpha Alpha\n");
    EXPECT_TRUE(m_pPanel->FindNext());
    // The replacement is four characters shorter than "alpha", so the occurrence that was at 11 is
    // now at 11 - 4 = 7.
    EXPECT_EQ(l_selected(), std::make_pair(7, 12));
    EXPECT_TRUE(m_pPanel->IsModified());
}

TEST_F(TextPanelTest, AFoundLineAndALineGoneToComeIntoView)
{
    std::string l_text;
    for (int i = 1; i <= 100; ++i)
    {
        l_text += "line " + std::to_string(i) + "\n";
    }
    Load(l_text);
    ASSERT_TRUE(m_pPanel->Find("line 50\n"));
    EXPECT_EQ(m_pText->LineFromPosition(m_pText->GetSelectionStart()), 49);
    EXPECT_EQ(m_pText->GetFirstVisibleLine(), 40);
    struct Case
    {
        int m_iLine;
        int m_iPosition;
    };
    // Lines from 1; one the text does not have goes to its start.
    const Case l_cases[] = {{2, 7}, {20, m_pText->PositionFromLine(19)}, {1, 0}, {0, 0}, {-3, 0}, {102, 0}};
    for (const Case& l_case : l_cases)
    {
        m_pPanel->GoToLine(l_case.m_iLine);
        EXPECT_EQ(m_pText->GetCurrentPos(), l_case.m_iPosition) << l_case.m_iLine;
    }
    m_pPanel->GoToLine(70);
    EXPECT_EQ(m_pText->GetFirstVisibleLine(), 60);
}

TEST_F(TextPanelTest, TheTextIsMonospaceWithItsLineNumbersBeside)
{
    const wxString l_narrow = "iiiiiiii";
    const wxString l_wide = "WWWWWWWW";
    // Without this check, two widths of zero would pass the comparison below.
    EXPECT_GT(m_pText->TextWidth(wxSTC_STYLE_DEFAULT, l_narrow), 0);
    EXPECT_EQ(m_pText->TextWidth(wxSTC_STYLE_DEFAULT, l_narrow),
              m_pText->TextWidth(wxSTC_STYLE_DEFAULT, l_wide));
    // Style 0 is the one that unstyled text is drawn in, and it has a font of its own, so the
    // default style being monospace does not settle it.
    EXPECT_EQ(m_pText->TextWidth(0, l_narrow), m_pText->TextWidth(0, l_wide));
    EXPECT_EQ(m_pText->GetMarginType(0), wxSTC_MARGIN_NUMBER);
    // The sum over three margins matters because the control gives margin 1 a width of its own by
    // default; a width left there would shift the text, with or without line numbers.
    EXPECT_EQ(m_pText->GetMarginWidth(0) + m_pText->GetMarginWidth(1) + m_pText->GetMarginWidth(2), 40);
    // Also a child of the frame, so it is deleted along with the first panel in TearDown.
    TextPanel* l_pWithout = new TextPanel(m_pFrame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100), 0, false);
    const TextCtrl* l_pText = l_pWithout->GetTextCtrl();
    EXPECT_EQ(l_pText->GetMarginWidth(0) + l_pText->GetMarginWidth(1) + l_pText->GetMarginWidth(2), 0);
}
} // namespace
