#pragma once

#include <Velmor3D/Export.h>
#include <VelmorUtils/String.h>

#include <string>

namespace Velmor3D
{
// The engine's diagnostic channel: each message opens the host's log file, appends one line and closes
// it, so the file is complete at every moment. No levels, timestamps or lock.
class VELMOR3D_API Log
{
public:
    // Stores the path and creates or truncates the file.
    static void SetFileName(const Velmor::String& p_path);

    // Formatted in the "C" locale; a message longer than 255 characters is cut to 255. In every form the
    // characters a terminal acts on, and bytes that start no UTF-8 character, are written as escapes
    // ("\x1b", "\r", "\u009b"), within those 255 characters.
    static void LogMessage(const char* p_format, ...) __attribute__((format(printf, 1, 2)));
    static void LogMessage(const wchar_t* p_format, ...);
    static void LogMessage(const std::string& p_text);
    static void LogMessage(const std::wstring& p_text);

private:
    static void _logMessage(const Velmor::String& p_text);

    static Velmor::String s_logFilePath;
};
} // namespace Velmor3D
