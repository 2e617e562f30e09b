#pragma once

#include "GlBufferObject.h"

#include <Velmor3D/render_system/Buffer3D.h>

#include <memory>

namespace Lumen
{
class GlRenderSystem;

// Vertex positions, three floats each.
class GlVertexBuffer : public Velmor3D::VertexBuffer
{
public:
    explicit GlVertexBuffer(GlRenderSystem& p_system) : m_pObject(std::make_shared<GlBufferObject>(p_system))
    {
    }

    // Uploads the filled floats.
    void Initialise() override;
    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;

    GlBufferObject& GetObject() { return *m_pObject; }

private:
    std::shared_ptr<GlBufferObject> m_pObject;
};
} // namespace Lumen
