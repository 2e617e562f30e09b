#include <VelmorUtils/String.h>

#include <cwchar>

namespace Velmor
{
namespace
{
constexpr char s_replacement = '?';

void AppendUtf8(std::string& p_out, wchar_t p_char)
{
    const auto l_code = static_cast<uint32_t>(p_char);
    if (l_code < 0x80)
    {
        p_out += static_cast<char>(l_code);
    }
    else if (l_code < 0x800)
    {
        p_out += static_cast<char>(0xC0 | (l_code >> 6));
        p_out += static_cast<char>(0x80 | (l_code & 0x3F));
    }
    else if (l_code >= 0xD800 && l_code < 0xE000)
    {
        p_out += s_replacement;
    }
    else if (l_code < 0x10000)
    {
        p_out += static_cast<char>(0xE0 | (l_code >> 12));
        p_out += static_cast<char>(0x80 | ((l_code >> 6) & 0x3F));
        p_out += static_cast<char>(0x80 | (l_code & 0x3F));
    }
    else if (l_code < 0x110000)
    {
        p_out += static_cast<char>(0xF0 | (l_code >> 18));
        p_out += static_cast<char>(0x80 | ((l_code >> 12) & 0x3F));
        p_out += static_cast<char>(0x80 | ((l_code >> 6) & 0x3F));
        p_out += static_cast<char>(0x80 | (l_code & 0x3F));
    }
    else
    {
        p_out += s_replacement;
    }
}

std::string Narrow(const wchar_t* p_text, size_t p_length)
{
    std::string l_result;
    l_result.reserve(p_length);
    for (size_t i = 0; i < p_length; ++i)
    {
        AppendUtf8(l_result, p_text[i]);
    }
    return l_result;
}

size_t SequenceLength(unsigned char p_lead)
{
    if (p_lead < 0x80)
    {
        return 1;
    }
    if (p_lead >= 0xC2 && p_lead < 0xE0)
    {
        return 2;
    }
    if (p_lead >= 0xE0 && p_lead < 0xF0)
    {
        return 3;
    }
    if (p_lead >= 0xF0 && p_lead < 0xF5)
    {
        return 4;
    }
    return 0;
}
} // namespace

size_t DecodeUtf8(const std::string& p_text, size_t p_pos, uint32_t& p_code)
{
    if (p_pos >= p_text.size())
    {
        return 0;
    }
    const auto l_lead = static_cast<unsigned char>(p_text[p_pos]);
    const size_t l_length = SequenceLength(l_lead);
    if (l_length == 0 || p_pos + l_length > p_text.size())
    {
        return 0;
    }
    static const uint32_t s_leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t l_code = l_lead & s_leadMask[l_length];
    for (size_t j = 1; j < l_length; ++j)
    {
        const auto l_next = static_cast<unsigned char>(p_text[p_pos + j]);
        if ((l_next & 0xC0) != 0x80)
        {
            return 0;
        }
        l_code = (l_code << 6) | (l_next & 0x3F);
    }
    static const uint32_t s_minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (l_code < s_minimum[l_length] || l_code >= 0x110000 || (l_code >= 0xD800 && l_code < 0xE000))
    {
        return 0;
    }
    p_code = l_code;
    return l_length;
}

namespace
{
// The decoded characters of a UTF-8 text with the byte offset of each, plus the text's length as a
// last offset, so that positions in the wide text map back to byte positions.
struct WideText
{
    std::wstring m_chars;
    std::vector<size_t> m_offsets;
};

WideText Widen(const std::string& p_text)
{
    WideText l_result;
    l_result.m_chars.reserve(p_text.size());
    l_result.m_offsets.reserve(p_text.size() + 1);
    size_t i = 0;
    while (i < p_text.size())
    {
        uint32_t l_code = 0;
        const size_t l_length = DecodeUtf8(p_text, i, l_code);
        l_result.m_offsets.push_back(i);
        if (l_length != 0)
        {
            l_result.m_chars += static_cast<wchar_t>(l_code);
            i += l_length;
        }
        else
        {
            l_result.m_chars += static_cast<wchar_t>(s_replacement);
            ++i;
        }
    }
    l_result.m_offsets.push_back(p_text.size());
    return l_result;
}

// The index of the first character that starts at or after a byte position.
size_t CharIndex(const WideText& p_wide, size_t p_bytePos)
{
    if (p_bytePos == std::string::npos)
    {
        return std::wstring::npos;
    }
    size_t l_index = 0;
    while (l_index + 1 < p_wide.m_offsets.size() && p_wide.m_offsets[l_index] < p_bytePos)
    {
        ++l_index;
    }
    return l_index;
}

size_t BytePos(const WideText& p_wide, size_t p_charIndex)
{
    return p_charIndex == std::wstring::npos ? std::string::npos : p_wide.m_offsets[p_charIndex];
}

template <typename Search>
size_t WideSearch(const std::string& p_text, size_t p_pos, Search p_search)
{
    const WideText l_wide = Widen(p_text);
    return BytePos(l_wide, p_search(l_wide.m_chars, CharIndex(l_wide, p_pos)));
}
} // namespace

String::String(const char* p_text)
{
    if (p_text)
    {
        assign(p_text);
    }
}

String::String(const wchar_t* p_text)
{
    if (p_text)
    {
        assign(Narrow(p_text, std::wcslen(p_text)));
    }
}

String::String(const std::wstring& p_text) : std::string(Narrow(p_text.data(), p_text.size())) {}

String::String(wchar_t p_char) : std::string(Narrow(&p_char, 1)) {}

std::wstring String::wchar_str() const
{
    return Widen(*this).m_chars;
}

String::size_type String::find(const std::wstring& p_text, size_type p_pos) const
{
    return WideSearch(*this, p_pos, [&](const std::wstring& w, size_t i) { return w.find(p_text, i); });
}

String::size_type String::find(wchar_t p_char, size_type p_pos) const
{
    return find(std::wstring(1, p_char), p_pos);
}

String::size_type String::find_first_of(const std::wstring& p_set, size_type p_pos) const
{
    return WideSearch(*this, p_pos,
                      [&](const std::wstring& w, size_t i) { return w.find_first_of(p_set, i); });
}

String::size_type String::find_first_of(wchar_t p_char, size_type p_pos) const
{
    return find_first_of(std::wstring(1, p_char), p_pos);
}

String::size_type String::find_last_of(const std::wstring& p_set, size_type p_pos) const
{
    return WideSearch(*this, p_pos,
                      [&](const std::wstring& w, size_t i) { return w.find_last_of(p_set, i); });
}

String::size_type String::find_last_of(wchar_t p_char, size_type p_pos) const
{
    return find_last_of(std::wstring(1, p_char), p_pos);
}

String::size_type String::find_first_not_of(const std::wstring& p_set, size_type p_pos) const
{
    return WideSearch(*this, p_pos,
                      [&](const std::wstring& w, size_t i) { return w.find_first_not_of(p_set, i); });
}

String::size_type String::find_first_not_of(wchar_t p_char, size_type p_pos) const
{
    return find_first_not_of(std::wstring(1, p_char), p_pos);
}

String::size_type String::find_last_not_of(const std::wstring& p_set, size_type p_pos) const
{
    return WideSearch(*this, p_pos,
                      [&](const std::wstring& w, size_t i) { return w.find_last_not_of(p_set, i); });
}

String::size_type String::find_last_not_of(wchar_t p_char, size_type p_pos) const
{
    return find_last_not_of(std::wstring(1, p_char), p_pos);
}

bool String::operator==(const wchar_t* p_text) const
{
    return static_cast<const std::string&>(*this) == String(p_text);
}

std::vector<String> String::Split(const String& p_delimiters, unsigned int p_maxSplits) const
{
    std::vector<String> l_pieces;
    if (empty() || p_delimiters.empty())
    {
        return l_pieces;
    }
    l_pieces.reserve(p_maxSplits ? p_maxSplits + 1 : 10);
    size_type l_start = 0;
    size_type l_pos = 0;
    unsigned int l_steps = 0;
    do
    {
        l_pos = find_first_of(static_cast<const std::string&>(p_delimiters), l_start);
        if (l_pos != l_start)
        {
            if (l_pos == npos || (p_maxSplits != 0 && p_maxSplits == l_steps))
            {
                l_pieces.emplace_back(substr(l_start));
                return l_pieces;
            }
            l_pieces.emplace_back(substr(l_start, l_pos - l_start));
        }
        l_start = l_pos == npos ? npos
                                : find_first_not_of(static_cast<const std::string&>(p_delimiters), l_pos + 1);
        if (l_start == npos)
        {
            break;
        }
        ++l_steps;
    } while (l_pos != npos);
    return l_pieces;
}

String& String::Trim(bool p_left, bool p_right)
{
    if (empty())
    {
        return *this;
    }
    if (p_left)
    {
        for (char l_blank : {' ', '\t'})
        {
            erase(0, std::min(find_first_not_of(l_blank), size()));
        }
    }
    if (p_right)
    {
        for (char l_blank : {' ', '\t'})
        {
            const size_type l_last = find_last_not_of(l_blank);
            erase(l_last == npos ? 0 : l_last + 1);
        }
    }
    return *this;
}

void String::Replace(const String& p_find, const String& p_replacement)
{
    if (p_find.empty())
    {
        return;
    }
    std::string l_result;
    size_type l_scan = 0;
    size_type l_found = 0;
    while ((l_found = std::string::find(p_find, l_scan)) != npos)
    {
        l_result.append(*this, l_scan, l_found - l_scan);
        l_result += p_replacement;
        l_scan = l_found + p_find.size();
    }
    l_result.append(*this, l_scan, npos);
    assign(std::move(l_result));
}
} // namespace Velmor
