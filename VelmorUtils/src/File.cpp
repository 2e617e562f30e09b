/*
 * Wraps one file stream for text and bytes, and adds static helpers that query, create, delete and
 * list paths. The constructor opens the stream, whose state then carries errors between calls:
 * after a failed read or write, later ones see it through IsOk and give up early. Text output goes
 * through WriteText into _write and _flush, so a successful call has left the stream's buffer. The
 * path helpers report file system errors through their result.
 */
#include "FileSystemPath.h"

#include <VelmorUtils/File.h>
#include <VelmorUtils/Format.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Velmor::Utils
{
namespace
{
// Append takes precedence over write: with both bits the old content stays and writes go to the
// end. Write without append truncates, even alongside read, so eRead | eWrite empties an existing
// file.
std::ios::openmode StreamMode(int p_mode)
{
    std::ios::openmode l_mode{};
    if (p_mode & File::eRead)
    {
        l_mode |= std::ios::in;
    }
    if (p_mode & File::eAppend)
    {
        l_mode |= std::ios::out | std::ios::app;
    }
    else if (p_mode & File::eWrite)
    {
        l_mode |= std::ios::out | std::ios::trunc;
    }
    if (p_mode & File::eBinary)
    {
        l_mode |= std::ios::binary;
    }
    return l_mode;
}

std::ios::seekdir SeekDirection(File::eOFFSET_MODE p_origin, bool& p_valid)
{
    p_valid = true;
    switch (p_origin)
    {
    case File::eBeginning:
        return std::ios::beg;
    case File::eCurrent:
        return std::ios::cur;
    case File::eEnd:
        return std::ios::end;
    }
    p_valid = false;
    return std::ios::beg;
}
} // namespace

File::File(const String& p_fileName, int p_mode) : m_iMode(p_mode), m_path(p_fileName)
{
    const std::ios::openmode l_mode = StreamMode(p_mode);
    if (l_mode & (std::ios::in | std::ios::out))
    {
        m_stream.open(m_path, l_mode);
    }
    else
    {
        m_stream.setstate(std::ios::failbit);
    }
}

File::~File() = default;

// End of file alone is no failure: fail() ignores eofbit, so a last line without a newline still
// reads as a success.
bool File::IsOk() const
{
    return m_stream.is_open() && !m_stream.fail();
}

bool File::Seek(int32_t p_offset, eOFFSET_MODE p_origin)
{
    bool l_valid = false;
    const std::ios::seekdir l_direction = SeekDirection(p_origin, l_valid);
    if (!l_valid)
    {
        return false;
    }
    // A file stream has one position for reading and writing, so either call moves both. On a
    // failed stream seekp does nothing and the result is false.
    if (_canRead() && IsOk())
    {
        m_stream.seekg(p_offset, l_direction);
    }
    else
    {
        m_stream.seekp(p_offset, l_direction);
    }
    return IsOk();
}

int32_t File::Tell()
{
    const std::streamoff l_position =
        (_canRead() && IsOk()) ? std::streamoff(m_stream.tellg()) : std::streamoff(m_stream.tellp());
    return static_cast<int32_t>(l_position);
}

int64_t File::GetLength()
{
    if (!IsOk())
    {
        return 0;
    }
    const std::streampos l_position = m_stream.tellg();
    m_stream.seekg(0, std::ios::end);
    const std::streamoff l_length = m_stream.tellg();
    m_stream.seekg(l_position);
    return static_cast<int64_t>(l_length);
}

bool File::ReadLine(String& p_line)
{
    p_line.clear();
    if (!_canRead() || !IsOk())
    {
        return false;
    }
    std::getline(m_stream, p_line);
    // Where the stream does not translate line ends, the CR of a CR LF stays in the line: "ab\r\n"
    // comes back as "ab".
    if (!p_line.empty() && p_line.back() == '\r')
    {
        p_line.pop_back();
    }
    return IsOk();
}

bool File::ReadWord(String& p_word)
{
    p_word.clear();
    if (!_canRead() || !IsOk())
    {
        return false;
    }
    m_stream >> static_cast<std::string&>(p_word);
    return !p_word.empty();
}

void File::CopyToString(String& p_text)
{
    p_text.clear();
    if (!_canRead())
    {
        return;
    }
    String l_line;
    while (IsOk())
    {
        ReadLine(l_line);
        p_text += l_line;
        p_text += '\n';
    }
}

bool File::WriteText(const String& p_text)
{
    // Empty text succeeds if the flush does: _write gives 0, which equals the size.
    return _canWrite() && IsOk() && _write(p_text.data(), p_text.size()) == p_text.size() && _flush();
}

bool File::Print(const char* p_format, ...)
{
    if (!p_format)
    {
        return false;
    }
    va_list l_args;
    va_start(l_args, p_format);
    const String l_text = FormatV(p_format, l_args);
    va_end(l_args);
    return WriteText(l_text);
}

File& File::operator<<(const char* p_text)
{
    WriteText(p_text);
    return *this;
}

size_t File::_write(const void* p_data, size_t p_size)
{
    if (!_canWrite() || !IsOk() || p_size == 0)
    {
        return 0;
    }
    // Going straight to the buffer tells how many bytes were taken but leaves the stream's state
    // alone, so a short write must set badbit itself: 6 of 10 bytes returns 6 and makes IsOk
    // false.
    const std::streamsize l_written =
        m_stream.rdbuf()->sputn(static_cast<const char*>(p_data), static_cast<std::streamsize>(p_size));
    if (l_written < static_cast<std::streamsize>(p_size))
    {
        m_stream.setstate(std::ios::badbit);
    }
    return l_written > 0 ? static_cast<size_t>(l_written) : 0;
}

bool File::Close()
{
    if (!m_stream.is_open())
    {
        return false;
    }
    // Taken before closing, since IsOk is false for a closed stream.
    const bool l_ok = IsOk();
    // Writes what the buffer still holds and closes; either failing sets the fail state.
    m_stream.close();
    return l_ok && !m_stream.fail();
}

bool File::_flush()
{
    m_stream.flush();
    return IsOk();
}

size_t File::_read(void* p_data, size_t p_size)
{
    if (!_canRead() || !IsOk() || p_size == 0)
    {
        return 0;
    }
    // Asking for 8 bytes with 3 left returns 3 and sets the fail state, so the next read gives 0.
    m_stream.read(static_cast<char*>(p_data), static_cast<std::streamsize>(p_size));
    return static_cast<size_t>(m_stream.gcount());
}

namespace
{
struct DirectoryEntry
{
    String m_path;
    bool m_isFolder;
};

// The entries of a folder in the order the file system lists them; an entry that is a symbolic link to
// a folder is not a folder here, so nothing recurses through a link. False when the folder cannot be read.
bool ReadDirectory(const fs::path& p_folder, std::vector<DirectoryEntry>& p_entries)
{
    std::error_code l_error;
    if (!fs::is_directory(fs::status(p_folder, l_error)))
    {
        return false;
    }
    for (fs::directory_iterator l_it(p_folder, l_error), l_end; !l_error && l_it != l_end;
         l_it.increment(l_error))
    {
        // Kept apart from l_error: an entry whose status cannot be read counts as no folder and
        // does not end the listing.
        std::error_code l_statusError;
        const bool l_isFolder = fs::is_directory(l_it->symlink_status(l_statusError));
        p_entries.push_back({l_it->path().string(), l_isFolder});
    }
    return !l_error;
}
} // namespace

// True for a folder too, and false for a link whose target is gone, since status follows links.
bool File::FileExists(const String& p_path)
{
    std::error_code l_error;
    return fs::exists(fs::status(FileSystemPath(p_path), l_error));
}

bool File::DirectoryExists(const String& p_path)
{
    std::error_code l_error;
    return fs::is_directory(fs::status(FileSystemPath(p_path), l_error));
}

bool File::RegularFileExists(const String& p_path)
{
    std::error_code l_error;
    return fs::is_regular_file(fs::status(FileSystemPath(p_path), l_error));
}

// False also when the folder already exists, as create_directories reports only what it made.
bool File::DirectoryCreate(const String& p_path)
{
    if (p_path.empty())
    {
        return false;
    }
    std::error_code l_error;
    return fs::create_directories(FileSystemPath(p_path), l_error);
}

bool File::FileDelete(const String& p_path)
{
    const fs::path l_path = FileSystemPath(p_path);
    std::error_code l_error;
    // Looks at the link itself, so a link to a folder is removed and its target stays.
    const fs::file_status l_status = fs::symlink_status(l_path, l_error);
    return !l_error && !fs::is_directory(l_status) && fs::remove(l_path, l_error);
}

// Contents go first, since fs::remove takes only an empty folder. The first failure stops the work
// with earlier entries already gone. A path that is itself a link is refused.
bool File::DirectoryDelete(const String& p_path)
{
    const fs::path l_path = FileSystemPath(p_path);
    std::error_code l_error;
    std::vector<DirectoryEntry> l_entries;
    if (fs::is_symlink(fs::symlink_status(l_path, l_error)) || !ReadDirectory(l_path, l_entries))
    {
        return false;
    }
    for (const DirectoryEntry& l_entry : l_entries)
    {
        if (!(l_entry.m_isFolder ? DirectoryDelete(l_entry.m_path) : FileDelete(l_entry.m_path)))
        {
            return false;
        }
    }
    return fs::remove(l_path, l_error);
}

// Appends to p_files without clearing it. With a.txt and sub/b.txt in the folder, a plain listing
// gives a.txt and sub, a recursive one a.txt and sub/b.txt; an empty subfolder then leaves no
// trace.
bool File::ListDirectoryFiles(const String& p_folder, std::vector<String>& p_files, bool p_recursive)
{
    std::vector<DirectoryEntry> l_entries;
    if (!ReadDirectory(FileSystemPath(p_folder), l_entries))
    {
        return false;
    }
    for (const DirectoryEntry& l_entry : l_entries)
    {
        if (l_entry.m_isFolder && p_recursive)
        {
            if (!ListDirectoryFiles(l_entry.m_path, p_files, true))
            {
                return false;
            }
        }
        else
        {
            p_files.push_back(l_entry.m_path);
        }
    }
    return true;
}
} // namespace Velmor::Utils
