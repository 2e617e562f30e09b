/*
 * Gives a light a constant, linear and quadratic attenuation, applied when it is set and again on
 * initialisation, and written as text after the common light data.
 */
#include <Velmor3D/scene/PointLight.h>

using Velmor::String;
using Velmor::Utils::File;

namespace Velmor3D
{
PointLight::PointLight(const String& p_name) : Light(p_name) {}

PointLight::~PointLight() = default;

void PointLight::SetAttenuation(float p_constant, float p_linear, float p_quadratic)
{
    m_attenuation = Velmor::Math::Point<float, 3>(p_constant, p_linear, p_quadratic);
    _applyAttenuation(m_attenuation);
}

bool PointLight::Write(File& p_file) const
{
    return _writeStart(p_file, "point_light") && Light::Write(p_file) &&
           _writeAttenuation(p_file, m_attenuation) && p_file.WriteText("}\n");
}

void PointLight::_initialise()
{
    // The common set-up runs before the stored attenuation is applied.
    Light::_initialise();
    _applyAttenuation(m_attenuation);
}
} // namespace Velmor3D
