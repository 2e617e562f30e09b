#pragma once

#include <Velmor3D/render_system/LightRenderer.h>

namespace Lumen
{
class GlRenderSystem;

// One light of the scene. Enabling it in a frame gives it one of the eight slots for that frame, reset to
// the defaults of a light that neither fades nor has a cone; what follows in the frame (position,
// colours, attenuation, cone) goes to that slot. The position and the cone's direction are taken in the
// camera's space, as the scene applies its lights before its nodes. Calls outside a frame change nothing:
// the scene sends every value again when it applies the light.
class GlLightRenderer : public Velmor3D::LightRenderer
{
public:
    explicit GlLightRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    void Enable() override;
    void Disable() override;
    void ApplyAmbient(const float* p_colour) override;
    void ApplyDiffuse(const float* p_colour) override;
    void ApplySpecular(const float* p_colour) override;
    void ApplyPosition(const float* p_position) override;
    // The cone points along -z turned by the matrix, read column by column.
    void ApplyOrientation(const float* p_matrix) override;
    // Attenuations below 0 are taken as 0, an exponent outside 0 to 128 as the nearer end, and a cut-off
    // above 90 degrees as no cone.
    void ApplyConstantAtt(float p_constant) override;
    void ApplyLinearAtt(float p_linear) override;
    void ApplyQuadraticAtt(float p_quadratic) override;
    void ApplyExponent(float p_exponent) override;
    void ApplyCutOff(float p_cutOff) override;

private:
    // The light's slot in this frame, or -1; also -1 off the thread that renders.
    int _slot() const;
    void _set(unsigned int p_eParameter, const float* p_values) const;
    void _set(unsigned int p_eParameter, float p_value) const;

    GlRenderSystem& m_system;
    int m_iSlot = -1;
    unsigned int m_uiFrame = 0;
    bool m_bWarned = false;
};
} // namespace Lumen
