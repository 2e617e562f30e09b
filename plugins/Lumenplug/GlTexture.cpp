/*
 * Creates the GL texture on the first upload, fills it, and binds it for drawing through the state
 * cache. Upload works at once in a current context, or queues a copy of the pixels that reaches
 * the same _upload later. Until an upload has succeeded, and after Release, Bind returns false and
 * leaves the binding alone.
 */
#include "GlTexture.h"
#include "GlRenderSystem.h"
#include "GlStateCache.h"
#include "GlStatistics.h"

#include <Velmor3D/render_system/Log.h>

#include <vector>

namespace Lumen
{
void GlTexture::Upload(unsigned int p_uiWidth, unsigned int p_uiHeight, const unsigned char* p_pixels)
{
    if (m_system.HasContext())
    {
        _upload(p_uiWidth, p_uiHeight, p_pixels);
        return;
    }
    // The caller's pixels need not outlive this call, so the queued task owns a copy. Widening to
    // size_t comes first, so the product is not computed in unsigned int; a 256 x 128 image takes
    // 131072 bytes.
    std::vector<unsigned char> l_pixels(p_pixels, p_pixels + size_t(p_uiWidth) * p_uiHeight * 4);
    // shared_from_this requires that the texture is already owned by a shared_ptr.
    m_system.GetQueue().Push(
        [l_pTexture = shared_from_this(), p_uiWidth, p_uiHeight, l_pixels = std::move(l_pixels)]()
        { l_pTexture->_upload(p_uiWidth, p_uiHeight, l_pixels.data()); });
}

bool GlTexture::Bind() const
{
    if (!m_pObject || m_pObject->GetName() == 0)
    {
        return false;
    }
    m_system.GetState().BindTexture(m_pObject->GetName());
    return true;
}

void GlTexture::_upload(unsigned int p_uiWidth, unsigned int p_uiHeight, const unsigned char* p_pixels)
{
    GLint l_iLargest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &l_iLargest);
    if (p_uiWidth > unsigned(l_iLargest) || p_uiHeight > unsigned(l_iLargest))
    {
        Velmor3D::Log::LogMessage(
            "GlTexture :: Upload - a %u x %u image is larger than the largest texture, %d", p_uiWidth,
            p_uiHeight, int(l_iLargest));
        // The previous image goes too, so Bind reports no image instead of showing the old one.
        Release();
        return;
    }
    // A later upload reuses the object and replaces its image under the same name.
    if (!m_pObject)
    {
        m_pObject = m_system.GetObjects().Create(GlObject::eTexture);
    }
    GlStateCache& l_state = m_system.GetState();
    l_state.SetActiveTexture(0);
    l_state.BindTexture(m_pObject->GetName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This must precede glTexImage2D: the driver then builds the smaller levels as level 0
    // arrives, and the mipmap filter above needs them for the texture to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(p_uiWidth), GLsizei(p_uiHeight), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, p_pixels);
    l_state.BindTexture(0);
    GlStatistics::CountUpload();
}
} // namespace Lumen
