/*
 * Holds one X connection and, for each window bound on it, a GLX context that shares its objects
 * with a spare context on an unseen window. A frame runs from Bind or BindSpare to Present or
 * Release, which leave no context current so that another thread can take the next one. One mutex
 * guards the window map and the spare context, and ErrorTrap turns the X errors of a vanished
 * window into a failure result. The thread that has a context current is kept in atomics, so
 * IsCurrent needs neither the lock nor GLX.
 */
#include "GlxDisplay.h"

#include <Velmor3D/render_system/Log.h>

#include <epoxy/glx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

using Velmor3D::Log;

namespace Lumen
{
namespace
{
// Xlib has one error handler for the whole process: while a trap is set, the errors of the trapped
// connection are recorded and those of any other connection go to the handler that was there before.
// Xlib may call the handler on another thread, for another connection, while a trap is set: what it reads
// of the trap is atomic. Only the trapping thread sees its own connection's errors.
std::mutex g_trapMutex;
std::atomic<Display*> g_pTrapped{nullptr};
int g_iTrappedError = 0;
std::atomic<XErrorHandler> g_pfnPreviousHandler{nullptr};

// Keeps the first error only, since later ones often follow from it. Xlib ignores the value
// returned.
int TrapError(Display* p_pDisplay, XErrorEvent* p_pEvent)
{
    if (p_pDisplay == g_pTrapped)
    {
        if (g_iTrappedError == 0)
        {
            g_iTrappedError = p_pEvent->error_code;
        }
        return 0;
    }
    const XErrorHandler l_pfnPrevious = g_pfnPreviousHandler;
    return l_pfnPrevious ? l_pfnPrevious(p_pDisplay, p_pEvent) : 0;
}

// Catches the X errors of the requests made on one connection while it lives.
class ErrorTrap
{
public:
    // The lock is held until End, so traps can't nest: a second one on the same thread before the
    // first has ended would deadlock. Functions that set their own trap, such as FindConfig and
    // MakeSpare, must therefore be called with none set.
    explicit ErrorTrap(Display* p_pDisplay) : m_lock(g_trapMutex)
    {
        g_pTrapped = p_pDisplay;
        g_iTrappedError = 0;
        g_pfnPreviousHandler = XSetErrorHandler(TrapError);
    }

    ~ErrorTrap() { End(); }

    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled the requests and lifts the trap; the first error code they
    // caused, 0 for none.
    int End()
    {
        // The lock doubles as the mark of a live trap: a second call, such as the destructor's
        // after an explicit End, only returns the stored code.
        if (m_lock.owns_lock())
        {
            // X errors arrive asynchronously; without this round trip an error could come after
            // the old handler is back, and Xlib's default handler ends the process.
            XSync(g_pTrapped, False);
            XSetErrorHandler(g_pfnPreviousHandler);
            g_pTrapped = nullptr;
            // Copied before the unlock, as the next trap resets the shared code.
            m_iError = g_iTrappedError;
            m_lock.unlock();
        }
        return m_iError;
    }

private:
    std::unique_lock<std::mutex> m_lock;
    int m_iError = 0;
};
} // namespace

struct GlxDisplay::Impl
{
    // One window's entry in the map, from its first Bind until Forget. A failed entry stays there,
    // which is what keeps later frames from trying again.
    struct Context
    {
        GLXContext m_context = nullptr;
        GLXWindow m_drawable = 0;
        unsigned int m_uiNumber = 0;
        // Never tried again: the window is gone or cannot take a context.
        bool m_bFailed = false;
        // The configuration the context was made from has a depth buffer.
        bool m_bDepth = false;
    };

    ~Impl();

    // The calling thread has that context current, or none (0).
    void SetCurrent(unsigned int p_uiNumber)
    {
        m_uiCurrentNumber = p_uiNumber;
        // A default thread id equals that of no running thread, so IsCurrent is then false
        // everywhere.
        m_current = p_uiNumber != 0 ? std::this_thread::get_id() : std::thread::id();
    }

    // The configuration of the window's visual that suits drawing best; null when the window does not
    // exist (p_bGone) or its visual has none.
    GLXFBConfig FindConfig(Window p_window, int& p_iScreen, bool& p_bGone) const;
    // Sets its own ErrorTrap, so the caller must hold none.
    bool MakeSpare(GLXFBConfig p_config, int p_iScreen);
    // The caller holds an ErrorTrap, because the window may already be gone.
    void Destroy(Context& p_context);

