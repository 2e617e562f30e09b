/*
 * StartRender makes a context current and opens the frame; EndRender copies the off-screen target
 * if the frame used it, closes the frame and lets the context go. Initialise and Resize only
 * record values for a later StartRender to read. When the window's context can't be bound, the
 * frame runs on the spare one; when that fails too, there is no frame and EndRender does nothing.
 */
#include "GlWindowRenderer.h"
#include "GlRenderSystem.h"
#include "GlxDisplay.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderWindow.h>

#include <cstdint>

using Velmor3D::Log;

namespace Lumen
{
GlWindowRenderer::GlWindowRenderer(GlRenderSystem& p_system)
    : m_system(p_system), m_target(p_system.GetObjects())
{
    m_system.AddWindowRenderer(*this);
}

GlWindowRenderer::~GlWindowRenderer()
{
    m_system.RemoveWindowRenderer(*this);
    Cleanup();
}

void GlWindowRenderer::Cleanup()
{
    if (m_pDisplay && m_window)
    {
        // 0 means the window had no context, so there is nothing for the system to forget. The
        // window's identifier stays, and the next StartRender binds it afresh.
        if (const unsigned int l_uiContext = m_pDisplay->Forget(m_window))
        {
            m_system.ForgetContext(l_uiContext);
        }
    }
}

void GlWindowRenderer::Initialise()
{
    Velmor3D::RenderWindow* l_pWindow = GetTarget();
    // The handle carries the X identifier as its value; it is not a pointer to follow.
    m_window = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(l_pWindow->GetHWnd()));
    m_size = Size{l_pWindow->GetWindowWidth(), l_pWindow->GetWindowHeight()};
}

void GlWindowRenderer::StartRender()
{
    if (!m_pDisplay)
    {
        m_pDisplay = m_system.GetDisplay();
        if (!m_pDisplay)
        {
            return;
        }
    }
    GlxDisplay::eBINDING l_eBinding = m_window ? m_pDisplay->Bind(m_window) : GlxDisplay::eFailed;
    m_bOnSpare = l_eBinding == GlxDisplay::eFailed;
    if (m_bOnSpare)
    {
        l_eBinding = m_pDisplay->BindSpare();
        if (l_eBinding == GlxDisplay::eFailed)
        {
            return;
        }
    }
    else if (l_eBinding == GlxDisplay::eCreated)
    {
        _chooseTarget();
    }
    m_bInFrame = true;
    // Read once, so that a Resize during this call can't give the target and BeginFrame different
    // sizes.
    const Size l_size = m_size;
    m_bOnTarget = !m_bOnSpare && m_bThroughTarget;
    if (m_bOnTarget)
    {
        const GLenum l_eStatus = m_target.Bind(l_size.m_iWidth, l_size.m_iHeight);
        if (l_eStatus != GL_FRAMEBUFFER_COMPLETE)
        {
            Log::LogMessage("GlWindowRenderer :: StartRender - the off-screen target of window %lu is "
                            "incomplete (0x%04x): its frames are drawn without a depth buffer",
                            m_window, unsigned(l_eStatus));
            // Holds until the window gets a new context, so the message isn't repeated each frame.
            m_bThroughTarget = false;
            m_bOnTarget = false;
        }
    }
    m_system.BeginFrame(l_size.m_iWidth, l_size.m_iHeight, l_eBinding == GlxDisplay::eCreated);
    Velmor3D::RenderWindow* l_pWindow = GetTarget();
    if (!m_bOnSpare && !l_pWindow->IsInitialised())
    {
        l_pWindow->SetInitialised();
    }
}

void GlWindowRenderer::EndRender()
{
    if (!m_bInFrame)
    {
        return;
    }
    m_bInFrame = false;
    if (m_bOnTarget)
    {
        // Must come before Present, which swaps the window's buffers and so shows what was copied.
        m_target.CopyToWindow();
    }
    m_system.EndFrame();
    if (m_bOnSpare)
    {
        // There is nothing to show. Like Present, this leaves no context current, so another
        // thread can take the next frame.
        m_pDisplay->Release();
    }
    else
    {
        m_pDisplay->Present(m_window);
    }
}

void GlWindowRenderer::Resize(int p_width, int p_height)
{
    m_size = Size{p_width, p_height};
}

void GlWindowRenderer::ReleaseTarget()
{
    m_target.Release();
}

void GlWindowRenderer::_chooseTarget()
{
    // The window's earlier context, if any, took its framebuffer with it.
    m_target.Release();
    // Direct drawing is the default; only a visual without depth, in a context with framebuffer
    // objects, turns the target on.
    m_bThroughTarget = false;
    if (m_pDisplay->HasDepthBuffer(m_window))
    {
        return;
    }
    if (!GlOffscreenTarget::IsSupported())
    {
        Log::LogMessage("GlWindowRenderer :: StartRender - the visual of window %lu has no depth buffer and "
                        "the context has no framebuffer objects: nearer geometry may not hide farther "
                        "geometry",
                        m_window);
        return;
    }
    Log::LogMessage("GlWindowRenderer :: StartRender - the visual of window %lu has no depth buffer: its "
                    "frames are drawn off screen with one and copied to the window",
                    m_window);
    m_bThroughTarget = true;
}
} // namespace Lumen
