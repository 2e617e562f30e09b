/*
 * Runs the viewer as a child process and plays the user's part through an X connection of its own.
 * Start forks the program into the scratch folder, where its log and output land and are read back
 * by polling. WaitForFrame must succeed before the picture, pointer and closing methods are used
 * on the frame, since it stores the window they work on. Input goes through _sync so that the
 * server has taken it before the next step, and the picture is read from the screen. WaitForExit
 * reaps the child and keeps its status; the destructor deals with one still running.
 */
#include "ViewerSession.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr auto c_timeout = std::chrono::seconds(60);
// Leaves room for the menu bar above the render panel.
constexpr int c_iMenuBarHeight = 60;
const char* const c_frameName = "Velmor Viewer";

void Pause(int p_iMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(p_iMilliseconds));
}
} // namespace

// The bytes are widened to int before the subtraction, so differences may be negative. Against 255
// a channel of 215 counts and one of 214 does not; all three channels must pass.
int ViewerSession::Picture::CountNear(int p_red, int p_green, int p_blue) const
{
    int l_iCount = 0;
    for (size_t i = 0; i + 2 < m_rgb.size(); i += 3)
    {
        l_iCount += std::abs(m_rgb[i] - p_red) <= 40 && std::abs(m_rgb[i + 1] - p_green) <= 40 &&
                            std::abs(m_rgb[i + 2] - p_blue) <= 40
                        ? 1
                        : 0;
    }
    return l_iCount;
}

ViewerSession::ViewerSession() : m_program(VELMOR_VIEWER_PATH)
{
    std::random_device l_random;
    // The random suffix keeps sessions running side by side out of each other's folders.
    m_folder = std::filesystem::temp_directory_path() / ("viewer-" + std::to_string(l_random()));
    std::filesystem::create_directories(m_folder);
    m_pDisplay = XOpenDisplay(nullptr);
}

ViewerSession::~ViewerSession()
{
    if (m_pid > 0)
    {
        kill(m_pid, SIGKILL);
        // Reaped before the folder is removed, so that the viewer no longer writes there.
        waitpid(m_pid, nullptr, 0);
    }
    if (m_pDisplay)
    {
        XCloseDisplay(m_pDisplay);
    }
    std::error_code l_error;
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(m_folder, l_error);
}

