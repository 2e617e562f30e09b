#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Format.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

using Velmor::String;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
constexpr size_t s_maxMessageLength = 255;

// How the log writes a character that a terminal acts on, or a byte that starts no UTF-8 character
// (p_length 0); empty for a character written as it stands. Tabs stay.
std::string EscapeOf(size_t p_length, uint32_t p_code, unsigned char p_byte)
{
    char l_escape[8] = "";
    if (p_length == 0)
    {
        std::snprintf(l_escape, sizeof(l_escape), "\\x%02x", unsigned(p_byte));
    }
    else if (p_code == '\n')
    {
        return "\\n";
    }
    else if (p_code == '\r')
    {
        return "\\r";
    }
    else if ((p_code < 0x20 && p_code != '\t') || p_code == 0x7F)
    {
        std::snprintf(l_escape, sizeof(l_escape), "\\x%02x", unsigned(p_code));
    }
    else if (p_code >= 0x80 && p_code < 0xA0)
    {
        std::snprintf(l_escape, sizeof(l_escape), "\\u%04x", unsigned(p_code));
    }
    return l_escape;
}

// Text copied from files reaches the log: written with its escapes, reading the log in a terminal cannot
// be driven by a file's bytes. The text ends before the piece that would take it past the limit, so that
// no escape and no character is cut in two.
String Escaped(const String& p_text, size_t p_limit)
{
    String l_result;
    for (size_t l_at = 0; l_at < p_text.size();)
    {
        uint32_t l_code = 0;
        const size_t l_length = Velmor::DecodeUtf8(p_text, l_at, l_code);
        const std::string l_escape = EscapeOf(l_length, l_code, static_cast<unsigned char>(p_text[l_at]));
        const size_t l_pieceLength = l_escape.empty() ? l_length : l_escape.size();
        if (l_result.size() + l_pieceLength > p_limit)
        {
            break;
        }
        if (l_escape.empty())
        {
            l_result.append(p_text, l_at, l_length);
        }
        else
        {
            l_result += l_escape;
        }
        l_at += l_length == 0 ? 1 : l_length;
    }
    return l_result;
}

String FormatMessage(const char* p_format, va_list p_args)
{
    return Escaped(Velmor::Utils::FormatV(p_format, p_args), s_maxMessageLength);
}
} // namespace

String Log::s_logFilePath;

void Log::SetFileName(const String& p_path)
{
    s_logFilePath = p_path;
    File l_file(s_logFilePath, File::eWrite);
}

// Without a file the message goes nowhere: it is not even formatted, since frames log for every geometry.
void Log::LogMessage(const char* p_format, ...)
{
    if (!p_format || s_logFilePath.empty())
    {
        return;
    }
    va_list l_args;
    va_start(l_args, p_format);
    const String l_text = FormatMessage(p_format, l_args);
    va_end(l_args);
    _logMessage(l_text);
}

void Log::LogMessage(const wchar_t* p_format, ...)
{
    if (!p_format || s_logFilePath.empty())
    {
        return;
    }
    const String l_format(p_format);
    va_list l_args;
    va_start(l_args, p_format);
    const String l_text = FormatMessage(l_format.c_str(), l_args);
    va_end(l_args);
    _logMessage(l_text);
}

void Log::LogMessage(const std::string& p_text)
{
    if (s_logFilePath.empty())
    {
        return;
    }
    _logMessage(Escaped(p_text, String::npos));
}

void Log::LogMessage(const std::wstring& p_text)
{
    if (s_logFilePath.empty())
    {
        return;
    }
    _logMessage(Escaped(String(p_text), String::npos));
}

void Log::_logMessage(const String& p_text)
{
    File l_file(s_logFilePath, File::eAppend);
    l_file.WriteText(p_text + "\n");
}
} // namespace Velmor3D
