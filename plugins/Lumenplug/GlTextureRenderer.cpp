#include "GlTextureRenderer.h"
#include "GlRenderSystem.h"
#include "GlTexture.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/TextureEnvironmentRenderer.h>
#include <Velmor3D/scene/TextureUnit.h>

#include <epoxy/gl.h>

namespace Lumen
{
namespace
{
void SetGeneration(GLenum p_eCoordinate, GLenum p_eGeneration, GLint p_iMode)
{
    if (p_iMode == 0)
    {
        glDisable(p_eGeneration);
        return;
    }
    glTexGeni(p_eCoordinate, GL_TEXTURE_GEN_MODE, p_iMode);
    glEnable(p_eGeneration);
}

// The generation of s, t and r for a map mode; 0 for the coordinates of the submesh.
void SetMapMode(Velmor3D::TextureUnit::eMAP_MODE p_eMode)
{
    const GLint l_iST = p_eMode == Velmor3D::TextureUnit::eReflexionMap ? GL_REFLECTION_MAP
                        : p_eMode == Velmor3D::TextureUnit::eSphereMap  ? GL_SPHERE_MAP
                                                                        : 0;
    const GLint l_iR = p_eMode == Velmor3D::TextureUnit::eReflexionMap ? GL_REFLECTION_MAP : 0;
    SetGeneration(GL_S, GL_TEXTURE_GEN_S, l_iST);
    SetGeneration(GL_T, GL_TEXTURE_GEN_T, l_iST);
    SetGeneration(GL_R, GL_TEXTURE_GEN_R, l_iR);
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
        if (!m_bWarned)
        {
            Velmor3D::Log::LogMessage(
                "GlTextureRenderer :: Apply - texture unit %u is beyond the %d there are",
                l_pUnit->GetIndex(), m_system.GetTextureUnits());
            m_bWarned = true;
        }
        return;
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + l_pUnit->GetIndex()));
    if (m_pTexture->Bind())
    {
        glEnable(GL_TEXTURE_2D);
        SetMapMode(l_pUnit->GetTextureMapMode());
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, l_pUnit->GetPrimaryColour());
        l_pUnit->GetEnvironment()->GetRenderer()->Apply();
        m_bApplied = true;
        m_uiAppliedUnit = l_pUnit->GetIndex();
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlTextureRenderer::Remove()
{
    if (!m_bApplied || !m_system.HasContext())
    {
        return;
    }
    m_bApplied = false;
    glActiveTexture(GLenum(GL_TEXTURE0 + m_uiAppliedUnit));
    SetMapMode(Velmor3D::TextureUnit::eNormal);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}
} // namespace Lumen
