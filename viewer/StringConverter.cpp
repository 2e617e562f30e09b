/*
 * Converts between the two string types by explicit byte length, so an embedded NUL survives.
 */
#include "StringConverter.h"

wxString StringConverter::ToWx(const Velmor::String& p_text)
{
    return wxString::FromUTF8(p_text.c_str(), p_text.size());
}

Velmor::String StringConverter::ToVelmor(const wxString& p_text)
{
    const wxScopedCharBuffer l_utf8 = p_text.utf8_str();
    return Velmor::String(l_utf8.data(), l_utf8.length());
}
