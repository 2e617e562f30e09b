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

private:
    pid_t m_pid = 0;
};
