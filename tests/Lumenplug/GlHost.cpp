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

unsigned long GlHost::CreateWindow(int p_iWidth, int p_iHeight)
{
    const int l_attributes[] = {GLX_X_RENDERABLE,
                                True,
                                GLX_DRAWABLE_TYPE,
                                GLX_WINDOW_BIT,
                                GLX_RENDER_TYPE,
                                GLX_RGBA_BIT,
                                GLX_RED_SIZE,
                                8,
                                GLX_GREEN_SIZE,
                                8,
                                GLX_BLUE_SIZE,
                                8,
                                GLX_DEPTH_SIZE,
                                24,
                                GLX_DOUBLEBUFFER,
                                True,
                                None};
    const int l_iScreen = DefaultScreen(m_pDisplay);
    int l_iCount = 0;
    GLXFBConfig* l_pConfigs = glXChooseFBConfig(m_pDisplay, l_iScreen, l_attributes, &l_iCount);
    if (!l_pConfigs || l_iCount == 0)
    {
        return 0;
    }
    XVisualInfo* l_pVisual = glXGetVisualFromFBConfig(m_pDisplay, l_pConfigs[0]);
    XFree(l_pConfigs);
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

void GlHost::Stop()
{
    if (!m_pRoot)
    {
        return;
    }
    m_pRoot->EndRendering();
    // The windows hold the scene, and the scene what it still has to release.
    m_pRoot->RemoveAllRenderWindows();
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
