#pragma once

#include "GlBuffer.h"

#include <Velmor3D/render_system/Buffer3D.h>

namespace Lumen
{
// Per-vertex attributes of three floats for a shader program: the tangents.
class GlVertexAttribsBuffer : public GlBuffer<Velmor3D::VertexAttribsBuffer<float>>
{
public:
    using GlBuffer::GlBuffer;

    // The program's attribute the next Activate feeds.
    void SetLocation(unsigned int p_uiLocation) { m_uiLocation = p_uiLocation; }
    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;

private:
    unsigned int m_uiLocation = 0;
};
} // namespace Lumen
