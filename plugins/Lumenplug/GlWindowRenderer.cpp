#include "GlWindowRenderer.h"
#include "GlRenderSystem.h"
#include "GlxDisplay.h"

#include <Velmor3D/render_system/RenderWindow.h>

#include <cstdint>

namespace Lumen
{
GlWindowRenderer::~GlWindowRenderer()
{
    Cleanup();
}

void GlWindowRenderer::Cleanup()
{
    if (m_pDisplay && m_window)
    {
        m_pDisplay->Forget(m_window);
    }
}

void GlWindowRenderer::Initialise()
{
    Velmor3D::RenderWindow* l_pWindow = GetTarget();
    m_window = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(l_pWindow->GetHWnd()));
    m_iWidth = l_pWindow->GetWindowWidth();
    m_iHeight = l_pWindow->GetWindowHeight();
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
    m_bInFrame = true;
    m_system.BeginFrame(m_iWidth, m_iHeight, l_eBinding == GlxDisplay::eCreated);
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
    m_system.EndFrame();
    if (m_bOnSpare)
    {
        m_pDisplay->Release();
    }
    else
    {
        m_pDisplay->Present(m_window);
    }
}

void GlWindowRenderer::Resize(int p_width, int p_height)
{
    m_iWidth = p_width;
    m_iHeight = p_height;
}
} // namespace Lumen
