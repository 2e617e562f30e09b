#pragma once

#include <Velmor3D/render_system/PassRenderer.h>

namespace Lumen
{
class GlRenderSystem;

// A pass's state, read from the pass at every application so that the host's edits show at the next
// frame: the four colours as the material of both faces, the shininess held to the 0 to 128 the graphics
// interface takes, blending by the diffuse alpha when it is below 1, and both faces drawn and lit for a
// double-faced pass. Remove puts back what every other draw expects.
class GlPassRenderer : public Velmor3D::PassRenderer
{
public:
    explicit GlPassRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    // Says when the shininess is outside what can be drawn; there is nothing to make.
    void Initialise() override;
    void Apply(Velmor3D::eDRAW_TYPE p_eDisplayMode) override;
    // Unlit, in the diffuse colour.
    void Apply2D(Velmor3D::eDRAW_TYPE p_eDisplayMode) override;
    void Remove() override;

private:
    void _applyFaces();

    GlRenderSystem& m_system;
    bool m_bApplied = false;
};
} // namespace Lumen
