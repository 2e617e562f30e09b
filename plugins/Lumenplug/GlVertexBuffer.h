#pragma once

#include "GlBuffer.h"

#include <Velmor3D/render_system/Buffer3D.h>

namespace Lumen
{
// Vertex positions, three floats each.
class GlVertexBuffer : public GlBuffer<Velmor3D::VertexBuffer>
{
public:
    using GlBuffer::GlBuffer;

    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;
};
} // namespace Lumen
