/*
 * Runs Xvfb as a child process and learns its display number through a pipe. Start spawns the
 * server, waits for that number and sets DISPLAY; the destructor terminates the child and waits
 * for its end. m_pid links the two, 0 meaning that there is no child to stop.
 */
#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

XvfbServer::~XvfbServer()
{
    // kill with pid 0 would signal the test's whole process group.
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        int l_status = 0;
        // Reaps the child, so no zombie stays behind.
        waitpid(m_pid, &l_status, 0);
    }
}

bool XvfbServer::Start(std::string& p_error)
{
    int l_pipe[2];
    if (pipe(l_pipe) != 0)
    {
        p_error = std::strerror(errno);
        return false;
    }
    // The child inherits the write end under the same number, so its decimal form can go on the
    // command line.
    const std::string l_fd = std::to_string(l_pipe[1]);
    const char* l_arguments[] = {"Xvfb",        "-displayfd", l_fd.c_str(), "-screen", "0",
                                 "1024x768x24", "-nolisten",  "tcp",        nullptr};
    posix_spawn_file_actions_t l_actions;
    posix_spawn_file_actions_init(&l_actions);
    posix_spawn_file_actions_addclose(&l_actions, l_pipe[0]);
    posix_spawn_file_actions_addopen(&l_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&l_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // What is preloaded into the test (a sanitizer runtime) is not for the server.
    std::vector<char*> l_environment;
    for (char** l_variable = environ; *l_variable; ++l_variable)
    {
        if (std::strncmp(*l_variable, "LD_PRELOAD=", 11) != 0)
        {
            l_environment.push_back(*l_variable);
        }
    }
    l_environment.push_back(nullptr);
    const int l_result = posix_spawnp(&m_pid, "Xvfb", &l_actions, nullptr,
                                      const_cast<char* const*>(l_arguments), l_environment.data());
    posix_spawn_file_actions_destroy(&l_actions);
    // With the parent's copy closed, a server that dies ends the read below with end-of-file
    // instead of leaving it blocked.
    close(l_pipe[1]);
    if (l_result != 0)
    {
        m_pid = 0;
        close(l_pipe[0]);
        p_error = std::string("Xvfb does not start: ") + std::strerror(l_result);
        return false;
    }
    // The server writes its display number once it takes connections.
    std::string l_number;
    char l_char = 0;
    // For "7" and a newline, l_number becomes "7" and DISPLAY ":7".
    while (read(l_pipe[0], &l_char, 1) == 1 && l_char != '\n')
    {
        l_number += l_char;
    }
    close(l_pipe[0]);
    // The pipe closed without a number; m_pid stays set, so the destructor still cleans up the
    // child.
    if (l_number.empty())
    {
        p_error = "Xvfb gave no display number";
        return false;
    }
    setenv("DISPLAY", (":" + l_number).c_str(), 1);
    return true;
}

const std::string& XvfbServer::StartForProgram()
{
    static XvfbServer s_server;
    // A static's initializer runs once, so later calls return the first outcome without starting
    // another server.
    static const std::string s_error = []()
    {
        XInitThreads();
        std::string l_error;
        return s_server.Start(l_error) ? std::string() : l_error;
    }();
    return s_error;
}
