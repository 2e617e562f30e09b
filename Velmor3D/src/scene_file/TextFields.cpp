/*
 * Splits text into blank-delimited words and reads numbers from it without copying: the views
 * returned point into the caller's text, which has to outlive them. The four public number
 * functions share TakeNumber, which cuts the number off the front of its view. The Read functions
 * hand it their own copy of the view, so the caller's text stays whole, while the Take functions
 * pass the caller's view on.
 */
#include "TextFields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Velmor3D::TextFields
{
namespace
{
// Where a number may begin: a '+' is skipped, as strtof skips it, but not before another sign.
const char* NumberStart(std::string_view p_text)
{
    const char* l_begin = p_text.data();
    // A lone "+" is left in place and fails as a number. So does "+-5", which would otherwise be
    // read as -5.
    if (p_text.size() >= 2 && l_begin[0] == '+' && l_begin[1] != '-' && l_begin[1] != '+')
    {
        ++l_begin;
    }
    return l_begin;
}

// A number from_chars found beyond the range of T: what strtof gives for a float, the nearest value for
// an integer.
int64_t BeyondRange(const char* p_begin, const char*, int64_t)
{
    return *p_begin == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// from_chars gives no value when it reports a number out of range, so the text is read again as a
// double to tell too large from too small. 1e39 fits a double but exceeds the largest float and
// becomes infinity; 1e-50 converts to 0.
float BeyondRange(const char* p_begin, const char* p_end, float)
{
    const bool l_negative = *p_begin == '-';
    double l_value = 0.0;
    bool l_tooLarge = false;
    if (std::from_chars(p_begin, p_end, l_value).ec == std::errc())
    {
        // Tested before the cast, because converting a double beyond the float range is undefined.
        if (std::fabs(l_value) <= double(std::numeric_limits<float>::max()))
        {
            return static_cast<float>(l_value);
        }
        l_tooLarge = true;
    }
    else
    {
        // Beyond the double range too: an exponent with a minus sign makes it tiny.
        const std::string_view l_number(p_begin, size_t(p_end - p_begin));
        const size_t l_exponent = l_number.find_first_of("eE");
        // For example, 1e400 becomes infinity and 1e-400 becomes 0.
        l_tooLarge = l_exponent == std::string_view::npos || l_exponent + 1 >= l_number.size() ||
                     l_number[l_exponent + 1] != '-';
    }
    const float l_magnitude = l_tooLarge ? std::numeric_limits<float>::infinity() : 0.0f;
    return l_negative ? -l_magnitude : l_magnitude;
}

// Leading blanks are not skipped, so " 5" does not begin with a number. On failure both arguments
// keep their values.
template <typename T>
bool TakeNumber(std::string_view& p_text, T& p_value)
{
    const char* l_begin = NumberStart(p_text);
    const char* l_end = p_text.data() + p_text.size();
    T l_value = 0;
    const std::from_chars_result l_result = std::from_chars(l_begin, l_end, l_value);
    if (l_result.ec == std::errc::result_out_of_range)
    {
        // The unused T() argument selects the overload for the type being read.
        l_value = BeyondRange(l_begin, l_result.ptr, T());
    }
    else if (l_result.ec != std::errc())
    {
        return false;
    }
    p_value = l_value;
    // Counted from the start of the text and not from l_begin, so that a skipped '+' goes too:
    // "+12 7" leaves " 7".
    p_text.remove_prefix(size_t(l_result.ptr - p_text.data()));
    return true;
}
} // namespace

std::string_view WithoutLeadingBlanks(std::string_view p_text)
{
    size_t l_begin = 0;
    while (l_begin < p_text.size() && IsBlank(p_text[l_begin]))
    {
        ++l_begin;
    }
    return p_text.substr(l_begin);
}

std::string_view Trimmed(std::string_view p_text)
{
    const std::string_view l_text = WithoutLeadingBlanks(p_text);
    size_t l_end = l_text.size();
    while (l_end > 0 && IsBlank(l_text[l_end - 1]))
    {
        --l_end;
    }
    return l_text.substr(0, l_end);
}

// "  ab cd" gives "ab" and leaves " cd"; the blank after a word stays until the next call skips
// it.
std::string_view NextWord(std::string_view& p_rest)
{
    p_rest = WithoutLeadingBlanks(p_rest);
    size_t l_end = 0;
    while (l_end < p_rest.size() && !IsBlank(p_rest[l_end]))
    {
        ++l_end;
    }
    const std::string_view l_word = p_rest.substr(0, l_end);
    p_rest.remove_prefix(l_end);
    return l_word;
}

bool ReadFloat(std::string_view p_text, float& p_value)
{
    return TakeNumber(p_text, p_value);
}

bool ReadInteger(std::string_view p_text, int64_t& p_value)
{
    return TakeNumber(p_text, p_value);
}

bool TakeFloat(std::string_view& p_text, float& p_value)
{
    return TakeNumber(p_text, p_value);
}

bool TakeInteger(std::string_view& p_text, int64_t& p_value)
{
    return TakeNumber(p_text, p_value);
}
} // namespace Velmor3D::TextFields
