/*
 * Wraps a text control with a search that keeps a history of its hits. Find empties the history
 * and FindNext appends to it, both through _findFrom, while FindPrevious drops the newest hit and
 * shows the one before, so m_current is the index of the last entry whenever there is one. Replace
 * rewrites the hit shown and moves its end, which is where FindNext resumes.
 */
#include "TextPanel.h"

#include <wx/sizer.h>

#include <algorithm>

TextPanel::TextPanel(wxWindow* p_pParent, wxWindowID p_id, const wxPoint& p_position, const wxSize& p_size,
                     long p_style, bool p_bLineNumbers)
    : wxPanel(p_pParent, p_id, p_position, p_size, p_style, "panel")
{
    m_pText = new TextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), GetClientSize(), wxBORDER_NONE);
    // The line numbers in the first margin, the other margins closed.
    m_pText->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    m_pText->SetMarginWidth(0, p_bLineNumbers ? 40 : 0);
    m_pText->SetMarginWidth(1, 0);
    m_pText->SetMarginWidth(2, 0);
    wxBoxSizer* l_pSizer = new wxBoxSizer(wxVERTICAL);
    l_pSizer->Add(m_pText, 1, wxEXPAND);
    SetSizer(l_pSizer);
}

bool TextPanel::LoadFile(const wxString& p_file)
{
    // Recorded positions belong to the old text, so FindNext finds nothing to continue from until
    // Find runs again.
    m_results.clear();
    m_current = 0;
    return m_pText->LoadFile(p_file);
}

bool TextPanel::SaveFile(const wxString& p_file)
{
    const wxString l_file = p_file.empty() ? m_pText->ChooseSaveFile() : p_file;
    return !l_file.empty() && m_pText->SaveFile(l_file);
}

bool TextPanel::Find(const wxString& p_text)
{
    m_searched = p_text;
    m_results.clear();
    m_current = 0;
    return _findFrom(0);
}

bool TextPanel::FindNext()
{
    return !m_results.empty() && _findFrom(m_results[m_current].m_iEnd);
}

bool TextPanel::FindPrevious()
{
    // Zero covers both an empty history and a first hit, so the erase and the decrement below stay
    // in range.
    if (m_current == 0)
    {
        return false;
    }
    m_results.erase(m_results.begin() + static_cast<std::ptrdiff_t>(m_current));
    --m_current;
    _show(m_results[m_current]);
    return true;
}

void TextPanel::Replace(const wxString& p_text)
{
    if (m_results.empty())
    {
        return;
    }
    FindResult& l_result = m_results[m_current];
    m_pText->SetTargetRange(l_result.m_iPosition, l_result.m_iPosition + _searchedLength());
    // The end follows the new length: a hit at 10 replaced by five bytes ends at 15, so the next
    // search skips the inserted text even if it contains the searched one.
    l_result.m_iEnd = l_result.m_iPosition + m_pText->ReplaceTarget(p_text);
}

void TextPanel::GoToLine(int p_iLine)
{
    _scrollTo(p_iLine);
    m_pText->GoToLine(p_iLine);
}

bool TextPanel::_findFrom(int p_iPosition)
{
    if (m_searched.empty())
    {
        return false;
    }
    const int l_iFound =
        m_pText->FindText(p_iPosition, m_pText->GetLength(), m_searched, wxSTC_FIND_MATCHCASE);
    if (l_iFound < 0)
    {
        return false;
    }
    m_results.push_back({m_pText->LineFromPosition(l_iFound) + 1, l_iFound, l_iFound + _searchedLength()});
    m_current = m_results.size() - 1;
    _show(m_results.back());
    return true;
}

void TextPanel::_show(const FindResult& p_result)
{
    m_pText->SetSelection(p_result.m_iPosition, p_result.m_iPosition + _searchedLength());
    m_pText->SetFocus();
    _scrollTo(p_result.m_iLine);
}

void TextPanel::_scrollTo(int p_iLine)
{
    m_pText->ScrollToLine(std::max(0, p_iLine - 10));
}

int TextPanel::_searchedLength() const
{
    // Positions count the bytes of the text's UTF-8 form.
    return static_cast<int>(m_searched.utf8_str().length());
}
