/*
 * Makes the uploaded floats the normal array; the null pointer means offset 0 in the bound buffer.
 */
#include "GlNormalsBuffer.h"

namespace Lumen
{
void GlNormalsBuffer::Activate()
{
    m_pObject->Bind();
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_NORMAL_ARRAY);
}

void GlNormalsBuffer::Deactivate()
{
    glDisableClientState(GL_NORMAL_ARRAY);
}
} // namespace Lumen
