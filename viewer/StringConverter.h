#pragma once

#include <VelmorUtils/String.h>

#include <wx/string.h>

// The engine's strings are UTF-8; wxString is converted through UTF-8 both ways, whatever the locale.
class StringConverter
{
public:
    static wxString ToWx(const Velmor::String& p_text);
    static Velmor::String ToVelmor(const wxString& p_text);
};
