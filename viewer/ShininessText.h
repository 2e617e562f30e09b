#pragma once

#include <optional>

#include <wx/string.h>

// The shininess as the pass editor's field writes and reads it, in the "C" locale whatever the user's.
class ShininessText
{
public:
    // The whole part of p_shininess, the fraction cut off; a value past every integer, infinite or not a
    // number is written as it is, never converted to an integer.
    static wxString Show(float p_shininess);
    // A plain decimal number (an optional sign, digits, then a '.' and digits, each part possibly empty)
    // clamped to [0, 128]: "12.5", "-3" and "." (0) are; "1e3", "1.2.3" and " 1" are not, and give none.
    static std::optional<float> Read(const wxString& p_text);
};
