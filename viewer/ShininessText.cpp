#include "ShininessText.h"

#include "IndexText.h"
#include "StringConverter.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr double c_maxShininess = 128.0;
} // namespace

wxString ShininessText::Show(float p_shininess)
{
    // Adding 0 turns the -0 of a small negative value into 0.
    const double l_whole = std::trunc(static_cast<double>(p_shininess)) + 0.0;
    char l_buffer[64];
    const std::to_chars_result l_result =
        std::to_chars(l_buffer, l_buffer + sizeof(l_buffer), l_whole, std::chars_format::fixed, 0);
    return wxString::FromUTF8(l_buffer, static_cast<size_t>(l_result.ptr - l_buffer));
}

std::optional<float> ShininessText::Read(const wxString& p_text)
{
    const std::string l_text = StringConverter::ToVelmor(p_text);
    const size_t l_dot = l_text.find('.');
    const std::string l_whole = l_text.substr(0, l_dot);
    const std::string l_fraction = l_dot == std::string::npos ? std::string() : l_text.substr(l_dot + 1);
    if (!IndexText::IsNumber(l_whole) || !IndexText::IsDigits(l_fraction))
    {
        return std::nullopt;
    }
    const char* l_pBegin = l_text.c_str() + (!l_text.empty() && l_text[0] == '+' ? 1 : 0);
    double l_value = 0.0;
    // A sign or a point without digits reads as 0, as it always has.
    const std::from_chars_result l_result =
        std::from_chars(l_pBegin, l_text.c_str() + l_text.size(), l_value);
    if (l_result.ec == std::errc::result_out_of_range)
    {
        // Past a double: far above the range when the whole part has a digit other than 0, else next to 0.
        const bool l_bLarge = l_whole.find_first_of("123456789") != std::string::npos;
        l_value = l_bLarge && l_text[0] != '-' ? c_maxShininess : 0.0;
    }
    else if (l_result.ec != std::errc())
    {
        l_value = 0.0;
    }
    return static_cast<float>(std::min(c_maxShininess, std::max(0.0, l_value)));
}
