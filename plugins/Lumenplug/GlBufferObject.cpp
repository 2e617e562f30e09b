/*
 * Moves a submesh's floats into a vertex buffer object. Upload fills it at once when a context is
 * current and otherwise queues the work with a copy of the floats. Every upload or release raises
 * the shared revision.
 */
#include "GlBufferObject.h"
#include "GlRenderSystem.h"
#include "GlStatistics.h"

#include <vector>

namespace Lumen
{
void GlBufferObject::Upload(const float* p_values, unsigned int p_uiCount)
{
    if (m_system.HasContext())
    {
        _upload(p_values, p_uiCount);
        return;
    }
    std::vector<float> l_values(p_values, p_values + (p_values ? p_uiCount : 0));
    // The queued call owns a share of this object, so it stays alive until the upload has run even
    // if its buffer is gone. shared_from_this needs an object already held by a shared_ptr, as
    // GlBuffer makes it.
    m_system.GetQueue().Push([l_pObject = shared_from_this(), l_values = std::move(l_values)]()
                             { l_pObject->_upload(l_values.data(), unsigned(l_values.size())); });
}

bool GlBufferObject::Bind() const
{
    // The name is 0 when the registry's DeleteAll has run while this pointer was still held.
    if (!m_pObject || m_pObject->GetName() == 0 || m_uiCount == 0)
    {
        return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_pObject->GetName());
    return true;
}

void GlBufferObject::Release()
{
    m_pObject.reset();
    m_uiCount = 0;
    ++*m_pRevision;
}

void GlBufferObject::_upload(const float* p_values, unsigned int p_uiCount)
{
    if (!p_values || p_uiCount == 0)
    {
        Release();
        return;
    }
    if (!m_pObject)
    {
        m_pObject = m_system.GetObjects().Create(GlObject::eBuffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_pObject->GetName());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(p_uiCount) * GLsizeiptr(sizeof(float)), p_values,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_uiCount = p_uiCount;
    ++*m_pRevision;
    GlStatistics::CountUpload();
}
} // namespace Lumen
