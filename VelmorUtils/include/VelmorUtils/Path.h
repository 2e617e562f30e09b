#pragma once

#include <VelmorUtils/String.h>

namespace Velmor
{
// A file path with '/' as its only separator; a '\\' (as written in files made on Windows) becomes '/'.
class Path : public String
{
public:
    Path() = default;
    Path(const String& p_path);
    Path(const char* p_path) : Path(String(p_path)) {}

    // The text after the last separator; the whole path when there is none.
    String GetFileName() const;
    // The text before the last separator; empty when there is none.
    String GetPath() const;
};
} // namespace Velmor