    // The thread on which one of the contexts is current: asking GLX costs a system call each time, and
    // one thread at most renders at a time.
    std::atomic<std::thread::id> m_current{std::thread::id()};
    // The number of that context.
    std::atomic<unsigned int> m_uiCurrentNumber{0};
    Display* m_pDisplay = nullptr;
    // Starts at 1 because 0 stands for no context. Window contexts and the spare one draw from the
    // same count, so a number tells them apart.
    unsigned int m_uiNextNumber = 1;
    std::mutex m_mutex;
    std::map<unsigned long, Context> m_windows;
    // Made by the first Bind that finds a configuration, and kept until the display goes: windows
    // come and go while the shared objects live on in it.
    GLXContext m_spareContext = nullptr;
    unsigned int m_uiSpareNumber = 0;
    GLXWindow m_spareDrawable = 0;
    Window m_spareWindow = 0;
    Colormap m_spareColormap = 0;
    // Lets the first successful BindSpare report eCreated, as Bind does for a new window context.
    bool m_bSpareBound = false;
};

GlxDisplay::Impl::~Impl()
{
    {
        // The inner block ends the trap before XCloseDisplay; its final XSync would otherwise use
        // a closed connection.
        ErrorTrap l_trap(m_pDisplay);
        if (glXGetCurrentDisplay() == m_pDisplay)
        {
            glXMakeContextCurrent(m_pDisplay, None, None, nullptr);
        }
        for (auto& l_entry : m_windows)
        {
            Destroy(l_entry.second);
        }
        if (m_spareDrawable)
        {
            // The GLX drawable goes before the X window it wraps, and the window before its
            // colormap.
            glXDestroyWindow(m_pDisplay, m_spareDrawable);
        }
        if (m_spareContext)
        {
            glXDestroyContext(m_pDisplay, m_spareContext);
        }
        if (m_spareWindow)
        {
            XDestroyWindow(m_pDisplay, m_spareWindow);
        }
        if (m_spareColormap)
        {
            XFreeColormap(m_pDisplay, m_spareColormap);
        }
    }
    XCloseDisplay(m_pDisplay);
}

GLXFBConfig GlxDisplay::Impl::FindConfig(Window p_window, int& p_iScreen, bool& p_bGone) const
{
    XWindowAttributes l_attributes;
    {
        ErrorTrap l_trap(m_pDisplay);
        const Status l_status = XGetWindowAttributes(m_pDisplay, p_window, &l_attributes);
        // End comes first in the test, so the trap is lifted and the error known whatever the
        // status says. The attributes are filled in only on success and are not read otherwise.
        p_bGone = l_trap.End() != 0 || l_status == 0;
    }
    if (p_bGone)
    {
        return nullptr;
    }
    const VisualID l_visual = XVisualIDFromVisual(l_attributes.visual);
    p_iScreen = XScreenNumberOfScreen(l_attributes.screen);
    int l_iCount = 0;
    GLXFBConfig* l_pConfigs = glXGetFBConfigs(m_pDisplay, p_iScreen, &l_iCount);
    GLXFBConfig l_best = nullptr;
    // Below the lowest score, so that a matching configuration with a single buffer and no depth,
    // which scores 0, is still taken.
    int l_iBestScore = -1;
    for (int i = 0; i < l_iCount; ++i)
    {
        int l_iVisual = 0, l_iRenderType = 0, l_iDrawableType = 0, l_iDouble = 0, l_iDepth = 0;
        glXGetFBConfigAttrib(m_pDisplay, l_pConfigs[i], GLX_VISUAL_ID, &l_iVisual);
        glXGetFBConfigAttrib(m_pDisplay, l_pConfigs[i], GLX_RENDER_TYPE, &l_iRenderType);
        glXGetFBConfigAttrib(m_pDisplay, l_pConfigs[i], GLX_DRAWABLE_TYPE, &l_iDrawableType);
        glXGetFBConfigAttrib(m_pDisplay, l_pConfigs[i], GLX_DOUBLEBUFFER, &l_iDouble);
        glXGetFBConfigAttrib(m_pDisplay, l_pConfigs[i], GLX_DEPTH_SIZE, &l_iDepth);
        // GLX makes a drawable for an existing window only from a configuration of that window's
        // own visual.
        if (VisualID(l_iVisual) != l_visual || !(l_iRenderType & GLX_RGBA_BIT) ||
            !(l_iDrawableType & GLX_WINDOW_BIT))
        {
            continue;
        }
        // Double buffering outweighs any depth: double without depth scores 4, single with 24 bits
        // 2, double with 16 bits 5 and double with 24 bits 6. On a tie the first one listed wins.
        const int l_iScore = (l_iDouble ? 4 : 0) + (l_iDepth >= 24 ? 2 : (l_iDepth > 0 ? 1 : 0));
        if (l_iScore > l_iBestScore)
        {
            l_iBestScore = l_iScore;
            l_best = l_pConfigs[i];
        }
    }
    if (l_pConfigs)
    {
        // Frees the array only; the configuration picked from it stays valid.
        XFree(l_pConfigs);
    }
    return l_best;
}

bool GlxDisplay::Impl::MakeSpare(GLXFBConfig p_config, int p_iScreen)
{
    XVisualInfo* l_pVisual = glXGetVisualFromFBConfig(m_pDisplay, p_config);
    if (!l_pVisual)
    {
        return false;
    }
    ErrorTrap l_trap(m_pDisplay);
    const Window l_root = RootWindow(m_pDisplay, p_iScreen);
    XSetWindowAttributes l_attributes = {};
    // A window whose visual differs from its parent's needs a colormap of its own and an explicit
    // border pixel, here 0 from the cleared attributes; otherwise the server answers BadMatch.
    l_attributes.colormap = XCreateColormap(m_pDisplay, l_root, l_pVisual->visual, AllocNone);
    m_spareColormap = l_attributes.colormap;
    m_spareWindow = XCreateWindow(m_pDisplay, l_root, 0, 0, 1, 1, 0, l_pVisual->depth, InputOutput,
                                  l_pVisual->visual, CWColormap | CWBorderPixel, &l_attributes);
    XFree(l_pVisual);
    m_spareDrawable = glXCreateWindow(m_pDisplay, p_config, m_spareWindow, nullptr);
    // Shares with nothing itself: it is the context that each window's context is later made to
    // share with.
    m_spareContext = glXCreateNewContext(m_pDisplay, p_config, GLX_RGBA_TYPE, nullptr, True);
    m_uiSpareNumber = m_uiNextNumber++;
    return l_trap.End() == 0 && m_spareContext;
}

void GlxDisplay::Impl::Destroy(Context& p_context)
{
    if (p_context.m_drawable)
    {
        glXDestroyWindow(m_pDisplay, p_context.m_drawable);
    }
    if (p_context.m_context)
    {
        glXDestroyContext(m_pDisplay, p_context.m_context);
    }
    // Clears the failed mark as well, so a caller that wants to keep it must set it afterwards.
    p_context = Context();
}

std::shared_ptr<GlxDisplay> GlxDisplay::Open()
{
    Display* l_pDisplay = XOpenDisplay(nullptr);
    if (!l_pDisplay)
    {
        const char* l_name = std::getenv("DISPLAY");
        Log::LogMessage("GlxDisplay :: Open - can't open the X display %s",
                        l_name ? l_name : "(DISPLAY unset)");
        return nullptr;
    }
    int l_iMajor = 0, l_iMinor = 0;
    // Framebuffer configurations, GLX windows and glXMakeContextCurrent came with GLX 1.3. Version
    // 1.4 gives 14 and passes, 1.2 gives 12 and is refused.
    if (!glXQueryVersion(l_pDisplay, &l_iMajor, &l_iMinor) || l_iMajor * 10 + l_iMinor < 13)
    {
        Log::LogMessage("GlxDisplay :: Open - the X display has no GLX 1.3");
        XCloseDisplay(l_pDisplay);
        return nullptr;
    }
    std::unique_ptr<Impl> l_pImpl(new Impl);
    // From here on the connection belongs to Impl, whose destructor closes it; the refusals above
    // close it themselves.
    l_pImpl->m_pDisplay = l_pDisplay;
    return std::shared_ptr<GlxDisplay>(new GlxDisplay(std::move(l_pImpl)));
}

GlxDisplay::GlxDisplay(std::unique_ptr<Impl> p_pImpl) : m_pImpl(std::move(p_pImpl)) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
GlxDisplay::~GlxDisplay() = default;

bool GlxDisplay::IsCurrent() const
{
    // Relaxed order is enough: a thread can only find its own id if it stored it itself, and it
    // sees its own stores in order.
    return m_pImpl->m_current.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

unsigned int GlxDisplay::GetCurrentContext() const
{
    return IsCurrent() ? m_pImpl->m_uiCurrentNumber.load(std::memory_order_relaxed) : 0;
}

// A known window has its context made current again; a new one gets an entry, a configuration, the
// spare context if there is none yet, and then its own. On eFailed the window is marked, and the
// caller is expected to turn to BindSpare.
GlxDisplay::eBINDING GlxDisplay::Bind(unsigned long p_window)
{
    std::lock_guard<std::mutex> l_lock(m_pImpl->m_mutex);
    Display* l_pDisplay = m_pImpl->m_pDisplay;
    const auto l_it = m_pImpl->m_windows.find(p_window);
    if (l_it != m_pImpl->m_windows.end())
    {
        Impl::Context& l_context = l_it->second;
        if (l_context.m_bFailed)
        {
            return eFailed;
        }
        ErrorTrap l_trap(l_pDisplay);
        const Bool l_bMade = glXMakeContextCurrent(l_pDisplay, l_context.m_drawable, l_context.m_drawable,
                                                   l_context.m_context);
        // End waits for the server, so a window destroyed since the last frame is noticed here and
        // not at some later request.
        if (l_trap.End() != 0 || !l_bMade)
        {
            Log::LogMessage("GlxDisplay :: Bind - window %lu is gone", p_window);
            l_context.m_bFailed = true;
            m_pImpl->SetCurrent(0);
            return eFailed;
        }
        m_pImpl->SetCurrent(l_context.m_uiNumber);
        return eBound;
    }
    // Inserted before anything can fail, so that each failure below has an entry to mark.
    Impl::Context& l_context = m_pImpl->m_windows[p_window];
    int l_iScreen = 0;
    bool l_bGone = false;
    const GLXFBConfig l_config = m_pImpl->FindConfig(p_window, l_iScreen, l_bGone);
    if (!l_config)
    {
        Log::LogMessage(l_bGone ? "GlxDisplay :: Bind - window %lu does not exist"
                                : "GlxDisplay :: Bind - the visual of window %lu has no GLX configuration",
                        p_window);
        l_context.m_bFailed = true;
        return eFailed;
    }
    // Needed before the window's context, which names it as its share partner. It takes the
    // configuration of the first window that has one.
    if (!m_pImpl->m_spareContext && !m_pImpl->MakeSpare(l_config, l_iScreen))
    {
        Log::LogMessage("GlxDisplay :: Bind - can't make the spare context for window %lu", p_window);
        l_context.m_bFailed = true;
        return eFailed;
    }
    // Set only now, because FindConfig and MakeSpare use traps of their own.
    ErrorTrap l_trap(l_pDisplay);
    l_context.m_context =
        glXCreateNewContext(l_pDisplay, l_config, GLX_RGBA_TYPE, m_pImpl->m_spareContext, True);
    l_context.m_uiNumber = m_pImpl->m_uiNextNumber++;
    if (l_context.m_context)
    {
        l_context.m_drawable = glXCreateWindow(l_pDisplay, l_config, p_window, nullptr);
    }
    int l_iDepth = 0;
    glXGetFBConfigAttrib(l_pDisplay, l_config, GLX_DEPTH_SIZE, &l_iDepth);
    l_context.m_bDepth = l_iDepth > 0;
    const Bool l_bMade =
        l_context.m_context &&
        glXMakeContextCurrent(l_pDisplay, l_context.m_drawable, l_context.m_drawable, l_context.m_context);
    if (l_trap.End() != 0 || !l_bMade)
    {
        Log::LogMessage("GlxDisplay :: Bind - can't make a context for window %lu", p_window);
        // The first trap has given up its lock in End, so a second one can be set to clean up what
        // was made, whose window may be gone.
        ErrorTrap l_cleanup(l_pDisplay);
        m_pImpl->Destroy(l_context);
        // After Destroy, which resets the whole entry.
        l_context.m_bFailed = true;
        m_pImpl->SetCurrent(0);
        return eFailed;
    }
    m_pImpl->SetCurrent(l_context.m_uiNumber);
    return eCreated;
}

bool GlxDisplay::HasDepthBuffer(unsigned long p_window)
{
    std::lock_guard<std::mutex> l_lock(m_pImpl->m_mutex);
    const auto l_it = m_pImpl->m_windows.find(p_window);
    // Also false for a window that is unknown or has no context, so it is meaningful only after a
    // successful Bind.
    return l_it != m_pImpl->m_windows.end() && l_it->second.m_context && l_it->second.m_bDepth;
}

void GlxDisplay::Present(unsigned long p_window)
{
    std::lock_guard<std::mutex> l_lock(m_pImpl->m_mutex);
    Display* l_pDisplay = m_pImpl->m_pDisplay;
    const auto l_it = m_pImpl->m_windows.find(p_window);
    // A window that was forgotten or has failed isn't swapped, but the context is still released
    // below.
    const bool l_bShown = l_it != m_pImpl->m_windows.end() && !l_it->second.m_bFailed;
    ErrorTrap l_trap(l_pDisplay);
    if (l_bShown)
    {
        glXSwapBuffers(l_pDisplay, l_it->second.m_drawable);
    }
    glXMakeContextCurrent(l_pDisplay, None, None, nullptr);
    m_pImpl->SetCurrent(0);
    // End is called whether or not the window was swapped. The second test also protects the
    // iterator, which may be the map's end when nothing was shown.
    if (l_trap.End() != 0 && l_bShown)
    {
        Log::LogMessage("GlxDisplay :: Present - window %lu is gone", p_window);
        l_it->second.m_bFailed = true;
    }
}

unsigned int GlxDisplay::Forget(unsigned long p_window)
{
    std::lock_guard<std::mutex> l_lock(m_pImpl->m_mutex);
    const auto l_it = m_pImpl->m_windows.find(p_window);
    if (l_it == m_pImpl->m_windows.end())
    {
        return 0;
    }
    // Read before Destroy clears it. A failed entry without a context gives 0.
    const unsigned int l_uiNumber = l_it->second.m_context ? l_it->second.m_uiNumber : 0;
    ErrorTrap l_trap(m_pImpl->m_pDisplay);
    // Covers the calling thread only: GLX keeps a current context for each thread.
    if (l_it->second.m_context && glXGetCurrentContext() == l_it->second.m_context)
    {
        glXMakeContextCurrent(m_pImpl->m_pDisplay, None, None, nullptr);
        m_pImpl->SetCurrent(0);
    }
    // The host may have destroyed the window already, and with it the server's side of the drawable.
    m_pImpl->Destroy(l_it->second);
    // The code is ignored on purpose, since errors are expected when the window went first.
    l_trap.End();
    // Removes the failed mark too, so the same identifier can be bound afresh.
    m_pImpl->m_windows.erase(l_it);
    return l_uiNumber;
}

GlxDisplay::eBINDING GlxDisplay::BindSpare()
{
    std::lock_guard<std::mutex> l_lock(m_pImpl->m_mutex);
    // There is no spare context until a Bind has found a usable configuration.
    if (!m_pImpl->m_spareContext)
    {
        return eFailed;
    }
    ErrorTrap l_trap(m_pImpl->m_pDisplay);
    const Bool l_bMade = glXMakeContextCurrent(m_pImpl->m_pDisplay, m_pImpl->m_spareDrawable,
                                               m_pImpl->m_spareDrawable, m_pImpl->m_spareContext);
    if (l_trap.End() != 0 || !l_bMade)
    {
        Log::LogMessage("GlxDisplay :: BindSpare - the spare context can't be made current");
        m_pImpl->SetCurrent(0);
        return eFailed;
    }
    m_pImpl->SetCurrent(m_pImpl->m_uiSpareNumber);
    const bool l_bFirst = !m_pImpl->m_bSpareBound;
    m_pImpl->m_bSpareBound = true;
    return l_bFirst ? eCreated : eBound;
}

// Ends a frame begun by BindSpare: as Present, but without a swap.
void GlxDisplay::Release()
{
    std::lock_guard<std::mutex> l_lock(m_pImpl->m_mutex);
    ErrorTrap l_trap(m_pImpl->m_pDisplay);
    glXMakeContextCurrent(m_pImpl->m_pDisplay, None, None, nullptr);
    m_pImpl->SetCurrent(0);
}
} // namespace Lumen
