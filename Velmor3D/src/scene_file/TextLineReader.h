#pragma once

#include <VelmorUtils/String.h>

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace Velmor3D
{
// A text file line by line through a large buffer of its own, for the model files of millions of lines.
// A line is a view into that buffer, valid until the next read, without its line feed and a carriage
// return before it; it is read whole, whatever its length. Only a regular file opens: a device or a pipe
// named in a file could give a line without end.
class TextLineReader
{
public:
    explicit TextLineReader(const Velmor::String& p_path);
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    bool IsOpen() const { return m_stream.is_open(); }
    // False at the end of the file.
    bool ReadLine(std::string_view& p_line);
    // The number of the last line read, from 1.
    uint64_t GetLineNumber() const { return m_line; }
    // Back before the first line.
    void Rewind();
    // Whether the bytes read so far hold a NUL, which no text file does.
    bool HoldsNul() const { return m_holdsNul; }

private:
    // Keeps the unread bytes and reads more after them, growing the buffer when they fill it.
    void _fill();

    std::ifstream m_stream;
    std::vector<char> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_atEnd = false;
    bool m_holdsNul = false;
    uint64_t m_line = 0;
};
} // namespace Velmor3D
