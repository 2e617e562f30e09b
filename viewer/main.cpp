#include "VelmorViewerApp.h"

#include <X11/Xlib.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The engine thread and GTK share Xlib: it must be thread-safe before any connection opens, and GTK
    // must use X11, whose windows are what the OpenGL plug-in draws into.
    XInitThreads();
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
