#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Xlib's own header defines macros that clash with the tests': its types are declared here alone.
struct _XDisplay;

// One run of the real viewer on the test's own X server, in a scratch working folder of its own, driven
// through XTest as a user would drive it.
class ViewerSession
{
public:
    struct Picture
    {
        int m_iWidth = 0;
        int m_iHeight = 0;
        // Red, green, blue for each pixel, row by row.
        std::vector<unsigned char> m_rgb;

        // The pixels within 40 of (p_red, p_green, p_blue) on every channel.
        int CountNear(int p_red, int p_green, int p_blue) const;
    };

    ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;
    // Kills a viewer still running and removes the scratch folder.
    ~ViewerSession();

    const std::filesystem::path& GetFolder() const { return m_folder; }
    // The viewer of the build tree unless another program is named before Start.
    void SetProgram(const std::string& p_program) { m_program = p_program; }
    // Starts the viewer with p_arguments, p_environment added to the test's own ("NAME=value").
    void Start(const std::vector<std::string>& p_arguments,
               const std::vector<std::string>& p_environment = {});
    // Waits for the main frame to be mapped; false after the time-out.
    bool WaitForFrame();
    // Waits for a window titled p_name to be mapped; the window, 0 after the time-out. GTK leaves a
    // message box with the default caption untitled: its name is empty.
    unsigned long WaitForWindow(const std::string& p_name);
    // Waits until the log holds p_count lines equal to p_line; false after the time-out.
    bool WaitForLogLine(const std::string& p_line, int p_count = 1);
    std::vector<std::string> ReadLog() const;
    std::string ReadOutput() const;
    int CountLogLine(const std::string& p_line) const;

    // The render panel's area: the frame's client area below the menu bar, read from the screen.
    Picture Grab();
    // Grabs until the picture has stopped changing, so that every queued frame has been drawn.
    Picture GrabSettled();

    // The pointer to (p_x, p_y) in the frame's coordinates, or in p_window's.
    void MovePointer(int p_x, int p_y);
    void MovePointerTo(unsigned long p_window, int p_x, int p_y);
    void PressButton(unsigned int p_button);
    void ReleaseButton(unsigned int p_button);
    // The key, with the modifier (a key symbol such as "Control_L" or "Alt_L") held when one is named.
    void TapKey(const char* p_keysym, const char* p_modifier = nullptr);
    // Puts p_text on the clipboard and pastes it with ctrl+V into the focused entry, answering the
    // clipboard requests until the paste has been served. One paste does not race an entry's completion
    // the way a key per character does.
    bool PasteText(const std::string& p_text);
    // The window's width and height; 0 for a window that is gone.
    int GetWidth(unsigned long p_window) const;
    int GetHeight(unsigned long p_window) const;
    // The panel's centre, in the frame's coordinates.
    int GetCentreX() const;
    int GetCentreY() const;

    // Places a top-level window at (p_x, p_y) of the screen, as a window manager would.
    void MoveWindow(unsigned long p_window, int p_x, int p_y);
    // Asks a top-level window to close as a window manager would.
    void CloseWindow(unsigned long p_window);
    // Asks the frame to close; the viewer's exit status, -1 on a time-out or a signal.
    int Close();
    // Waits, a minute unless told, for the viewer to end by itself; its exit status, -1 on a time-out or a
    // signal.
    int WaitForExit(std::chrono::seconds p_timeout = std::chrono::seconds(60));

private:
    unsigned long _findWindow(unsigned long p_window, const std::string& p_name) const;
    void _sync();
    void _fakeKey(unsigned long p_keysym, bool p_bPress);
    // Answers the clipboard's requests until the text has been handed over; false after the time-out.
    bool _serveClipboard(const std::string& p_text);

    std::filesystem::path m_folder;
    std::string m_program;
    _XDisplay* m_pDisplay = nullptr;
    unsigned long m_frame = 0;
    int m_pid = 0;
    int m_iExitStatus = -1;
};
