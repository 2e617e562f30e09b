/*
 * Reads a file in large blocks and hands out its lines as views into one buffer. The bytes from
 * m_begin to m_end are read but not yet handed out; ReadLine takes lines from them and calls _fill
 * when no whole line is left. _fill may move or reallocate the buffer, which is why a line is lost
 * at the next read.
 */
#include "TextLineReader.h"

#include <VelmorUtils/File.h>
#include <VelmorUtils/Path.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Velmor3D
{
namespace
{
constexpr size_t BlockSize = size_t(1) << 20;
} // namespace

TextLineReader::TextLineReader(const Velmor::String& p_path)
{
    // A '\\' of a path written on Windows is a separator here too.
    const std::filesystem::path l_path(static_cast<const std::string&>(Velmor::Path(p_path)));
    if (Velmor::Utils::File::RegularFileExists(p_path))
    {
        m_stream.open(l_path, std::ios::in | std::ios::binary);
    }
    if (m_stream.is_open())
    {
        // A small file does not need the whole block.
        std::error_code l_error;
        const uintmax_t l_size = std::filesystem::file_size(l_path, l_error);
        // The extra byte lets the first read ask for more than the file holds, so the end shows at
        // once: 100 bytes get a buffer of 101. Sizes are kept between 64 bytes and one block.
        m_buffer.resize(l_error ? BlockSize : size_t(std::clamp<uintmax_t>(l_size + 1, 64, BlockSize)));
    }
}

bool TextLineReader::ReadLine(std::string_view& p_line)
{
    for (;;)
    {
        // Worked out anew on each pass, since _fill changes the buffer and both offsets.
        const char* l_begin = m_buffer.data() + m_begin;
        const size_t l_available = m_end - m_begin;
        const auto* l_feed =
            l_available == 0 ? nullptr : static_cast<const char*>(std::memchr(l_begin, '\n', l_available));
        // At the end of the file the remaining bytes count as a line even without a line feed.
        // Text ending in a feed gives no extra empty line.
        if (l_feed || (m_atEnd && l_available > 0))
        {
            const size_t l_length = l_feed ? size_t(l_feed - l_begin) : l_available;
            m_begin += l_feed ? l_length + 1 : l_length;
            p_line = std::string_view(l_begin, l_length);
            if (!p_line.empty() && p_line.back() == '\r')
            {
                p_line.remove_suffix(1);
            }
            ++m_line;
            return true;
        }
        if (m_atEnd)
        {
            p_line = std::string_view();
            return false;
        }
        _fill();
    }
}

void TextLineReader::Rewind()
{
    // Has to come before the seek, which fails while the failed read at the end of the file is
    // still flagged.
    m_stream.clear();
    m_stream.seekg(0);
    m_begin = 0;
    m_end = 0;
    m_atEnd = !m_stream.is_open();
    m_line = 0;
}

void TextLineReader::_fill()
{
    if (!m_stream.is_open())
    {
        m_atEnd = true;
        return;
    }
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    // Full after the move means that one unfinished line takes up the whole buffer. Without growth
    // the next read would ask for no bytes and be taken for the end of the file.
    if (m_end == m_buffer.size())
    {
        m_buffer.resize(m_buffer.size() * 2);
    }
    m_stream.read(m_buffer.data() + m_end, std::streamsize(m_buffer.size() - m_end));
    const std::streamsize l_read = m_stream.gcount();
    m_holdsNul = m_holdsNul || (l_read > 0 && std::memchr(m_buffer.data() + m_end, '\0', size_t(l_read)));
    m_end += size_t(l_read);
    // A short read puts the stream in a failed state but still delivers bytes, which ReadLine
    // hands out before it reports the end.
    m_atEnd = l_read <= 0 || !m_stream;
}
} // namespace Velmor3D
