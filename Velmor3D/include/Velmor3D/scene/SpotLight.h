#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Light.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>

namespace Velmor3D
{
// A light that shines from its position in a cone along its orientation, and fades with distance.
class VELMOR3D_API SpotLight : public Light
{
    friend class Scene;

public:
    ~SpotLight() override;

    // The whole light block, with the attenuation, the cone and the orientation, without the ambient
    // colour.
    bool Write(Velmor::Utils::File& p_file) const override;
    // What any light sends, then the orientation.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;
    int GetLightType() const override { return eSpot; }

    void SetAttenuation(float p_constant, float p_linear, float p_quadratic);
    void SetAttenuation(const Velmor::Math::Point<float, 3>& p_attenuation)
    {
        SetAttenuation(p_attenuation[0], p_attenuation[1], p_attenuation[2]);
    }
    void SetAttenuation(const float* p_values) { SetAttenuation(p_values[0], p_values[1], p_values[2]); }
    // Constant, linear and quadratic.
    const float* GetAttenuation() const { return m_attenuation.GetConstPtr(); }
    void SetExponent(float p_exponent);
    float GetExponent() const { return m_exponent; }
    // Degrees.
    void SetCutOff(float p_cutOff);
    float GetCutOff() const { return m_cutOff; }

    // orientation := orientation × rotation. The render system sees it at the next Apply.
    void Rotate(const Velmor::Math::Quaternion& p_rotation);
    // Radians, about Y, X and Z.
    void Yaw(float p_angle);
    void Pitch(float p_angle);
    void Roll(float p_angle);
    // The orientation as a row-major 4x4 matrix.
    float* Get4x4RotationMatrix();

protected:
    explicit SpotLight(const Velmor::String& p_name);

    // The colours, the attenuation, the exponent and the cut-off.
    void _initialise() override;

private:
    Velmor::Math::Quaternion m_orientation;
    float m_rotationMatrix[16] = {};
    Velmor::Math::Point<float, 3> m_attenuation{1.0f, 0.0f, 0.0f};
    float m_exponent = 0.0f;
    float m_cutOff = 180.0f;
};
} // namespace Velmor3D
