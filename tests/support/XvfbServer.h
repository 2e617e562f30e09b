#pragma once

#include <string>
#include <sys/types.h>

// An X server of the test's own, in memory: the server picks a free display number and tells it, so that
// test programs run side by side never share a screen, whatever display the machine has.
class XvfbServer
{
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    // Stops the server.
    ~XvfbServer();

    // Starts it and points DISPLAY at it; false, with the reason, when it cannot.
    bool Start(std::string& p_error);
    // Once for the program, before any other X call: Xlib made thread-safe and a server of the program's
    // own, stopped when the program ends. The reason it did not start, empty when it did.
    static const std::string& StartForProgram();

private:
    pid_t m_pid = 0;
};