void ViewerSession::Start(const std::vector<std::string>& p_arguments,
                          const std::vector<std::string>& p_environment)
{
    // The program's path comes first, as argv[0]. It must be a path: execv does not search PATH.
    std::vector<std::string> l_arguments{m_program};
    l_arguments.insert(l_arguments.end(), p_arguments.begin(), p_arguments.end());
    const std::string l_output = (m_folder / "output.txt").string();
    m_pid = fork();
    if (m_pid == 0)
    {
        // The child leaves with _exit, which runs none of the test program's exit handlers and
        // does not flush its copied stream buffers. Status 126 means the folder could not be
        // entered, 127 that the program could not be run.
        if (chdir(m_folder.c_str()) != 0)
        {
            _exit(126);
        }
        const int l_fd = open(l_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams share one open file and so one write position; neither overwrites the
        // other's text.
        dup2(l_fd, 1);
        dup2(l_fd, 2);
        // GTK's process-lifetime memory is suppressed; the viewer's own leaks still show.
        setenv("LSAN_OPTIONS", VIEWER_LSAN_OPTIONS, 1);
        // GTK's settings in memory: no session bus to reach, and the file chooser starts as on a first run
        // whatever the user's own settings hold.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Set last, so that a test's own value wins over the two settings above.
        for (const std::string& l_variable : p_environment)
        {
            // putenv keeps the pointer it is given, hence the copy; it lasts until execv replaces
            // the process.
            putenv(strdup(l_variable.c_str()));
        }
        std::vector<char*> l_argv;
        for (const std::string& l_argument : l_arguments)
        {
            l_argv.push_back(const_cast<char*>(l_argument.c_str()));
        }
        l_argv.push_back(nullptr);
        execv(l_argv[0], l_argv.data());
        _exit(127);
    }
}

// Searches depth first, the window itself before its children, since a window manager may put the
// frame inside a window of its own. The name must match in full, and the window must be viewable,
// which also requires its ancestors to be mapped.
unsigned long ViewerSession::_findWindow(unsigned long p_window, const std::string& p_name) const
{
    XTextProperty l_name{};
    if (XGetWMName(m_pDisplay, p_window, &l_name))
    {
        const std::string l_title(reinterpret_cast<const char*>(l_name.value),
                                  l_name.value ? l_name.nitems : 0);
        XFree(l_name.value);
        XWindowAttributes l_attributes;
        if (l_title == p_name && XGetWindowAttributes(m_pDisplay, p_window, &l_attributes) &&
            l_attributes.map_state == IsViewable)
        {
            return p_window;
        }
    }
    Window l_root = 0, l_parent = 0;
    Window* l_pChildren = nullptr;
    unsigned int l_uiCount = 0;
    Window l_found = 0;
    if (XQueryTree(m_pDisplay, p_window, &l_root, &l_parent, &l_pChildren, &l_uiCount))
    {
        for (unsigned int i = 0; i < l_uiCount && !l_found; ++i)
        {
            l_found = _findWindow(l_pChildren[i], p_name);
        }
        XFree(l_pChildren);
    }
    return l_found;
}

unsigned long ViewerSession::WaitForWindow(const std::string& p_name)
{
    const auto l_end = std::chrono::steady_clock::now() + c_timeout;
    while (std::chrono::steady_clock::now() < l_end)
    {
        if (const unsigned long l_window = _findWindow(DefaultRootWindow(m_pDisplay), p_name))
        {
            return l_window;
        }
        Pause(100);
    }
    return 0;
}

bool ViewerSession::WaitForFrame()
{
    // Kept for the later calls that work on the frame; it stays 0 after a time-out, and Grab then
    // returns an empty picture.
    m_frame = WaitForWindow(c_frameName);
    return m_frame != 0;
}

// Reads the file from its start at each call and gives no lines while it does not exist yet, so it
// can be polled from the moment the viewer starts.
std::vector<std::string> ViewerSession::ReadLog() const
{
    std::vector<std::string> l_lines;
    std::ifstream l_file(m_folder / "VelmorViewer.log");
    for (std::string l_line; std::getline(l_file, l_line);)
    {
        l_lines.push_back(l_line);
    }
    return l_lines;
}

std::string ViewerSession::ReadOutput() const
{
    std::ifstream l_file(m_folder / "output.txt");
    return std::string(std::istreambuf_iterator<char>(l_file), std::istreambuf_iterator<char>());
}

int ViewerSession::CountLogLine(const std::string& p_line) const
{
    int l_iCount = 0;
    for (const std::string& l_line : ReadLog())
    {
        l_iCount += l_line == p_line ? 1 : 0;
    }
    return l_iCount;
}

// Counts from the start of the log, not from the call. To wait for a reload after a first load,
// ask for 2.
bool ViewerSession::WaitForLogLine(const std::string& p_line, int p_count)
{
    const auto l_end = std::chrono::steady_clock::now() + c_timeout;
    while (std::chrono::steady_clock::now() < l_end)
    {
        if (CountLogLine(p_line) >= p_count)
        {
            return true;
        }
        Pause(100);
    }
    return false;
}

ViewerSession::Picture ViewerSession::Grab()
{
    Picture l_picture;
    XWindowAttributes l_attributes;
    if (!m_frame || !XGetWindowAttributes(m_pDisplay, m_frame, &l_attributes))
    {
        return l_picture;
    }
    int l_x = 0, l_y = 0;
    Window l_child = 0;
    // The image is read from the root window, so the frame's corner is needed in screen
    // coordinates. Whatever lies over the frame on the screen is in the picture too.
    XTranslateCoordinates(m_pDisplay, m_frame, DefaultRootWindow(m_pDisplay), 0, 0, &l_x, &l_y, &l_child);
    l_picture.m_iWidth = l_attributes.width;
    // A frame 600 high gives 540 rows, starting 60 below its top.
    l_picture.m_iHeight = l_attributes.height - c_iMenuBarHeight;
    XImage* l_pImage =
        XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), l_x, l_y + c_iMenuBarHeight,
                  unsigned(l_picture.m_iWidth), unsigned(l_picture.m_iHeight), AllPlanes, ZPixmap);
    if (!l_pImage)
    {
        // A fresh picture, because the size has already been set in the other one and would not
        // match its lack of pixels.
        return Picture();
    }
    for (int y = 0; y < l_picture.m_iHeight; ++y)
    {
        for (int x = 0; x < l_picture.m_iWidth; ++x)
        {
            const unsigned long l_pixel = XGetPixel(l_pImage, x, y);
            // The shifts fit a display with red in bits 16 to 23, green in 8 to 15 and blue in 0
            // to 7: 0xff8000 gives 255, 128, 0.
            l_picture.m_rgb.push_back(static_cast<unsigned char>((l_pixel & l_pImage->red_mask) >> 16));
            l_picture.m_rgb.push_back(static_cast<unsigned char>((l_pixel & l_pImage->green_mask) >> 8));
            l_picture.m_rgb.push_back(static_cast<unsigned char>(l_pixel & l_pImage->blue_mask));
        }
    }
    XDestroyImage(l_pImage);
    return l_picture;
}

