/*
 * Translates a texture environment into glTexEnv calls for whichever texture unit is active, so
 * the caller selects the unit first. Lookup maps the environment's numbers through the tables to
 * GL constants, with a default for those out of range. Only the mode goes through the state cache;
 * the combiner settings are sent on each Apply, and only in combine mode.
 */
#include "GlTextureEnvironmentRenderer.h"
#include "GlRenderSystem.h"
#include "GlStateCache.h"

#include <Velmor3D/scene/TextureEnvironment.h>

#include <epoxy/gl.h>

namespace Lumen
{
namespace
{
// A value a host set out of range draws as the pipeline's default; "None" combines as the default too.
template <size_t N>
GLint Lookup(const GLint (&p_table)[N], int p_iIndex, GLint p_iDefault)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // the five modes, index 4 gives GL_COMBINE, while 5 and -1 give the default.
    return p_iIndex >= 0 && size_t(p_iIndex) < N ? p_table[p_iIndex] : p_iDefault;
}

// The tables are indexed by the environment's own values, so an entry's position matters as much
// as its content.
const GLint g_modes[] = {GL_REPLACE, GL_MODULATE, GL_BLEND, GL_ADD, GL_COMBINE};
const GLint g_rgbCombinations[] = {GL_MODULATE,   GL_REPLACE,  GL_MODULATE,  GL_ADD,
                                   GL_ADD_SIGNED, GL_DOT3_RGB, GL_DOT3_RGBA, GL_INTERPOLATE};
// There are no dot products for alpha, so GL_INTERPOLATE stands at 5 here and at 7 in the RGB
// table.
const GLint g_alphaCombinations[] = {GL_MODULATE, GL_REPLACE,    GL_MODULATE,
                                     GL_ADD,      GL_ADD_SIGNED, GL_INTERPOLATE};
// Indices 0 and 1 both read the texture of the unit itself.
const GLint g_sources[] = {GL_TEXTURE, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR, GL_PREVIOUS};
const GLint g_rgbOperands[] = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const GLint g_alphaOperands[] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

float Scale(float p_scale)
{
    // The limits lie midway between the permitted scales: 1.4 becomes 1, 1.5 and 2.9 become 2, and
    // 3 or more becomes 4.
    return p_scale < 1.5f ? 1.0f : (p_scale < 3.0f ? 2.0f : 4.0f);
}
} // namespace

void GlTextureEnvironmentRenderer::Apply()
{
    if (!m_system.HasContext())
    {
        return;
    }
    const Velmor3D::TextureEnvironment* l_pEnvironment = GetTarget();
    const GLint l_iMode = Lookup(g_modes, l_pEnvironment->GetMode(), GL_MODULATE);
    m_system.GetState().SetTextureMode(l_iMode);
    // The other modes do not read the combiner settings, so these can stay as they are.
    if (l_iMode != GL_COMBINE)
    {
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB,
              Lookup(g_rgbCombinations, l_pEnvironment->GetRGBCombination(), GL_MODULATE));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA,
              Lookup(g_alphaCombinations, l_pEnvironment->GetAlphaCombination(), GL_MODULATE));
    // All three arguments are set even when the function uses fewer, so none is left over from
    // another environment. The GL constants for arguments 0 to 2 are consecutive, which lets the
    // loop add the index.
    for (unsigned int l_uiArgument = 0; l_uiArgument < 3; ++l_uiArgument)
    {
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_SRC0_RGB + l_uiArgument),
                  _source(l_pEnvironment->GetRGBSources()[l_uiArgument],
                          l_pEnvironment->GetRGBTextureSourceIndex()));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_SRC0_ALPHA + l_uiArgument),
                  _source(l_pEnvironment->GetAlphaSources()[l_uiArgument],
                          l_pEnvironment->GetAlphaTextureSourceIndex()));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_OPERAND0_RGB + l_uiArgument),
                  Lookup(g_rgbOperands, l_pEnvironment->GetRGBOperands()[l_uiArgument], GL_SRC_COLOR));
        glTexEnvi(GL_TEXTURE_ENV, GLenum(GL_OPERAND0_ALPHA + l_uiArgument),
                  Lookup(g_alphaOperands, l_pEnvironment->GetAlphaOperands()[l_uiArgument], GL_SRC_ALPHA));
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, Scale(l_pEnvironment->GetRGBScale()));
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, Scale(l_pEnvironment->GetAlphaScale()));
}

int GlTextureEnvironmentRenderer::_source(int p_eSource, int p_iTextureIndex) const
{
    // Index 2 gives GL_TEXTURE2 if the context has at least three units. An index outside the
    // range falls through to the table, as do the other sources.
    if (p_eSource == Velmor3D::eCombiSrcTexture && p_iTextureIndex >= 0 &&
        p_iTextureIndex < m_system.GetTextureUnits())
    {
        return GLint(GL_TEXTURE0 + p_iTextureIndex);
    }
    return Lookup(g_sources, p_eSource, GL_TEXTURE);
}
} // namespace Lumen
