/*
 * Binds the buffer object first, because the null pointer then means offset 0 inside it.
 */
#include "GlVertexAttribsBuffer.h"

namespace Lumen
{
void GlVertexAttribsBuffer::Activate()
{
    m_pObject->Bind();
    glVertexAttribPointer(m_uiLocation, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(m_uiLocation);
}

void GlVertexAttribsBuffer::Deactivate()
{
    glDisableVertexAttribArray(m_uiLocation);
}
} // namespace Lumen
