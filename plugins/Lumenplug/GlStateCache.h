#pragma once

#include <epoxy/gl.h>

#include <array>

namespace Lumen
{
// What the plug-in last set of the current context's fixed-function state, so that a setting already in
// place costs no call: passes set their colours and restore the defaults around every draw, and most
// draws of a scene repeat the settings of the one before. Forgotten at the start of every frame, since
// the context may be another one, and wherever the state changes behind its back (glPopAttrib): a value
// it does not know is always set.
class GlStateCache
{
public:
    enum eCAPABILITY
    {
        eLighting = 0,
        eCullFace = 1,
        eBlend = 2,
        eNbCapabilities = 3,
    };

    // The four colours and the shininess of both faces.
    struct Material
    {
        std::array<float, 4> m_ambient;
        std::array<float, 4> m_diffuse;
        std::array<float, 4> m_specular;
        std::array<float, 4> m_emission;
        float m_shininess;
    };

    // Texture units beyond these are set every time.
    static constexpr unsigned int sm_uiUnits = 16;

    void Forget() { *this = GlStateCache(); }

    void Enable(eCAPABILITY p_eCapability, bool p_bEnabled);
    void SetTwoSidedLighting(bool p_bTwoSided);
    void SetDepthMask(bool p_bWrite);
    void SetBlendFunction(GLenum p_eSource, GLenum p_eDestination);
    void SetColour(const float* p_rgba);
    void SetMaterial(const Material& p_material);

    // The unit the texture calls below go to.
    void SetActiveTexture(unsigned int p_uiUnit);
    void BindTexture(GLuint p_uiTexture);
    void EnableTexture(bool p_bEnabled);
    // The generation of one coordinate (GL_S, GL_T or GL_R); 0 for none.
    void SetTextureGeneration(GLenum p_eCoordinate, GLint p_iMode);
    void SetTextureMode(GLint p_iMode);

private:
    // A value the cache knows, or not.
    template <class T>
    struct Known
    {
        T m_value{};
        bool m_bKnown = false;

        // Whether it must be set: then it becomes the value.
        bool Changes(const T& p_value)
        {
            if (m_bKnown && m_value == p_value)
            {
                return false;
            }
            m_value = p_value;
            m_bKnown = true;
            return true;
        }
    };

    struct Unit
    {
        Known<GLuint> m_texture;
        Known<bool> m_bEnabled;
        std::array<Known<GLint>, 3> m_generations;
        Known<GLint> m_iMode;
    };

    // The state of the active unit, null beyond the units the cache keeps or when the active unit is not
    // known.
    Unit* _unit();

    std::array<Known<bool>, eNbCapabilities> m_capabilities;
    Known<bool> m_bTwoSided;
    Known<bool> m_bDepthMask;
    Known<std::array<GLenum, 2>> m_blendFunction;
    Known<std::array<float, 4>> m_colour;
    Known<std::array<float, 4>> m_ambient;
    Known<std::array<float, 4>> m_diffuse;
    Known<std::array<float, 4>> m_specular;
    Known<std::array<float, 4>> m_emission;
    Known<float> m_shininess;
    Known<unsigned int> m_uiActiveUnit;
    std::array<Unit, sm_uiUnits> m_units;
};
} // namespace Lumen
