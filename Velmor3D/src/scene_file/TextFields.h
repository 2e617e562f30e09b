#pragma once

#include <VelmorUtils/String.h>

#include <cstdint>
#include <string_view>

// The fields of a line of a model's text file. Numbers are read in the "C" locale (a decimal point)
// whatever locale the host set, and nothing read is trusted: a field that is not a number says so.
namespace Velmor3D::TextFields
{
// Spaces and tabs separate fields alike; a carriage return left over from a file whose line ends were
// converted twice is a blank too.
constexpr bool IsBlank(char p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '\r';
}

// Without the blanks it begins with.
std::string_view WithoutLeadingBlanks(std::string_view p_text);
// Without the blanks at either end.
std::string_view Trimmed(std::string_view p_text);
// The next blank-delimited word of p_rest, which is left holding what follows it; empty at the end.
std::string_view NextWord(std::string_view& p_rest);

// The number that p_text begins with, as strtof reads it in the "C" locale (a leading '+' allowed, a
// number beyond the float range giving an infinity or 0); false, leaving p_value, when it begins with
// none.
bool ReadFloat(std::string_view p_text, float& p_value);
// The same for an integer; one beyond the range of 64 bits gives the nearest value that holds.
bool ReadInteger(std::string_view p_text, int64_t& p_value);
// The same two, p_text then left holding what follows the number (all of it when there is none).
bool TakeFloat(std::string_view& p_text, float& p_value);
bool TakeInteger(std::string_view& p_text, int64_t& p_value);

inline Velmor::String Text(std::string_view p_text)
{
    return Velmor::String(p_text.data(), p_text.size());
}
} // namespace Velmor3D::TextFields
