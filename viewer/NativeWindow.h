#pragma once

#include <wx/window.h>

// The X11 window behind a wxWidgets window on GTK 3, made native so that OpenGL can draw into it, and
// kept from GTK's own painting.
class NativeWindow
{
public:
    // 0 when the window has no X11 window of its own.
    static unsigned long GetXid(wxWindow* p_pWindow);
};
