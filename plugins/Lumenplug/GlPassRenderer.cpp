/*
 * Turns a material pass into fixed-function state through the render system's state cache. Apply
 * sets a lit material and Apply2D an unlit colour; both end in _applyFaces, which marks the pass
 * as applied. Remove acts on that mark and puts back fixed defaults, not what was set before, so
 * one pass has to be removed before another is applied.
 */
#include "GlPassRenderer.h"
#include "GlRenderSystem.h"
#include "GlStateCache.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/Pass.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <array>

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
        // The pass keeps its value; Apply clamps it again each time, so 200 is drawn as 128.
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
    const auto l_colour = [](const float* p_rgba) {
        return std::array<float, 4>{p_rgba[0], p_rgba[1], p_rgba[2], p_rgba[3]};
    };
    m_system.GetState().SetMaterial({l_colour(l_pPass->GetAmbient()), l_colour(l_pPass->GetDiffuse()),
                                     l_colour(l_pPass->GetSpecular()), l_colour(l_pPass->GetEmissive()),
                                     std::clamp(l_pPass->GetShininess(), 0.0f, g_maxShininess)});
    _applyFaces();
}

void GlPassRenderer::Apply2D(Velmor3D::eDRAW_TYPE)
{
    if (!m_system.HasContext())
    {
        return;
    }
    m_system.GetState().Enable(GlStateCache::eLighting, false);
    m_system.GetState().SetColour(GetTarget()->GetDiffuse());
    _applyFaces();
}

void GlPassRenderer::Remove()
{
    // A second Remove in a row changes nothing. Without a context the mark stays set, so a later
    // call can still restore the state.
    if (!m_bApplied || !m_system.HasContext())
    {
        return;
    }
    m_bApplied = false;
    GlStateCache& l_state = m_system.GetState();
    l_state.Enable(GlStateCache::eLighting, true);
    l_state.Enable(GlStateCache::eCullFace, true);
    l_state.SetTwoSidedLighting(false);
    l_state.Enable(GlStateCache::eBlend, false);
    l_state.SetDepthMask(true);
    const float l_white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    l_state.SetColour(l_white);
}

void GlPassRenderer::_applyFaces()
{
    // Sets only what departs from the defaults Remove restores: for an opaque, single-faced pass
    // nothing changes but the mark.
    const Velmor3D::Pass* l_pPass = GetTarget();
    GlStateCache& l_state = m_system.GetState();
    if (l_pPass->IsDoubleFace())
    {
        l_state.Enable(GlStateCache::eCullFace, false);
        l_state.SetTwoSidedLighting(true);
    }
    if (l_pPass->GetDiffuse()[3] < 1.0f)
    {
        l_state.Enable(GlStateCache::eBlend, true);
        l_state.SetBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // What is drawn later behind a see-through surface must not be hidden by it.
        l_state.SetDepthMask(false);
    }
    m_bApplied = true;
}
} // namespace Lumen
