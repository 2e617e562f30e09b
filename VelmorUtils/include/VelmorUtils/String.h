#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Velmor
{
// The text type of every interface: UTF-8 narrow text with conversion to and from wide (UTF-32) text.
// A wide character with no UTF-8 form, or a byte sequence that is not UTF-8, becomes '?'.
class String : public std::string
{
public:
    String() = default;
    String(const char* p_text);
    String(const char* p_text, size_type p_length) : std::string(p_text, p_length) {}
    String(const std::string& p_text) : std::string(p_text) {}
    String(std::string&& p_text) : std::string(std::move(p_text)) {}
    String(const wchar_t* p_text);
    String(const std::wstring& p_text);
    String(char p_char) : std::string(1, p_char) {}
    String(wchar_t p_char);

    const char* char_str() const { return c_str(); }
    std::wstring wchar_str() const;

    using std::string::find;
    using std::string::find_first_not_of;
    using std::string::find_first_of;
    using std::string::find_last_not_of;
    using std::string::find_last_of;

    // The wide searches look for characters, not bytes; positions are byte positions of this text.
    size_type find(const std::wstring& p_text, size_type p_pos = 0) const;
    size_type find(wchar_t p_char, size_type p_pos = 0) const;
    size_type find_first_of(const std::wstring& p_set, size_type p_pos = 0) const;
    size_type find_first_of(wchar_t p_char, size_type p_pos = 0) const;
    size_type find_last_of(const std::wstring& p_set, size_type p_pos = npos) const;
    size_type find_last_of(wchar_t p_char, size_type p_pos = npos) const;
    size_type find_first_not_of(const std::wstring& p_set, size_type p_pos = 0) const;
    size_type find_first_not_of(wchar_t p_char, size_type p_pos = 0) const;
    size_type find_last_not_of(const std::wstring& p_set, size_type p_pos = npos) const;
    size_type find_last_not_of(wchar_t p_char, size_type p_pos = npos) const;

    bool operator==(const wchar_t* p_text) const;

    // The runs of non-delimiter characters; with p_maxSplits n (0: no limit) at most n + 1 pieces, the
    // last one the unsplit rest.
    std::vector<String> Split(const String& p_delimiters, unsigned int p_maxSplits = 10) const;
    // Spaces, then tabs, at each chosen end.
    String& Trim(bool p_left = true, bool p_right = true);
    void Replace(const String& p_find, const String& p_replacement);

    template <typename T>
    String& operator<<(const T& p_value)
    {
        std::ostringstream l_stream;
        l_stream.imbue(std::locale::classic());
        l_stream << p_value;
        append(l_stream.str());
        return *this;
    }
};

// The character whose UTF-8 sequence starts at byte p_pos of the text, and the length of that sequence;
// 0, leaving p_code as it was, when no valid sequence starts there (a stray or overlong byte, a surrogate,
// a sequence cut short by the end).
size_t DecodeUtf8(const std::string& p_text, size_t p_pos, uint32_t& p_code);
} // namespace Velmor
