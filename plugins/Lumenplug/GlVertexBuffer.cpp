/*
 * Binds first: the null pointer is an offset into the bound buffer object.
 */
#include "GlVertexBuffer.h"

namespace Lumen
{
void GlVertexBuffer::Activate()
{
    m_pObject->Bind();
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void GlVertexBuffer::Deactivate()
{
    glDisableClientState(GL_VERTEX_ARRAY);
}
} // namespace Lumen
