#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Format.h>

#include <cstdarg>

using Velmor::String;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
constexpr size_t s_maxMessageLength = 255;

String FormatMessage(const char* p_format, va_list p_args)
{
    String l_text = Velmor::Utils::FormatV(p_format, p_args);
    if (l_text.size() > s_maxMessageLength)
    {
        // Never leave half of a UTF-8 sequence at the cut.
        size_t l_cut = s_maxMessageLength;
        while (l_cut > 0 && (static_cast<unsigned char>(l_text[l_cut]) & 0xC0) == 0x80)
        {
            --l_cut;
        }
        l_text.resize(l_cut);
    }
    return l_text;
}
} // namespace

String Log::s_logFilePath;

void Log::SetFileName(const String& p_path)
{
    s_logFilePath = p_path;
    File l_file(s_logFilePath, File::eWrite);
}

void Log::LogMessage(const char* p_format, ...)
{
    if (!p_format)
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
    if (!p_format)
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
    _logMessage(p_text);
}

void Log::LogMessage(const std::wstring& p_text)
{
    _logMessage(String(p_text));
}

void Log::_logMessage(const String& p_text)
{
    if (s_logFilePath.empty())
    {
        return;
    }
    File l_file(s_logFilePath, File::eAppend);
    l_file.WriteText(p_text + "\n");
}
} // namespace Velmor3D
