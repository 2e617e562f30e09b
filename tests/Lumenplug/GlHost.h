#pragma once

#include <LumenplugStatistics.h>

#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

// A host of the OpenGL plug-in on the X display DISPLAY names, as the viewer is one: X windows of a visual
// the plug-in can draw in, with or without a depth buffer, a root that loaded "Lumenplug.so" and had it make
// its render system, the scene "MainScene", render windows on the X windows, forced frames, and what the
// windows show, read back from the X server. X errors of the process are counted instead of ending it.
class GlHost
{
public:
    struct Pixel
    {
        int m_iRed;
        int m_iGreen;
        int m_iBlue;
    };

    // Opens the host's connection; IsOpen tells whether it worked.
    GlHost();
    // Stops the engine first.
    ~GlHost();
    GlHost(const GlHost&) = delete;
    GlHost& operator=(const GlHost&) = delete;

    enum eVISUAL
    {
        // A double-buffered visual with a depth buffer.
        eWithDepth = 0,
        // A double-buffered visual none of whose GLX configurations has a depth buffer, as GTK chooses for
        // its windows.
        eWithoutDepth = 1,
    };

    bool IsOpen() const { return m_pDisplay != nullptr; }
    // A mapped window of that visual, right of the last one made; 0 when the screen has no such visual.
    unsigned long CreateWindow(int p_iWidth, int p_iHeight, eVISUAL p_eVisual = eWithDepth);
    void DestroyWindow(unsigned long p_window);
    void ResizeWindow(unsigned long p_window, int p_iWidth, int p_iHeight);
    // Row after row from the top, always p_iWidth by p_iHeight: a window that cannot be read gives pixels
    // of -1, a colour nothing expects.
    std::vector<Pixel> Read(unsigned long p_window, int p_iWidth, int p_iHeight) const;
    Pixel ReadPixel(unsigned long p_window, int p_iX, int p_iY) const;
    // X errors of the process since it started.
    static int GetXErrors();

    // The root at 25 frames per second, the plug-in, its render system and the main scene; false when
    // the plug-in gives no driver.
    bool Start();
    Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> OpenRenderWindow(unsigned long p_window,
                                                                          int p_iWidth, int p_iHeight);
    // Forced frames on the calling thread, for a root whose engine thread is not running.
    void RenderFrames(int p_iCount);
    // Ends the rendering, releases the windows and what the host holds of the engine, then the root. With
    // p_bWindowsLast, the root's table keeps the windows until the root goes, as the viewer leaves them.
    void Stop(bool p_bWindowsLast = false);

    Velmor3D::Root& GetRoot() { return *m_pRoot; }
    Velmor::Templates::SharedPtr<Velmor3D::Scene> GetScene() const { return m_pScene; }
    // What the loaded plug-in counted so far.
    LumenplugStatistics GetStatistics() const;

private:
    Display* m_pDisplay = nullptr;
    // The X windows made and not destroyed yet, which go with the host.
    std::vector<unsigned long> m_xWindows;
    int m_iNextX = 0;
    std::unique_ptr<Velmor3D::Root> m_pRoot;
    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pScene;
    std::vector<Velmor::Templates::SharedPtr<Velmor3D::RenderWindow>> m_windows;
};
