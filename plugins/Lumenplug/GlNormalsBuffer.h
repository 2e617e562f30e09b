#pragma once

#include "GlBuffer.h"

#include <Velmor3D/render_system/Buffer3D.h>

namespace Lumen
{
// Normals, three floats each.
class GlNormalsBuffer : public GlBuffer<Velmor3D::NormalsBuffer>
{
public:
    using GlBuffer::GlBuffer;

    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;
};
} // namespace Lumen
