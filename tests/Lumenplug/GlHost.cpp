#include "GlHost.h"

#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/scene/SceneManager.h>

#include <epoxy/glx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <dlfcn.h>
#include <set>

using Velmor::Templates::SharedPtr;

namespace
{
std::atomic<int> g_iXErrors{0};

int CountError(Display*, XErrorEvent*)
{
    ++g_iXErrors;
    return 0;
}

// The component of a pixel under one of the image's masks, on 0 to 255.
int Component(unsigned long p_pixel, unsigned long p_mask)
{
    if (p_mask == 0)
    {
        return 0;
    }
    int l_iShift = 0;
    while (((p_mask >> l_iShift) & 1) == 0)
    {
        ++l_iShift;
    }
    const unsigned long l_max = p_mask >> l_iShift;
    return int(((p_pixel & p_mask) >> l_iShift) * 255 / l_max);
}

int Attribute(Display* p_pDisplay, GLXFBConfig p_config, int p_iName)
{
    int l_iValue = 0;
    glXGetFBConfigAttrib(p_pDisplay, p_config, p_iName, &l_iValue);
    return l_iValue;
}

// A double-buffered true-colour configuration of 8 bits a colour for windows, without multisampling (the
// tests read exact pixels), with a depth buffer or without one.
bool IsWindowConfig(Display* p_pDisplay, GLXFBConfig p_config)
{
    return (Attribute(p_pDisplay, p_config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
           (Attribute(p_pDisplay, p_config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           Attribute(p_pDisplay, p_config, GLX_X_VISUAL_TYPE) == GLX_TRUE_COLOR &&
           Attribute(p_pDisplay, p_config, GLX_DOUBLEBUFFER) &&
           Attribute(p_pDisplay, p_config, GLX_SAMPLE_BUFFERS) == 0 &&
           Attribute(p_pDisplay, p_config, GLX_RED_SIZE) == 8 &&
           Attribute(p_pDisplay, p_config, GLX_GREEN_SIZE) == 8 &&
           Attribute(p_pDisplay, p_config, GLX_BLUE_SIZE) == 8;
}

// The visual of the first such configuration: with a depth buffer, or on a visual that has no
// configuration with one at all, so that nothing drawn in its windows can have one. Null when the screen
// has none.
XVisualInfo* FindVisual(Display* p_pDisplay, int p_iScreen, GlHost::eVISUAL p_eVisual)
{
    int l_iCount = 0;
    GLXFBConfig* l_pConfigs = glXGetFBConfigs(p_pDisplay, p_iScreen, &l_iCount);
    std::set<int> l_withDepth;
    for (int i = 0; i < l_iCount; ++i)
    {
        if (Attribute(p_pDisplay, l_pConfigs[i], GLX_DEPTH_SIZE) > 0)
        {
            l_withDepth.insert(Attribute(p_pDisplay, l_pConfigs[i], GLX_VISUAL_ID));
        }
    }
    XVisualInfo* l_pVisual = nullptr;
    for (int i = 0; i < l_iCount && !l_pVisual; ++i)
    {
        const int l_iVisual = Attribute(p_pDisplay, l_pConfigs[i], GLX_VISUAL_ID);
        const bool l_bWanted = p_eVisual == GlHost::eWithDepth
                                   ? Attribute(p_pDisplay, l_pConfigs[i], GLX_DEPTH_SIZE) >= 24
                                   : l_withDepth.count(l_iVisual) == 0;
        if (l_iVisual != 0 && l_bWanted && IsWindowConfig(p_pDisplay, l_pConfigs[i]))
        {
            l_pVisual = glXGetVisualFromFBConfig(p_pDisplay, l_pConfigs[i]);
        }
        // Of the screen's own depth, as a toolkit's windows are.
        if (l_pVisual && l_pVisual->depth != DefaultDepth(p_pDisplay, p_iScreen))
        {
            XFree(l_pVisual);
            l_pVisual = nullptr;
        }
    }
    if (l_pConfigs)
    {
        XFree(l_pConfigs);
    }
    return l_pVisual;
}

// The host's connection is never closed: Mesa unloads its driver when the last connection that used it
// closes, and what the driver allocated for the process would then read as leaks of an unknown module.
Display* HostDisplay()
{
    static Display* s_pDisplay = XOpenDisplay(nullptr);
    return s_pDisplay;
}
} // namespace

GlHost::GlHost() : m_pDisplay(HostDisplay())
{
    XSetErrorHandler(CountError);
}

GlHost::~GlHost()
{
    Stop();
    if (!m_pDisplay)
    {
        return;
    }
    for (const unsigned long l_window : m_xWindows)
    {
        XDestroyWindow(m_pDisplay, l_window);
    }
    XSync(m_pDisplay, False);
}

unsigned long GlHost::CreateWindow(int p_iWidth, int p_iHeight, eVISUAL p_eVisual)
{
    const int l_iScreen = DefaultScreen(m_pDisplay);
    XVisualInfo* l_pVisual = FindVisual(m_pDisplay, l_iScreen, p_eVisual);
    if (!l_pVisual)
    {
        return 0;
    }
    const Window l_root = RootWindow(m_pDisplay, l_iScreen);
    XSetWindowAttributes l_windowAttributes = {};
    l_windowAttributes.colormap = XCreateColormap(m_pDisplay, l_root, l_pVisual->visual, AllocNone);
    l_windowAttributes.event_mask = StructureNotifyMask;
    // Side by side: a window that another one hides shows nothing of its own there.
    const Window l_window = XCreateWindow(
        m_pDisplay, l_root, m_iNextX, 0, unsigned(p_iWidth), unsigned(p_iHeight), 0, l_pVisual->depth,
        InputOutput, l_pVisual->visual, CWColormap | CWEventMask | CWBorderPixel, &l_windowAttributes);
    XFree(l_pVisual);
    m_iNextX += p_iWidth + 8;
    m_xWindows.push_back(l_window);
    XMapWindow(m_pDisplay, l_window);
    for (XEvent l_event;;)
    {
        XWindowEvent(m_pDisplay, l_window, StructureNotifyMask, &l_event);
        if (l_event.type == MapNotify)
        {
            break;
        }
    }
    return l_window;
}

void GlHost::DestroyWindow(unsigned long p_window)
{
    m_xWindows.erase(std::remove(m_xWindows.begin(), m_xWindows.end(), p_window), m_xWindows.end());
    XDestroyWindow(m_pDisplay, p_window);
    XSync(m_pDisplay, False);
}

void GlHost::ResizeWindow(unsigned long p_window, int p_iWidth, int p_iHeight)
{
    XResizeWindow(m_pDisplay, p_window, unsigned(p_iWidth), unsigned(p_iHeight));
    XSync(m_pDisplay, False);
}

std::vector<GlHost::Pixel> GlHost::Read(unsigned long p_window, int p_iWidth, int p_iHeight) const
{
    std::vector<Pixel> l_pixels;
    XImage* l_pImage =
        XGetImage(m_pDisplay, p_window, 0, 0, unsigned(p_iWidth), unsigned(p_iHeight), AllPlanes, ZPixmap);
    if (!l_pImage)
    {
        return std::vector<Pixel>(size_t(p_iWidth) * size_t(p_iHeight), Pixel{-1, -1, -1});
    }
    l_pixels.reserve(size_t(p_iWidth) * size_t(p_iHeight));
    for (int l_iY = 0; l_iY < p_iHeight; ++l_iY)
    {
        for (int l_iX = 0; l_iX < p_iWidth; ++l_iX)
        {
            const unsigned long l_pixel = XGetPixel(l_pImage, l_iX, l_iY);
            l_pixels.push_back({Component(l_pixel, l_pImage->red_mask),
                                Component(l_pixel, l_pImage->green_mask),
                                Component(l_pixel, l_pImage->blue_mask)});
        }
    }
    XDestroyImage(l_pImage);
    return l_pixels;
}

GlHost::Pixel GlHost::ReadPixel(unsigned long p_window, int p_iX, int p_iY) const
{
    XImage* l_pImage = XGetImage(m_pDisplay, p_window, p_iX, p_iY, 1, 1, AllPlanes, ZPixmap);
    if (!l_pImage)
    {
        return {-1, -1, -1};
    }
    const unsigned long l_pixel = XGetPixel(l_pImage, 0, 0);
    const Pixel l_result = {Component(l_pixel, l_pImage->red_mask), Component(l_pixel, l_pImage->green_mask),
                            Component(l_pixel, l_pImage->blue_mask)};
    XDestroyImage(l_pImage);
    return l_result;
}

int GlHost::GetXErrors()
{
    return g_iXErrors;
}

bool GlHost::Start()
{
    m_pRoot = std::make_unique<Velmor3D::Root>(25);
    m_pRoot->LoadPlugin("Lumenplug.so");
    const SharedPtr<Velmor3D::RendererDriver> l_pDriver = m_pRoot->GetRendererServer().GetDriver(0);
    if (l_pDriver.null())
    {
        return false;
    }
    l_pDriver->CreateRenderSystem();
    m_pScene = Velmor3D::SceneManager::CreateElement("MainScene");
    return true;
}

SharedPtr<Velmor3D::RenderWindow> GlHost::OpenRenderWindow(unsigned long p_window, int p_iWidth,
                                                           int p_iHeight)
{
    const SharedPtr<Velmor3D::RenderWindow> l_pWindow = m_pRoot->CreateRenderWindow(
        m_pScene, reinterpret_cast<void*>(uintptr_t(p_window)), p_iWidth, p_iHeight);
    m_windows.push_back(l_pWindow);
    return l_pWindow;
}

void GlHost::RenderFrames(int p_iCount)
{
    for (int i = 0; i < p_iCount; ++i)
    {
        m_pRoot->RenderOneFrame();
    }
}

void GlHost::Stop(bool p_bWindowsLast)
{
    if (!m_pRoot)
    {
        return;
    }
    m_pRoot->EndRendering();
    // The windows hold the scene, and the scene what it still has to release.
    if (!p_bWindowsLast)
    {
        m_pRoot->RemoveAllRenderWindows();
    }
    m_windows.clear();
    m_pScene.reset();
    m_pRoot.reset();
}

LumenplugStatistics GlHost::GetStatistics() const
{
    LumenplugStatistics l_statistics = {};
    // The library the root loaded: asking for it again only counts one more user.
    if (void* l_pLibrary = dlopen(LUMENPLUG_PATH, RTLD_NOW | RTLD_NOLOAD))
    {
        if (auto l_pfnGet =
                reinterpret_cast<LumenplugGetStatisticsFunction>(dlsym(l_pLibrary, "LumenplugGetStatistics")))
        {
            l_pfnGet(l_statistics);
        }
        dlclose(l_pLibrary);
    }
    return l_statistics;
}
