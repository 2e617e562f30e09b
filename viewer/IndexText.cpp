/*
 * Maps the entries of a numbered combo to ints and back. Fill writes the entries with the "New..."
 * label last, and Read turns a chosen text into an index or one of the two negative codes. Read
 * lets IsNumber vet the text first, so its parse can fail only on range.
 */
#include "IndexText.h"

#include "StringConverter.h"

#include <Velmor3D/render_system/Log.h>

#include <algorithm>
#include <cctype>
#include <charconv>

using Velmor3D::Log;

int IndexText::Read(const wxString& p_text, const char* p_caller)
{
    const Velmor::String l_text = StringConverter::ToVelmor(p_text);
    Log::LogMessage("%s - l_value : %s", p_caller, l_text.c_str());
    if (p_text == NewLabel())
    {
        return sm_iNew;
    }
    if (!IsNumber(l_text))
    {
        return sm_iNone;
    }
    // std::from_chars accepts a minus sign but no plus, so "+7" is parsed from the "7" while "-7"
    // is parsed whole.
    const size_t l_signLength = !l_text.empty() && (l_text[0] == '+' || l_text[0] == '-') ? 1 : 0;
    const char* l_pBegin = l_text.c_str() + l_signLength;
    const char* l_pEnd = l_text.c_str() + l_text.size();
    int l_iIndex = 0;
    // With no digits from_chars would report an error, so the empty text and a lone sign skip it
    // and keep 0.
    if (l_pBegin != l_pEnd)
    {
        // Parsed with its sign, so that the most negative int is still one.
        const char* l_pNumber = l_text[0] == '-' ? l_text.c_str() : l_pBegin;
        if (std::from_chars(l_pNumber, l_pEnd, l_iIndex).ec != std::errc())
        {
            return sm_iNone;
        }
    }
    Log::LogMessage("%s - l_res : %d", p_caller, l_iIndex);
    return l_iIndex;
}

wxString IndexText::NewLabel()
{
    return wxString::FromUTF8("New...");
}

void IndexText::Fill(wxItemContainer& p_list, unsigned int p_count)
{
    p_list.Clear();
    for (unsigned int i = 0; i < p_count; ++i)
    {
        p_list.Append(wxString::Format("%u", i));
    }
    p_list.Append(NewLabel());
}

bool IndexText::IsNumber(const std::string& p_text)
{
    const size_t l_signLength = !p_text.empty() && (p_text[0] == '+' || p_text[0] == '-') ? 1 : 0;
    return IsDigits(p_text.substr(l_signLength));
}

bool IndexText::IsDigits(const std::string& p_text)
{
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::all_of(p_text.begin(), p_text.end(),
                       [](char p_char) { return std::isdigit(static_cast<unsigned char>(p_char)); });
}
