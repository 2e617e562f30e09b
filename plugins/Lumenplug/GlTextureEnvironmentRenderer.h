#pragma once

#include <Velmor3D/render_system/TextureEnvironmentRenderer.h>

namespace Lumen
{
class GlRenderSystem;

// Sets the combiner of the active texture unit from a texture environment: its mode and, for the combine
// mode, the RGB and alpha functions with their sources, operands and scales, as the fixed-function
// pipeline defines them. A "Texture n" source names unit n (the current texture when there is no such
// unit); scales are held to 1, 2 or 4, the values the pipeline takes.
class GlTextureEnvironmentRenderer : public Velmor3D::TextureEnvironmentRenderer
{
public:
    explicit GlTextureEnvironmentRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    void Apply() override;

private:
    int _source(int p_eSource, int p_iTextureIndex) const;

    GlRenderSystem& m_system;
};
} // namespace Lumen
