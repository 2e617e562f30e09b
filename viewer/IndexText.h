#pragma once

#include <string>

#include <wx/ctrlsub.h>
#include <wx/string.h>

// The index chosen in a combo of numbers followed by "New...": the editors' pass and texture unit lists.
class IndexText
{
public:
    static constexpr int sm_iNew = -1;
    static constexpr int sm_iNone = -2;

    // The last choice of such a list, and of the shader dialog's variables list: "New...".
    static wxString NewLabel();
    // Empties p_list, then lists the indices 0 to p_count - 1 and "New...".
    static void Fill(wxItemContainer& p_list, unsigned int p_count);

    // A number (an optional sign and decimal digits, the empty text giving 0) is the index, "New..."
    // gives sm_iNew and anything else, a number too large for an int included, sm_iNone. Logs
    // "<caller> - l_value : <text>" and, for a number, "<caller> - l_res : <index>".
    static int Read(const wxString& p_text, const char* p_caller);
    // Whether p_text is an optional sign followed by decimal digits only; the empty text is one.
    static bool IsNumber(const std::string& p_text);
    // Whether p_text holds decimal digits only; the empty text does.
    static bool IsDigits(const std::string& p_text);
};
