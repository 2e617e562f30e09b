/*
 * Keeps a framebuffer with a colour and a depth renderbuffer at the size asked for, and blits its
 * colour to the window. Bind makes the objects on first use, gives them storage again when the
 * held size changes, and leaves the framebuffer bound; CopyToWindow then relies on the size Bind
 * recorded. A framebuffer name of 0 means there is no target: Release goes back to that state, so
 * the next Bind starts afresh.
 */
#include "GlOffscreenTarget.h"
#include "GlObject.h"
#include "GlObjectRegistry.h"

#include <algorithm>

namespace Lumen
{
bool GlOffscreenTarget::IsSupported()
{
    return epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object");
}

GLenum GlOffscreenTarget::Bind(int p_iWidth, int p_iHeight)
{
    const bool l_bNew = m_uiFramebuffer == 0;
    if (l_bNew)
    {
        glGenFramebuffers(1, &m_uiFramebuffer);
        m_pColour = m_objects.Create(GlObject::eRenderbuffer);
        m_pDepth = m_objects.Create(GlObject::eRenderbuffer);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &m_iMaximum);
        // std::clamp needs its upper bound not to be below its lower one, which is 1 in the calls
        // that follow.
        m_iMaximum = std::max(m_iMaximum, 1);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    // A window larger than the graphics interface's buffers shows what fits.
    const int l_iWidth = std::clamp(p_iWidth, 1, m_iMaximum);
    const int l_iHeight = std::clamp(p_iHeight, 1, m_iMaximum);
    // The clamped size is compared, so a window that stays beyond the maximum does not get new
    // storage at each frame: with a maximum of 4096, widths of 5000 and 6000 both give 4096.
    if (l_bNew || l_iWidth != m_iWidth || l_iHeight != m_iHeight)
    {
        m_iWidth = l_iWidth;
        m_iHeight = l_iHeight;
        glBindRenderbuffer(GL_RENDERBUFFER, m_pColour->GetName());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_iWidth, m_iHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, m_pDepth->GetName());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_iWidth, m_iHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_pColour->GetName());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_pDepth->GetName());
        const GLenum l_eStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (l_eStatus != GL_FRAMEBUFFER_COMPLETE)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Release only forgets the name, so the framebuffer is deleted here, while its context
            // is current.
            glDeleteFramebuffers(1, &m_uiFramebuffer);
            Release();
            return l_eStatus;
        }
    }
    return GL_FRAMEBUFFER_COMPLETE;
}

void GlOffscreenTarget::CopyToWindow()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Nothing the frame left set may cut the copy short; what the target does not cover is cleared, as it
    // is when the window itself is drawn in.
    glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the reading moves to the target; the drawing stays on the window bound above.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uiFramebuffer);
    glBlitFramebuffer(0, 0, m_iWidth, m_iHeight, 0, 0, m_iWidth, m_iHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPopAttrib();
}

void GlOffscreenTarget::Release()
{
    m_uiFramebuffer = 0;
    m_pColour.reset();
    m_pDepth.reset();
    m_iWidth = 0;
    m_iHeight = 0;
}
} // namespace Lumen
