#pragma once

#include <VelmorUtils/String.h>

namespace Velmor::Utils
{
// A shared library loaded by file name. A plain name (no '/') is looked for first beside the module
// that holds this code (the engine library, for the plug-ins it loads), then by the system's rules.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { Close(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool Open(const String& p_fileName);
    void Close();
    // Null when no library is held or it exports no such symbol.
    void* GetFunction(const String& p_symbolName) const;
    // The system loader's text for the last failure of Open or GetFunction.
    const String& GetLastError() const { return m_lastError; }

private:
    void* m_pModule = nullptr;
    mutable String m_lastError;
};
} // namespace Velmor::Utils