// Settled means two equal grabs 300 ms apart. After 50 tries, 15 seconds at least, the last grab
// is returned even if the picture still changes. Two empty grabs are equal as well, so a caller
// that needs pixels must check for them.
ViewerSession::Picture ViewerSession::GrabSettled()
{
    Picture l_previous = Grab();
    for (int i = 0; i < 50; ++i)
    {
        Pause(300);
        Picture l_current = Grab();
        if (l_current.m_rgb == l_previous.m_rgb)
        {
            return l_current;
        }
        l_previous = std::move(l_current);
    }
    return l_previous;
}

void ViewerSession::_sync()
{
    // Waits until the server has handled the requests. False keeps the events already queued: with
    // True, the clipboard request that follows ctrl+V could be thrown away before _serveClipboard
    // sees it. The pause leaves the viewer time to react.
    XSync(m_pDisplay, False);
    Pause(50);
}

void ViewerSession::MovePointer(int p_x, int p_y)
{
    MovePointerTo(m_frame, p_x, p_y);
}

void ViewerSession::MovePointerTo(unsigned long p_window, int p_x, int p_y)
{
    // With no source window the move is absolute, to a point measured from the top left of
    // p_window.
    XWarpPointer(m_pDisplay, None, p_window, 0, 0, 0, 0, p_x, p_y);
    _sync();
}

void ViewerSession::PressButton(unsigned int p_button)
{
    XTestFakeButtonEvent(m_pDisplay, p_button, True, CurrentTime);
    _sync();
}

void ViewerSession::ReleaseButton(unsigned int p_button)
{
    XTestFakeButtonEvent(m_pDisplay, p_button, False, CurrentTime);
    _sync();
}

// Sends a physical key found from the symbol, without shift: a symbol that needs a modifier must
// have it held by the caller. Nothing is synchronised here, so TapKey sends its whole chord before
// it waits.
void ViewerSession::_fakeKey(unsigned long p_keysym, bool p_bPress)
{
    XTestFakeKeyEvent(m_pDisplay, XKeysymToKeycode(m_pDisplay, p_keysym), p_bPress, CurrentTime);
}

void ViewerSession::TapKey(const char* p_keysym, const char* p_modifier)
{
    // A null or unknown modifier name becomes NoSymbol, and the key is then tapped alone.
    const KeySym l_modifier = p_modifier ? XStringToKeysym(p_modifier) : NoSymbol;
    if (l_modifier != NoSymbol)
    {
        _fakeKey(l_modifier, true);
    }
    const KeySym l_keysym = XStringToKeysym(p_keysym);
    _fakeKey(l_keysym, true);
    _fakeKey(l_keysym, false);
    if (l_modifier != NoSymbol)
    {
        _fakeKey(l_modifier, false);
    }
    _sync();
}

bool ViewerSession::PasteText(const std::string& p_text)
{
    const Atom l_clipboard = XInternAtom(m_pDisplay, "CLIPBOARD", False);
    // The clipboard is owned for this paste only: the window that owns it goes once the paste is served.
    const Window l_owner =
        XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 1, 1, 0, 0, 0);
    // The selection must be owned before ctrl+V is sent, or the request would go to another owner
    // or to none. The call itself reports no failure, so the owner is read back.
    XSetSelectionOwner(m_pDisplay, l_clipboard, l_owner, CurrentTime);
    bool l_bServed = false;
    if (XGetSelectionOwner(m_pDisplay, l_clipboard) == l_owner)
    {
        TapKey("v", "Control_L");
        l_bServed = _serveClipboard(p_text);
    }
    XDestroyWindow(m_pDisplay, l_owner);
    return l_bServed;
}

