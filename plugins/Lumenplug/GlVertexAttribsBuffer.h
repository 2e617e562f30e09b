#pragma once

#include "GlBufferObject.h"

#include <Velmor3D/render_system/Buffer3D.h>

#include <memory>

namespace Lumen
{
class GlRenderSystem;

// Per-vertex attributes of three floats for a shader program: the tangents.
class GlVertexAttribsBuffer : public Velmor3D::VertexAttribsBuffer<float>
{
public:
    explicit GlVertexAttribsBuffer(GlRenderSystem& p_system)
        : m_pObject(std::make_shared<GlBufferObject>(p_system))
    {
    }

    // Uploads the filled floats.
    void Initialise() override;
    // The program's attribute the next Activate feeds.
    void SetLocation(unsigned int p_uiLocation) { m_uiLocation = p_uiLocation; }
    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;

    GlBufferObject& GetObject() { return *m_pObject; }

private:
    std::shared_ptr<GlBufferObject> m_pObject;
    unsigned int m_uiLocation = 0;
};
} // namespace Lumen
