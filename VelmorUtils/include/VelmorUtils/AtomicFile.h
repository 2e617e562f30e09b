#pragma once

#include <VelmorUtils/File.h>
#include <VelmorUtils/String.h>

namespace Velmor::Utils
{
// A whole file written under a temporary name in its folder and moved to its place by Commit, so that a
// write that fails leaves no cut-short file where a reader looks: the file there before, if any, stays
// as it was. A place that holds something other than a regular file (a device, a pipe) is written
// directly; a symbolic link keeps pointing where it did, and the file it points to is replaced.
class AtomicFile : public File
{
public:
    // p_mode: eWrite, with or without eBinary.
    AtomicFile(const String& p_path, int p_mode);
    // Without a commit, what was written goes.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Closes the file and moves it to its place: true when every write reached the file and the file is
    // there. Once only.
    bool Commit();

private:
    struct Place
    {
        String m_written;
        String m_final;
    };

    AtomicFile(const Place& p_place, int p_mode);
    static Place _place(const String& p_path);
    bool _inPlace() const { return m_written == m_final; }

    String m_written;
    String m_final;
    bool m_bDone = false;
};
} // namespace Velmor::Utils
