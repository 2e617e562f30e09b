/*
 * Feeds one buffer of u, v pairs to several texture units, leaving client unit 0 selected after
 * both calls.
 */
#include "GlTextureBuffer.h"

namespace Lumen
{
void GlTextureBuffer::Activate()
{
    // The buffer is bound first, because the null pointer below is an offset into it.
    m_pObject->Bind();
    for (unsigned int l_uiUnit = 0; l_uiUnit < m_uiUnits; ++l_uiUnit)
    {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + l_uiUnit));
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    // Kept apart from m_uiUnits, so that Deactivate disables what was enabled even if SetUnits is
    // called in between.
    m_uiActive = m_uiUnits;
}

void GlTextureBuffer::Deactivate()
{
    for (unsigned int l_uiUnit = 0; l_uiUnit < m_uiActive; ++l_uiUnit)
    {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + l_uiUnit));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    m_uiActive = 0;
}
} // namespace Lumen
