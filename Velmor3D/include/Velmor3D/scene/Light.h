#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderable.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// One of a scene's light sources: a position (w = 0 makes it a direction) and three colours. Every setter
// reaches the render system's light at once, on the caller's thread.
class VELMOR3D_API Light : public Renderable<Light, LightRenderer>
{
public:
    enum eTYPE
    {
        eDirectional = 0,
        ePoint = 1,
        eSpot = 2,
    };

    ~Light() override = 0;

    // The lines common to the three kinds in a scene file's light block.
    bool Write(Velmor::Utils::File& p_file) const override;
    // The binary light record: name, enabled flag, position, diffuse and specular colours. A record that
    // is not read whole leaves the light unchanged; nothing reaches the render system.
    bool Read(Velmor::Utils::File& p_file) override;
    // Enables the light in the render system and sends its position, colours and the values of its kind.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;

    // The enabled flag is left as it is.
    virtual void Enable();
    virtual void Disable();
    // A value of eTYPE; -1 for no kind.
    virtual int GetLightType() const { return -1; }

    // True applies the light, false disables it.
    void SetEnabled(bool p_bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    const Velmor::String& GetName() const { return m_name; }

    // x, y and z; w is kept.
    void SetPosition(float p_x, float p_y, float p_z);
    void SetPosition(const Velmor::Math::Point<float, 3>& p_position)
    {
        SetPosition(p_position[0], p_position[1], p_position[2]);
    }
    void SetPosition(const float* p_xyz) { SetPosition(p_xyz[0], p_xyz[1], p_xyz[2]); }
    void Translate(float p_x, float p_y, float p_z);
    void Translate(const Velmor::Math::Point<float, 3>& p_offset)
    {
        Translate(p_offset[0], p_offset[1], p_offset[2]);
    }
    void Translate(const float* p_xyz) { Translate(p_xyz[0], p_xyz[1], p_xyz[2]); }

    // Red, green and blue; every form keeps the alpha.
    void SetAmbient(float p_red, float p_green, float p_blue);
    void SetAmbient(const Velmor::Math::Colour& p_colour)
    {
        SetAmbient(p_colour[0], p_colour[1], p_colour[2]);
    }
    void SetAmbient(const float* p_rgb) { SetAmbient(p_rgb[0], p_rgb[1], p_rgb[2]); }
    void SetDiffuse(float p_red, float p_green, float p_blue);
    void SetDiffuse(const Velmor::Math::Colour& p_colour)
    {
        SetDiffuse(p_colour[0], p_colour[1], p_colour[2]);
    }
    void SetDiffuse(const float* p_rgb) { SetDiffuse(p_rgb[0], p_rgb[1], p_rgb[2]); }
    void SetSpecular(float p_red, float p_green, float p_blue);
    void SetSpecular(const Velmor::Math::Colour& p_colour)
    {
        SetSpecular(p_colour[0], p_colour[1], p_colour[2]);
    }
    void SetSpecular(const float* p_rgb) { SetSpecular(p_rgb[0], p_rgb[1], p_rgb[2]); }

    // Four floats each.
    const float* GetPosition() const { return m_position.GetConstPtr(); }
    const float* GetAmbient() const { return m_ambient.GetConstPtr(); }
    const float* GetDiffuse() const { return m_diffuse.GetConstPtr(); }
    const float* GetSpecular() const { return m_specular.GetConstPtr(); }

protected:
    explicit Light(const Velmor::String& p_name);

    // The three colours.
    virtual void _initialise();

    // The block's opening lines.
    bool _writeStart(Velmor::Utils::File& p_file, const char* p_type) const;
    // Constant, linear and quadratic, for the kinds that fade with distance.
    void _applyAttenuation(const Velmor::Math::Point<float, 3>& p_attenuation);
    static bool _writeAttenuation(Velmor::Utils::File& p_file,
                                  const Velmor::Math::Point<float, 3>& p_attenuation);

    Velmor::String m_name;
    bool m_bEnabled = false;
    Velmor::Math::Point<float, 4> m_position{0.0f, 0.0f, 1.0f, 1.0f};
    Velmor::Math::Colour m_ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Velmor::Math::Colour m_diffuse{0.0f, 0.0f, 0.0f, 1.0f};
    Velmor::Math::Colour m_specular{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void _apply();
    static void _setRGB(Velmor::Math::Colour& p_colour, float p_red, float p_green, float p_blue);
};
} // namespace Velmor3D
