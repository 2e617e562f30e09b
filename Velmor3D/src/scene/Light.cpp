/*
 * Keeps a light's position and colours and forwards them to its renderer. The setters store a
 * value and send it at once, whereas Read only stores, so what it loads reaches the renderer at
 * the next Apply or SetEnabled(true). Derived lights build their text output from _writeStart,
 * Write and their own lines.
 */
#include "BinaryReading.h"

#include <Velmor3D/render_system/LightRenderer.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/Light.h>

#include <cstdint>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Math::Point;
using Velmor::Utils::File;

namespace Velmor3D
{
Light::Light(const String& p_name) : m_name(p_name) {}

Light::~Light() = default;

// Acts on the renderer alone: m_bEnabled keeps its value, unlike with SetEnabled.
void Light::Enable()
{
    m_pRenderer->Enable();
}

void Light::Disable()
{
    m_pRenderer->Disable();
}

void Light::SetEnabled(bool p_bEnabled)
{
    m_bEnabled = p_bEnabled;
    // Switching on sends the position and colours again, so changes that were only stored, as by
    // Read, take effect here.
    if (m_bEnabled)
    {
        _apply();
    }
    else
    {
        m_pRenderer->Disable();
    }
}

void Light::Apply(eDRAW_TYPE)
{
    _apply();
}

// The fourth component is left as it is, since it tells a direction (0) from a place in
// homogeneous coordinates.
void Light::SetPosition(float p_x, float p_y, float p_z)
{
    m_position[0] = p_x;
    m_position[1] = p_y;
    m_position[2] = p_z;
    m_pRenderer->ApplyPosition(m_position.GetConstPtr());
}

// Goes through SetPosition so that the renderer receives the sum as well.
void Light::Translate(float p_x, float p_y, float p_z)
{
    SetPosition(m_position[0] + p_x, m_position[1] + p_y, m_position[2] + p_z);
}

void Light::SetAmbient(float p_red, float p_green, float p_blue)
{
    _setRGB(m_ambient, p_red, p_green, p_blue);
    m_pRenderer->ApplyAmbient(m_ambient.GetConstPtr());
}

void Light::SetDiffuse(float p_red, float p_green, float p_blue)
{
    _setRGB(m_diffuse, p_red, p_green, p_blue);
    m_pRenderer->ApplyDiffuse(m_diffuse.GetConstPtr());
}

void Light::SetSpecular(float p_red, float p_green, float p_blue)
{
    _setRGB(m_specular, p_red, p_green, p_blue);
    m_pRenderer->ApplySpecular(m_specular.GetConstPtr());
}

// Writes only the inside of the block: the caller opens it with _writeStart and closes the brace.
// The ambient colour is left to the derived light.
bool Light::Write(File& p_file) const
{
    return p_file.Print("\tposition %f %f %f\n", m_position[0], m_position[1], m_position[2]) &&
           p_file.Print("\tdiffuse %f %f %f %f\n", m_diffuse[0], m_diffuse[1], m_diffuse[2], m_diffuse[3]) &&
           p_file.Print("\tspecular %f %f %f %f\n", m_specular[0], m_specular[1], m_specular[2],
                        m_specular[3]);
}

// Everything is read into locals and copied to the members at the end, so a truncated record
// leaves the light unchanged.
bool Light::Read(File& p_file)
{
    String l_name;
    if (!BinaryReading::ReadText(p_file, l_name))
    {
        Log::LogMessage("Light :: Read - " + p_file.GetFileFullPath() +
                        " - the name is missing or longer than the file");
        return false;
    }
    Log::LogMessage("Reading Light " + l_name);
    uint8_t l_enabled = 0;
    Point<float, 4> l_position;
    Colour l_diffuse;
    Colour l_specular;
    // The tests run from left to right, which fixes the record's order: enabled byte, position,
    // diffuse, specular. The first short read stops the rest.
    if (!(p_file.Read(l_enabled) == sizeof(l_enabled) && l_position.Read(p_file) && l_diffuse.Read(p_file) &&
          l_specular.Read(p_file)))
    {
        Log::LogMessage("Light :: Read - " + p_file.GetFileFullPath() + " - truncated record of light " +
                        l_name);
        return false;
    }
    m_name = l_name;
    // Any value but 0 means enabled, where BinaryReading::ReadFlag would refuse a value above 1.
    m_bEnabled = l_enabled != 0;
    m_position = l_position;
    m_diffuse = l_diffuse;
    m_specular = l_specular;
    return true;
}

void Light::_initialise()
{
    m_pRenderer->ApplyAmbient(m_ambient.GetConstPtr());
    m_pRenderer->ApplyDiffuse(m_diffuse.GetConstPtr());
    m_pRenderer->ApplySpecular(m_specular.GetConstPtr());
}

// Leaves the brace open, so the caller must write the closing one after its own lines.
bool Light::_writeStart(File& p_file, const char* p_type) const
{
    return p_file.WriteText("light " + m_name + "\n{\n") && p_file.Print("\ttype %s\n", p_type);
}

// The three components are, in order, the constant, linear and quadratic factors, the same order
// as _writeAttenuation prints.
void Light::_applyAttenuation(const Point<float, 3>& p_attenuation)
{
    m_pRenderer->ApplyConstantAtt(p_attenuation[0]);
    m_pRenderer->ApplyLinearAtt(p_attenuation[1]);
    m_pRenderer->ApplyQuadraticAtt(p_attenuation[2]);
}

bool Light::_writeAttenuation(File& p_file, const Point<float, 3>& p_attenuation)
{
    return p_file.Print("\tattenuation %f %f %f\n", p_attenuation[0], p_attenuation[1], p_attenuation[2]);
}

void Light::_apply()
{
    m_pRenderer->Enable();
    m_pRenderer->ApplyPosition(m_position.GetConstPtr());
    _initialise();
}

// Alpha, the fourth component, keeps its value, because the public setters take only three.
void Light::_setRGB(Colour& p_colour, float p_red, float p_green, float p_blue)
{
    p_colour[0] = p_red;
    p_colour[1] = p_green;
    p_colour[2] = p_blue;
}
} // namespace Velmor3D
