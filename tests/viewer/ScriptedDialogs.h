#pragma once

#include "ViewerDialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Answers the viewer's dialogs from a script written beforehand, installed for its own life: a dialog the
// script does not expect next fails the test and is answered as cancelled, so no modal loop ever runs.
class ScriptedDialogs : public ViewerDialogs
{
public:
    enum class eKind
    {
        eColour,
        eFile,
        eMessage,
        eModal,
    };

    // What the viewer asked: the title or caption, the wildcard or the text, the style.
    struct Question
    {
        eKind m_eKind;
        wxString m_title;
        wxString m_text;
        long m_lStyle = 0;
    };

    ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    // Fails the test when answers are left.
    ~ScriptedDialogs() override;

    void AnswerColour(const wxColour& p_colour);
    void CancelColour();
    // The path chosen; the empty path cancels.
    void AnswerFile(const wxString& p_path);
    void AnswerMessage(int p_iButton);
    // Shows the dialog without a modal loop and runs p_play on it; the dialog ends with what p_play returns.
    // A dialog that ends (ViewerDialogs::EndModal) hides and keeps its return code.
    void AnswerModal(std::function<int(wxDialog&)> p_play);

    const std::vector<Question>& GetQuestions() const { return m_questions; }

    bool ChooseColour(wxWindow* p_pParent, wxColour& p_colour) override;
    int ShowMessage(wxWindow* p_pParent, const wxString& p_text, const wxString& p_caption,
                    long p_lStyle) override;
    int ShowModal(wxDialog& p_dialog) override;

protected:
    wxString _chooseFile(wxWindow* p_pParent, const wxString& p_title, const wxString& p_wildcard,
                         long p_lStyle) override;

private:
    struct Answer
    {
        explicit Answer(eKind p_eKind) : m_eKind(p_eKind) {}

        eKind m_eKind;
        bool m_bConfirmed = false;
        wxColour m_colour;
        wxString m_path;
        int m_iButton = 0;
        std::function<int(wxDialog&)> m_play;
    };

    // The answer scripted for this question, none when the script expects another one or none.
    std::optional<Answer> _answer(const Question& p_question);

    std::deque<Answer> m_answers;
    std::vector<Question> m_questions;
};
