#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Holds one light of the render system; colours and positions are four floats.
class VELMOR3D_API LightRenderer : public Renderer<Light, LightRenderer>
{
public:
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void Cleanup() {}
    virtual void ApplyAmbient(const float* p_colour) = 0;
    virtual void ApplyDiffuse(const float* p_colour) = 0;
    virtual void ApplySpecular(const float* p_colour) = 0;
    virtual void ApplyPosition(const float* p_position) = 0;
    // A 4x4 rotation matrix.
    virtual void ApplyOrientation(const float* p_matrix) = 0;
    virtual void ApplyConstantAtt(float p_constant) = 0;
    virtual void ApplyLinearAtt(float p_linear) = 0;
    virtual void ApplyQuadraticAtt(float p_quadratic) = 0;
    virtual void ApplyExponent(float p_exponent) = 0;
    virtual void ApplyCutOff(float p_cutOff) = 0;

protected:
    LightRenderer() = default;
};
} // namespace Velmor3D
