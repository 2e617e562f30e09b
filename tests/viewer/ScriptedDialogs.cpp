/*
 * Keeps a first-in, first-out queue of answers that the test fills beforehand and the dialog
 * overrides consume. Each override packs its request into a question and passes it to one shared
 * lookup, which records it and takes the front answer if the kinds match. Without a match the
 * override falls back to its own cancel value.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace
{
const char* KindName(ScriptedDialogs::eKind p_eKind)
{
    switch (p_eKind)
    {
    case ScriptedDialogs::eKind::eColour:
        return "a colour dialog";
    case ScriptedDialogs::eKind::eFile:
        return "a file dialog";
    case ScriptedDialogs::eKind::eMessage:
        return "a message box";
    case ScriptedDialogs::eKind::eModal:
        return "a modal dialog";
    }
    // Reached only by a value outside the enum.
    return "?";
}
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    ViewerDialogs::Install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ViewerDialogs::Install(nullptr);
    // The message, with its call to front(), is evaluated only when the check fails, so it does
    // not touch an empty queue.
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answers left, the next one for "
                                   << KindName(m_answers.front().m_eKind);
}

void ScriptedDialogs::AnswerColour(const wxColour& p_colour)
{
    Answer l_answer(eKind::eColour);
    // Set explicitly because a colour alone cannot tell a choice from a cancel, as an empty path
    // does for files.
    l_answer.m_bConfirmed = true;
    l_answer.m_colour = p_colour;
    m_answers.push_back(l_answer);
}

void ScriptedDialogs::CancelColour()
{
    m_answers.push_back(Answer(eKind::eColour));
}

void ScriptedDialogs::AnswerFile(const wxString& p_path)
{
    Answer l_answer(eKind::eFile);
    l_answer.m_path = p_path;
    m_answers.push_back(l_answer);
}

void ScriptedDialogs::AnswerMessage(int p_iButton)
{
    Answer l_answer(eKind::eMessage);
    l_answer.m_iButton = p_iButton;
    m_answers.push_back(l_answer);
}

void ScriptedDialogs::AnswerModal(std::function<int(wxDialog&)> p_play)
{
    Answer l_answer(eKind::eModal);
    l_answer.m_play = std::move(p_play);
    m_answers.push_back(l_answer);
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::_answer(const Question& p_question)
{
    // Recorded before the check, so unexpected questions show up in GetQuestions too.
    m_questions.push_back(p_question);
    if (m_answers.empty() || m_answers.front().m_eKind != p_question.m_eKind)
    {
        ADD_FAILURE() << "unexpected " << KindName(p_question.m_eKind) << " \""
                      << p_question.m_title.utf8_str() << "\": " << p_question.m_text.utf8_str();
        // The mismatched answer stays at the front, so later questions of another kind fail as
        // well and the destructor reports it as left over.
        return std::nullopt;
    }
    // Copied, because pop_front destroys the element.
    const Answer l_next = m_answers.front();
    m_answers.pop_front();
    return l_next;
}

bool ScriptedDialogs::ChooseColour(wxWindow*, wxColour& p_colour)
{
    const std::optional<Answer> l_answer = _answer({eKind::eColour, wxString(), wxString(), 0});
    if (!l_answer || !l_answer->m_bConfirmed)
    {
        // p_colour keeps the caller's value on a cancel.
        return false;
    }
    p_colour = l_answer->m_colour;
    return true;
}

int ScriptedDialogs::ShowMessage(wxWindow*, const wxString& p_text, const wxString& p_caption, long p_lStyle)
{
    const std::optional<Answer> l_answer = _answer({eKind::eMessage, p_caption, p_text, p_lStyle});
    return l_answer ? l_answer->m_iButton : wxCANCEL;
}

int ScriptedDialogs::ShowModal(wxDialog& p_dialog)
{
    const std::optional<Answer> l_answer = _answer({eKind::eModal, p_dialog.GetTitle(), wxString(), 0});
    if (!l_answer)
    {
        return wxID_CANCEL;
    }
    // Shown, without a modal loop: the dialog hides when it ends, so the play sees whether it did.
    p_dialog.Show();
    // This answer has already left the queue, so a dialog opened from within the play takes the
    // next one. Scripts therefore list the outer dialog first.
    const int l_iResult = l_answer->m_play(p_dialog);
    p_dialog.Hide();
    return l_iResult;
}

wxString ScriptedDialogs::_chooseFile(wxWindow*, const wxString& p_title, const wxString& p_wildcard,
                                      long p_lStyle)
{
    const std::optional<Answer> l_answer = _answer({eKind::eFile, p_title, p_wildcard, p_lStyle});
    return l_answer ? l_answer->m_path : wxString();
}
