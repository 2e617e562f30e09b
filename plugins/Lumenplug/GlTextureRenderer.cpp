/*
 * Uploads the image of a texture unit and switches that unit on and off around drawing. Initialise
 * passes the pixels to the GlTexture; Apply selects the unit, binds the texture, and sets
 * coordinate generation, colour and environment; Remove puts the unit back to its defaults. Apply
 * and Remove both end with unit 0 active. Remove acts only after an Apply that bound a texture,
 * which m_bApplied records.
 */
#include "GlTextureRenderer.h"
#include "GlRenderSystem.h"
#include "GlStateCache.h"
#include "GlTexture.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/TextureEnvironmentRenderer.h>
#include <Velmor3D/scene/TextureUnit.h>

#include <epoxy/gl.h>

namespace Lumen
{
namespace
{
// The generation of s, t and r for a map mode; 0 for the coordinates of the submesh.
void SetMapMode(GlStateCache& p_state, Velmor3D::TextureUnit::eMAP_MODE p_eMode)
{
    // A reflection map needs three generated coordinates, a sphere map only s and t, so r is
    // switched off for the latter.
    const GLint l_iST = p_eMode == Velmor3D::TextureUnit::eReflexionMap ? GL_REFLECTION_MAP
                        : p_eMode == Velmor3D::TextureUnit::eSphereMap  ? GL_SPHERE_MAP
                                                                        : 0;
    const GLint l_iR = p_eMode == Velmor3D::TextureUnit::eReflexionMap ? GL_REFLECTION_MAP : 0;
    p_state.SetTextureGeneration(GL_S, l_iST);
    p_state.SetTextureGeneration(GL_T, l_iST);
    p_state.SetTextureGeneration(GL_R, l_iR);
}
} // namespace

GlTextureRenderer::GlTextureRenderer(GlRenderSystem& p_system)
    : m_system(p_system), m_pTexture(std::make_shared<GlTexture>(p_system))
{
}

GlTextureRenderer::~GlTextureRenderer() = default;

void GlTextureRenderer::Cleanup()
{
    m_pTexture->Release();
}

void GlTextureRenderer::Initialise()
{
    const Velmor3D::TextureUnit* l_pUnit = GetTarget();
    const unsigned char* l_pixels = l_pUnit->GetImagePixels();
    if (!l_pixels || l_pUnit->GetWidth() == 0 || l_pUnit->GetHeight() == 0)
    {
        Velmor3D::Log::LogMessage("GlTextureRenderer :: Initialise - texture unit %u has no image",
                                  l_pUnit->GetIndex());
        // An earlier image is dropped as well, so that Apply does not go on drawing it.
        m_pTexture->Release();
        return;
    }
    m_pTexture->Upload(l_pUnit->GetWidth(), l_pUnit->GetHeight(), l_pixels);
}

void GlTextureRenderer::Apply()
{
    if (!m_system.HasContext())
    {
        return;
    }
    const Velmor3D::TextureUnit* l_pUnit = GetTarget();
    if (l_pUnit->GetIndex() >= unsigned(m_system.GetTextureUnits()))
    {
        // Apply may run for every draw, so the message is logged once per renderer. The unit is
        // skipped each time.
        if (!m_bWarned)
        {
            Velmor3D::Log::LogMessage(
                "GlTextureRenderer :: Apply - texture unit %u is beyond the %d there are",
                l_pUnit->GetIndex(), m_system.GetTextureUnits());
            m_bWarned = true;
        }
        return;
    }
    GlStateCache& l_state = m_system.GetState();
    l_state.SetActiveTexture(l_pUnit->GetIndex());
    // Without an image the unit is neither enabled nor marked as applied, so Remove has nothing to
    // undo.
    if (m_pTexture->Bind())
    {
        l_state.EnableTexture(true);
        SetMapMode(l_state, l_pUnit->GetTextureMapMode());
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, l_pUnit->GetPrimaryColour());
        // The environment renderer writes to the active unit, so this must happen before unit 0 is
        // selected again.
        l_pUnit->GetEnvironment()->GetRenderer()->Apply();
        m_bApplied = true;
        // The index is stored because the target's own may differ by the time Remove runs; the
        // unit to reset is the one set here.
        m_uiAppliedUnit = l_pUnit->GetIndex();
    }
    l_state.SetActiveTexture(0);
}

void GlTextureRenderer::Remove()
{
    if (!m_bApplied || !m_system.HasContext())
    {
        return;
    }
    // Cleared so that a second Remove without an Apply between does nothing.
    m_bApplied = false;
    GlStateCache& l_state = m_system.GetState();
    l_state.SetActiveTexture(m_uiAppliedUnit);
    // These calls undo Apply while its unit is active: no generated coordinates, the modulate
    // mode, texturing off and no texture bound. The environment colour and the combiner settings
    // stay, as the modulate mode reads neither.
    SetMapMode(l_state, Velmor3D::TextureUnit::eNormal);
    l_state.SetTextureMode(GL_MODULATE);
    l_state.EnableTexture(false);
    l_state.BindTexture(0);
    l_state.SetActiveTexture(0);
}
} // namespace Lumen
