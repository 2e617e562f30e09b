/*
 * Sends one light's values to a fixed-function light slot held for a single frame. Enable takes
 * the slot and notes the frame number; the Apply methods go through _set, which asks _slot whether
 * that hold still stands and otherwise does nothing. A new frame number alone makes the old slot
 * stale, so m_iSlot may keep its value between frames.
 */
#include "GlLightRenderer.h"
#include "GlRenderSystem.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/scene/Light.h>

#include <epoxy/gl.h>

#include <algorithm>

using Velmor3D::Pipeline;

namespace Lumen
{
void GlLightRenderer::Enable()
{
    // A second Enable in the same frame keeps the slot and the values already sent to it.
    if (!m_system.HasContext() || _slot() >= 0)
    {
        return;
    }
    m_iSlot = m_system.GetLightSlots().Acquire();
    m_uiFrame = m_system.GetFrame();
    if (m_iSlot < 0)
    {
        // The flag is not cleared again, so a light that finds no slot logs once and not in each
        // frame.
        if (!m_bWarned)
        {
            Velmor3D::Log::LogMessage("GlLightRenderer :: Enable - no light slot left for %s",
                                      GetTarget()->GetName().c_str());
            m_bWarned = true;
        }
        return;
    }
    const GLenum l_eLight = GLenum(GL_LIGHT0 + m_iSlot);
    glEnable(l_eLight);
    // The slot may still carry another light's values. A cut-off of 180 means no cone, and the
    // factors 1, 0, 0 divide the light by 1 at any distance.
    const float l_direction[3] = {0.0f, 0.0f, -1.0f};
    glLightfv(l_eLight, GL_SPOT_DIRECTION, l_direction);
    glLightf(l_eLight, GL_SPOT_CUTOFF, 180.0f);
    glLightf(l_eLight, GL_SPOT_EXPONENT, 0.0f);
    glLightf(l_eLight, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(l_eLight, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(l_eLight, GL_QUADRATIC_ATTENUATION, 0.0f);
}

void GlLightRenderer::Disable()
{
    const int l_iSlot = _slot();
    if (l_iSlot < 0)
    {
        return;
    }
    glDisable(GLenum(GL_LIGHT0 + l_iSlot));
    m_system.GetLightSlots().Release(l_iSlot);
    m_iSlot = -1;
}

void GlLightRenderer::ApplyAmbient(const float* p_colour)
{
    _set(GL_AMBIENT, p_colour);
}

void GlLightRenderer::ApplyDiffuse(const float* p_colour)
{
    _set(GL_DIFFUSE, p_colour);
}

void GlLightRenderer::ApplySpecular(const float* p_colour)
{
    _set(GL_SPECULAR, p_colour);
}

void GlLightRenderer::ApplyPosition(const float* p_position)
{
    // OpenGL reads four floats and multiplies them by the model-view matrix current at this call,
    // so the camera must have been applied before.
    _set(GL_POSITION, p_position);
}

void GlLightRenderer::ApplyOrientation(const float* p_matrix)
{
    if (_slot() < 0)
    {
        return;
    }
    // The direction too is turned by the current model-view matrix, so p_matrix is multiplied in
    // for this one call only. The matrix mode is not set here and must already be model-view.
    const float l_direction[3] = {0.0f, 0.0f, -1.0f};
    Pipeline::PushMatrix();
    Pipeline::MultMatrix(p_matrix);
    _set(GL_SPOT_DIRECTION, l_direction);
    Pipeline::PopMatrix();
}

void GlLightRenderer::ApplyConstantAtt(float p_constant)
{
    // OpenGL refuses a negative factor and keeps the old one; -0.5 is sent as 0 instead.
    _set(GL_CONSTANT_ATTENUATION, std::max(p_constant, 0.0f));
}

void GlLightRenderer::ApplyLinearAtt(float p_linear)
{
    _set(GL_LINEAR_ATTENUATION, std::max(p_linear, 0.0f));
}

void GlLightRenderer::ApplyQuadraticAtt(float p_quadratic)
{
    _set(GL_QUADRATIC_ATTENUATION, std::max(p_quadratic, 0.0f));
}

void GlLightRenderer::ApplyExponent(float p_exponent)
{
    // Values outside this range are an error to OpenGL, so 200 is sent as 128.
    _set(GL_SPOT_EXPONENT, std::clamp(p_exponent, 0.0f, 128.0f));
}

void GlLightRenderer::ApplyCutOff(float p_cutOff)
{
    // The graphics interface takes 0 to 90 degrees, or 180 for no cone.
    _set(GL_SPOT_CUTOFF, p_cutOff > 90.0f ? 180.0f : std::max(p_cutOff, 0.0f));
}

int GlLightRenderer::_slot() const
{
    // A slot taken in frame 7 gives -1 in frame 8, when another light may hold it.
    return m_system.HasContext() && m_iSlot >= 0 && m_uiFrame == m_system.GetFrame() ? m_iSlot : -1;
}

void GlLightRenderer::_set(unsigned int p_eParameter, const float* p_values) const
{
    const int l_iSlot = _slot();
    if (l_iSlot >= 0)
    {
        glLightfv(GLenum(GL_LIGHT0 + l_iSlot), p_eParameter, p_values);
    }
}

void GlLightRenderer::_set(unsigned int p_eParameter, float p_value) const
{
    const int l_iSlot = _slot();
    if (l_iSlot >= 0)
    {
        glLightf(GLenum(GL_LIGHT0 + l_iSlot), p_eParameter, p_value);
    }
}
} // namespace Lumen
