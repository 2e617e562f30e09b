/*
 * A light with a direction, whose attenuation, exponent and cut-off reach the renderer as soon as
 * they are set and once more in _initialise. Its orientation takes another path: turning the light
 * changes only the quaternion, and Apply converts it to a matrix and passes that on at each draw.
 */
#include <Velmor3D/render_system/LightRenderer.h>
#include <Velmor3D/scene/SpotLight.h>
#include <VelmorUtils/Angle.h>

using Velmor::String;
using Velmor::Math::Angle;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Utils::File;

namespace Velmor3D
{
SpotLight::SpotLight(const String& p_name) : Light(p_name) {}

SpotLight::~SpotLight() = default;

void SpotLight::Apply(eDRAW_TYPE p_eDisplayMode)
{
    Light::Apply(p_eDisplayMode);
    m_pRenderer->ApplyOrientation(Get4x4RotationMatrix());
}

void SpotLight::SetAttenuation(float p_constant, float p_linear, float p_quadratic)
{
    m_attenuation = Point<float, 3>(p_constant, p_linear, p_quadratic);
    _applyAttenuation(m_attenuation);
}

void SpotLight::SetExponent(float p_exponent)
{
    m_exponent = p_exponent;
    m_pRenderer->ApplyExponent(m_exponent);
}

void SpotLight::SetCutOff(float p_cutOff)
{
    m_cutOff = p_cutOff;
    m_pRenderer->ApplyCutOff(m_cutOff);
}

void SpotLight::Rotate(const Quaternion& p_rotation)
{
    m_orientation *= p_rotation;
}

void SpotLight::Yaw(float p_angle)
{
    Rotate(Quaternion(Point<float, 3>(0.0f, 1.0f, 0.0f), Angle(p_angle)));
}

void SpotLight::Pitch(float p_angle)
{
    Rotate(Quaternion(Point<float, 3>(1.0f, 0.0f, 0.0f), Angle(p_angle)));
}

void SpotLight::Roll(float p_angle)
{
    Rotate(Quaternion(Point<float, 3>(0.0f, 0.0f, 1.0f), Angle(p_angle)));
}

// Returns the light's own array, so the pointer lives as long as the light and its contents are
// rewritten by the next call.
float* SpotLight::Get4x4RotationMatrix()
{
    m_orientation.ToRotationMatrix(m_rotationMatrix);
    return m_rotationMatrix;
}

// Stops at the first failed write, so the closing brace is written only after a complete block.
bool SpotLight::Write(File& p_file) const
{
    return _writeStart(p_file, "spot_light") && Light::Write(p_file) &&
           _writeAttenuation(p_file, m_attenuation) && p_file.Print("\texponent %f\n", m_exponent) &&
           p_file.Print("\tcut_off %f\n", m_cutOff) &&
           p_file.Print("\torientation %f %f %f %f\n", m_orientation[0], m_orientation[1], m_orientation[2],
                        m_orientation[3]) &&
           p_file.WriteText("}\n");
}

void SpotLight::_initialise()
{
    // The base part runs first; the stored values, set or default, are then sent to the renderer.
    Light::_initialise();
    _applyAttenuation(m_attenuation);
    m_pRenderer->ApplyExponent(m_exponent);
    m_pRenderer->ApplyCutOff(m_cutOff);
}
} // namespace Velmor3D
