/*
 * Turns state requests into OpenGL calls only where the requested value differs from the one on
 * record, or where none is on record. Setters ask a Known value through Changes, which stores the
 * new value as it answers, so the GL call has to follow a true answer. Texture settings are kept
 * per unit: SetActiveTexture records the unit, and _unit finds its record for the texture setters,
 * or returns null when they must call unconditionally. State changed by direct GL calls elsewhere
 * leaves the record stale until Forget.
 */
#include "GlStateCache.h"

namespace Lumen
{
namespace
{
// Indexed by eCAPABILITY, so the order must stay that of the enumeration.
const GLenum g_capabilities[GlStateCache::eNbCapabilities] = {GL_LIGHTING, GL_CULL_FACE, GL_BLEND};

// The coordinate's position among s, t and r, and the capability that generates it.
struct Generation
{
    size_t m_index;
    GLenum m_eCapability;
};

// A coordinate other than GL_T or GL_R is treated as s, so the index stays within the three
// generations a Unit holds.
Generation GenerationOf(GLenum p_eCoordinate)
{
    switch (p_eCoordinate)
    {
    case GL_T:
        return {1, GL_TEXTURE_GEN_T};
    case GL_R:
        return {2, GL_TEXTURE_GEN_R};
    default:
        return {0, GL_TEXTURE_GEN_S};
    }
}

void SetGeneration(GLenum p_eCoordinate, GLenum p_eCapability, GLint p_iMode)
{
    if (p_iMode == 0)
    {
        glDisable(p_eCapability);
        return;
    }
    // The mode is set before the capability goes on, so generation is not enabled with an earlier
    // mode.
    glTexGeni(p_eCoordinate, GL_TEXTURE_GEN_MODE, p_iMode);
    glEnable(p_eCapability);
}
} // namespace

void GlStateCache::Enable(eCAPABILITY p_eCapability, bool p_bEnabled)
{
    if (m_capabilities[p_eCapability].Changes(p_bEnabled))
    {
        (p_bEnabled ? glEnable : glDisable)(g_capabilities[p_eCapability]);
    }
}

void GlStateCache::SetTwoSidedLighting(bool p_bTwoSided)
{
    if (m_bTwoSided.Changes(p_bTwoSided))
    {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, p_bTwoSided ? GL_TRUE : GL_FALSE);
    }
}

void GlStateCache::SetDepthMask(bool p_bWrite)
{
    if (m_bDepthMask.Changes(p_bWrite))
    {
        glDepthMask(p_bWrite ? GL_TRUE : GL_FALSE);
    }
}

void GlStateCache::SetBlendFunction(GLenum p_eSource, GLenum p_eDestination)
{
    // The two factors are compared as one value, since glBlendFunc sets both: a change of either
    // sends the pair.
    if (m_blendFunction.Changes({p_eSource, p_eDestination}))
    {
        glBlendFunc(p_eSource, p_eDestination);
    }
}

void GlStateCache::SetColour(const float* p_rgba)
{
    if (m_colour.Changes({p_rgba[0], p_rgba[1], p_rgba[2], p_rgba[3]}))
    {
        glColor4fv(p_rgba);
    }
}

void GlStateCache::SetMaterial(const Material& p_material)
{
    // Every property has its own record, so two materials that differ only in their diffuse colour
    // cost one call.
    if (m_ambient.Changes(p_material.m_ambient))
    {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, p_material.m_ambient.data());
    }
    if (m_diffuse.Changes(p_material.m_diffuse))
    {
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p_material.m_diffuse.data());
    }
    if (m_specular.Changes(p_material.m_specular))
    {
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, p_material.m_specular.data());
    }
    if (m_emission.Changes(p_material.m_emission))
    {
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, p_material.m_emission.data());
    }
    if (m_shininess.Changes(p_material.m_shininess))
    {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, p_material.m_shininess);
    }
}

void GlStateCache::SetActiveTexture(unsigned int p_uiUnit)
{
    if (m_uiActiveUnit.Changes(p_uiUnit))
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + p_uiUnit));
    }
}

void GlStateCache::BindTexture(GLuint p_uiTexture)
{
    Unit* l_pUnit = _unit();
    // Without a record the test stops at the null check and the call is made; nothing is stored.
    if (!l_pUnit || l_pUnit->m_texture.Changes(p_uiTexture))
    {
        glBindTexture(GL_TEXTURE_2D, p_uiTexture);
    }
}

void GlStateCache::EnableTexture(bool p_bEnabled)
{
    Unit* l_pUnit = _unit();
    if (!l_pUnit || l_pUnit->m_bEnabled.Changes(p_bEnabled))
    {
        (p_bEnabled ? glEnable : glDisable)(GL_TEXTURE_2D);
    }
}

void GlStateCache::SetTextureGeneration(GLenum p_eCoordinate, GLint p_iMode)
{
    const Generation l_generation = GenerationOf(p_eCoordinate);
    Unit* l_pUnit = _unit();
    if (!l_pUnit || l_pUnit->m_generations[l_generation.m_index].Changes(p_iMode))
    {
        SetGeneration(p_eCoordinate, l_generation.m_eCapability, p_iMode);
    }
}

void GlStateCache::SetTextureMode(GLint p_iMode)
{
    Unit* l_pUnit = _unit();
    if (!l_pUnit || l_pUnit->m_iMode.Changes(p_iMode))
    {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, p_iMode);
    }
}

GlStateCache::Unit* GlStateCache::_unit()
{
    // After Forget this holds until SetActiveTexture is called. A texture call made meanwhile may
    // alter any unit, so what was known of all of them is dropped.
    if (!m_uiActiveUnit.m_bKnown)
    {
        // The call goes to a unit the cache cannot name.
        m_units.fill(Unit());
        return nullptr;
    }
    // With 16 records, unit 15 gets the last one and unit 16 gets null. The other records stay
    // valid then, because the call cannot touch their units.
    return m_uiActiveUnit.m_value < sm_uiUnits ? &m_units[m_uiActiveUnit.m_value] : nullptr;
}

} // namespace Lumen
