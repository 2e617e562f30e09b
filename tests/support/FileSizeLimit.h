#pragma once

#include <algorithm>

#include <signal.h>
#include <sys/resource.h>

// A limit on the size of every file the process writes, which writers meet as a full disk does: a write
// past it fails (EFBIG; the signal it would raise is ignored). It holds even for root, for whom no folder
// is read-only. The previous limit and signal action come back with it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t p_bytes)
    {
        struct sigaction l_ignore = {};
        l_ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &l_ignore, &m_previousAction);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit l_limit{std::min(p_bytes, m_previous.rlim_max), m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &l_limit);
    }

    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction = {};
};
