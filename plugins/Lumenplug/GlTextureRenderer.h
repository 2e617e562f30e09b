#pragma once

#include <Velmor3D/render_system/TextureRenderer.h>

#include <memory>

namespace Lumen
{
class GlRenderSystem;
class GlTexture;

// A texture unit's texture: uploaded from the unit's image when the unit is initialised, bound to the
// texture unit of its index around each draw with its combiner and its map mode (texture coordinates
// generated for a reflection or a sphere map). The unit's primary colour is the combiner's constant.
class GlTextureRenderer : public Velmor3D::TextureRenderer
{
public:
    explicit GlTextureRenderer(GlRenderSystem& p_system);
    ~GlTextureRenderer() override;

    // The texture goes until the unit is initialised again.
    void Cleanup() override;
    // A unit without an image (it did not load) gets no texture, with a log line.
    void Initialise() override;
    void Apply() override;
    void Remove() override;

private:
    GlRenderSystem& m_system;
    std::shared_ptr<GlTexture> m_pTexture;
    bool m_bApplied = false;
    unsigned int m_uiAppliedUnit = 0;
    bool m_bWarned = false;
};
} // namespace Lumen
