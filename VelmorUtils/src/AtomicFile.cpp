/*
 * Writes a file so that its destination changes only once the content is complete. The public
 * constructor lets _place choose the paths and opens the temporary one; Commit closes it and
 * renames it over the destination. Without a Commit, the destructor deletes the temporary. A
 * destination that exists but is no regular file is written directly.
 */
#include "FileSystemPath.h"

#include <VelmorUtils/AtomicFile.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace Velmor::Utils
{
namespace
{
// Named after nothing the readers look for (the mesh manager reads every name holding ".vmsh"), so that
// one left by a program that stopped half-way is never read.
fs::path TemporaryBeside(const fs::path& p_final)
{
    std::random_device l_random;
    std::error_code l_error;
    fs::path l_path;
    do
    {
        char l_name[40];
        std::snprintf(l_name, sizeof(l_name), ".velmor-%08x%08x.tmp", l_random(), l_random());
        // The same folder means the same file system, which rename needs.
        l_path = p_final.parent_path() / l_name;
    } while (fs::exists(fs::symlink_status(l_path, l_error)));
    return l_path;
}
} // namespace

AtomicFile::AtomicFile(const String& p_path, int p_mode)
    : AtomicFile(_place(p_path), (p_mode & eBinary) | eWrite)
{
}

AtomicFile::AtomicFile(const Place& p_place, int p_mode)
    : File(p_place.m_written, p_mode), m_written(p_place.m_written), m_final(p_place.m_final)
{
}

AtomicFile::~AtomicFile()
{
    // Commit sets m_bDone even when it fails, having done its own removal.
    if (!m_bDone && !_inPlace())
    {
        Close();
        std::error_code l_error;
        fs::remove(FileSystemPath(m_written), l_error);
    }
}

bool AtomicFile::Commit()
{
    if (m_bDone)
    {
        return false;
    }
    m_bDone = true;
    // Closing comes before the rename so that a failed close leaves the old destination untouched.
    bool l_ok = Close();
    if (_inPlace())
    {
        return l_ok;
    }
    const fs::path l_written = FileSystemPath(m_written);
    const fs::path l_final = FileSystemPath(m_final);
    std::error_code l_error;
    if (l_ok)
    {
        // A file replaced keeps who may read and write it.
        const fs::file_status l_status = fs::status(l_final, l_error);
        if (fs::is_regular_file(l_status))
        {
            fs::permissions(l_written, l_status.permissions(), l_error);
        }
        fs::rename(l_written, l_final, l_error);
        l_ok = !l_error;
    }
    if (!l_ok)
    {
        fs::remove(l_written, l_error);
    }
    return l_ok;
}

AtomicFile::Place AtomicFile::_place(const String& p_path)
{
    fs::path l_final = FileSystemPath(p_path);
    std::error_code l_error;
    const fs::file_status l_status = fs::status(l_final, l_error);
    if (fs::exists(l_status))
    {
        // Renaming over a device such as /dev/null would replace it with a plain file, so both
        // paths stay equal.
        if (!fs::is_regular_file(l_status))
        {
            return {p_path, p_path};
        }
        // Follows a symbolic link, so the rename replaces the file it points to and the link
        // survives.
        const fs::path l_resolved = fs::canonical(l_final, l_error);
        if (!l_error)
        {
            l_final = l_resolved;
        }
    }
    return {TemporaryBeside(l_final).string(), l_final.string()};
}
} // namespace Velmor::Utils
