#include "GlPassRenderer.h"
#include "GlRenderSystem.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/Pass.h>

#include <epoxy/gl.h>

#include <algorithm>

namespace Lumen
{
namespace
{
constexpr float g_maxShininess = 128.0f;
}

void GlPassRenderer::Initialise()
{
    const float l_shininess = GetTarget()->GetShininess();
    if (l_shininess < 0.0f || l_shininess > g_maxShininess)
    {
        Velmor3D::Log::LogMessage("GlPassRenderer :: Initialise - shininess %f drawn as %f", l_shininess,
                                  std::clamp(l_shininess, 0.0f, g_maxShininess));
    }
}

void GlPassRenderer::Apply(Velmor3D::eDRAW_TYPE)
{
    if (!m_system.HasContext())
    {
        return;
    }
    const Velmor3D::Pass* l_pPass = GetTarget();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, l_pPass->GetAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, l_pPass->GetDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, l_pPass->GetSpecular());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, l_pPass->GetEmissive());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(l_pPass->GetShininess(), 0.0f, g_maxShininess));
    _applyFaces();
}

void GlPassRenderer::Apply2D(Velmor3D::eDRAW_TYPE)
{
    if (!m_system.HasContext())
    {
        return;
    }
    glDisable(GL_LIGHTING);
    glColor4fv(GetTarget()->GetDiffuse());
    _applyFaces();
}

void GlPassRenderer::Remove()
{
    if (!m_bApplied || !m_system.HasContext())
    {
        return;
    }
    m_bApplied = false;
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GlPassRenderer::_applyFaces()
{
    const Velmor3D::Pass* l_pPass = GetTarget();
    if (l_pPass->IsDoubleFace())
    {
        glDisable(GL_CULL_FACE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    }
    if (l_pPass->GetDiffuse()[3] < 1.0f)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // What is drawn later behind a see-through surface must not be hidden by it.
        glDepthMask(GL_FALSE);
    }
    m_bApplied = true;
}
} // namespace Lumen
