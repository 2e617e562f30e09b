#pragma once

#include "GlBufferObject.h"

#include <Velmor3D/render_system/Buffer3D.h>

#include <memory>

namespace Lumen
{
class GlRenderSystem;

// Texture coordinates, u and v, given to every texture unit a pass uses.
class GlTextureBuffer : public Velmor3D::TextureBuffer
{
public:
    explicit GlTextureBuffer(GlRenderSystem& p_system) : m_pObject(std::make_shared<GlBufferObject>(p_system))
    {
    }

    // Uploads the filled floats.
    void Initialise() override;
    // The units the next Activate feeds.
    void SetUnits(unsigned int p_uiUnits) { m_uiUnits = p_uiUnits; }
    // From the uploaded object, which must hold something (GlBufferObject::GetCount).
    void Activate() override;
    void Deactivate() override;

    GlBufferObject& GetObject() { return *m_pObject; }

private:
    std::shared_ptr<GlBufferObject> m_pObject;
    unsigned int m_uiUnits = 1;
    unsigned int m_uiActive = 0;
};
} // namespace Lumen
