#pragma once

#include "GlBuffer.h"

#include <Velmor3D/render_system/Buffer3D.h>

namespace Lumen
{
// Texture coordinates, u and v, given to every texture unit a pass uses.
class GlTextureBuffer : public GlBuffer<Velmor3D::TextureBuffer>
{
public:
    using GlBuffer::GlBuffer;

    // The units the next Activate feeds.
    void SetUnits(unsigned int p_uiUnits) { m_uiUnits = p_uiUnits; }
    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;

private:
    unsigned int m_uiUnits = 1;
    unsigned int m_uiActive = 0;
};
} // namespace Lumen
