/*
 * Describes a light by a direction instead of a place, and writes it as a text block whose common
 * part comes from Light.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/DirectionalLight.h>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Math::Point;
using Velmor::Utils::File;

namespace Velmor3D
{
DirectionalLight::DirectionalLight(const String& p_name) : Light(p_name)
{
    m_diffuse = Colour(0.0f, 0.0f, 0.0f, 0.0f);
    // The fourth component, 0, marks a direction in homogeneous coordinates; SetPosition leaves it
    // alone, so it survives later moves.
    m_position = Point<float, 4>(0.0f, 0.0f, 1.0f, 0.0f);
}

DirectionalLight::~DirectionalLight() = default;

bool DirectionalLight::Write(File& p_file) const
{
    Log::LogMessage("Writing Light " + m_name);
    return _writeStart(p_file, "directional") && Light::Write(p_file) &&
           p_file.Print("\tambient %f %f %f %f\n", m_ambient[0], m_ambient[1], m_ambient[2], m_ambient[3]) &&
           p_file.WriteText("}\n");
}
} // namespace Velmor3D