// A requester may ask for the list of formats before the text. That answer does not end the loop;
// only handing over the text does.
bool ViewerSession::_serveClipboard(const std::string& p_text)
{
    const Atom l_targets = XInternAtom(m_pDisplay, "TARGETS", False);
    const Atom l_utf8 = XInternAtom(m_pDisplay, "UTF8_STRING", False);
    bool l_bServed = false;
    const auto l_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!l_bServed && std::chrono::steady_clock::now() < l_end)
    {
        // XNextEvent blocks on an empty queue, and the deadline would not be looked at again.
        if (!XPending(m_pDisplay))
        {
            Pause(20);
            continue;
        }
        XEvent l_event;
        XNextEvent(m_pDisplay, &l_event);
        if (l_event.type != SelectionRequest)
        {
            continue;
        }
        const XSelectionRequestEvent& l_request = l_event.xselectionrequest;
        XEvent l_reply{};
        l_reply.xselection.type = SelectionNotify;
        // The request's fields are echoed so that the requester can match the reply to what it
        // asked.
        l_reply.xselection.requestor = l_request.requestor;
        l_reply.xselection.selection = l_request.selection;
        l_reply.xselection.target = l_request.target;
        l_reply.xselection.time = l_request.time;
        l_reply.xselection.property = l_request.property;
        if (l_request.target == l_targets)
        {
            const Atom l_offered[] = {l_targets, l_utf8, XA_STRING};
            // Format 32 takes an array of Atom, whatever the size of a long, and 3 counts
            // elements, not bytes.
            XChangeProperty(m_pDisplay, l_request.requestor, l_request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(l_offered), 3);
        }
        else if (l_request.target == l_utf8 || l_request.target == XA_STRING)
        {
            XChangeProperty(m_pDisplay, l_request.requestor, l_request.property, l_request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(p_text.data()),
                            int(p_text.size()));
            l_bServed = true;
        }
        else
        {
            // No property in the reply tells the requester that this format is refused.
            l_reply.xselection.property = None;
        }
        // Sent after the property is written, since the requester reads it on this notice.
        XSendEvent(m_pDisplay, l_request.requestor, False, NoEventMask, &l_reply);
        XFlush(m_pDisplay);
    }
    return l_bServed;
}

int ViewerSession::GetWidth(unsigned long p_window) const
{
    XWindowAttributes l_attributes;
    return XGetWindowAttributes(m_pDisplay, p_window, &l_attributes) ? l_attributes.width : 0;
}

int ViewerSession::GetHeight(unsigned long p_window) const
{
    XWindowAttributes l_attributes;
    return XGetWindowAttributes(m_pDisplay, p_window, &l_attributes) ? l_attributes.height : 0;
}

int ViewerSession::GetCentreX() const
{
    return GetWidth(m_frame) / 2;
}

int ViewerSession::GetCentreY() const
{
    // The middle of the area below the menu bar: a frame 660 high gives 360, which is 60 plus half
    // of 600.
    return (GetHeight(m_frame) + c_iMenuBarHeight) / 2;
}

void ViewerSession::MoveWindow(unsigned long p_window, int p_x, int p_y)
{
    XMoveWindow(m_pDisplay, p_window, p_x, p_y);
    _sync();
}

int ViewerSession::Close()
{
    CloseWindow(m_frame);
    return WaitForExit();
}

// The message asks the program to close its window by its own handler, so its normal shutdown
// runs; destroying the window from here would bypass that.
void ViewerSession::CloseWindow(unsigned long p_window)
{
    XEvent l_event{};
    l_event.xclient.type = ClientMessage;
    l_event.xclient.window = p_window;
    l_event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
    l_event.xclient.format = 32;
    l_event.xclient.data.l[0] = long(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
    l_event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_pDisplay, p_window, False, NoEventMask, &l_event);
    XSync(m_pDisplay, False);
}

// Polls without blocking so that the time-out holds. On a time-out the viewer is left running, and
// a later call may wait again.
int ViewerSession::WaitForExit(std::chrono::seconds p_timeout)
{
    const auto l_end = std::chrono::steady_clock::now() + p_timeout;
    while (m_pid > 0 && std::chrono::steady_clock::now() < l_end)
    {
        int l_iStatus = 0;
        if (waitpid(m_pid, &l_iStatus, WNOHANG) == m_pid)
        {
            // Cleared once reaped: the destructor must not signal a number the system may have
            // given to another process. Later calls return the stored status at once.
            m_pid = 0;
            m_iExitStatus = WIFEXITED(l_iStatus) ? WEXITSTATUS(l_iStatus) : -1;
        }
        else
        {
            Pause(100);
        }
    }
    return m_pid > 0 ? -1 : m_iExitStatus;
}
