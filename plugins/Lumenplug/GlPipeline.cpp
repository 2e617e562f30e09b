/*
 * Keeps the graphics interface's matrices in step with the engine's by loading whole top matrices
 * instead of repeating each operation. The overrides let the base class change its stack and pass
 * its answer to _load, which marks the matrix pending and flushes at once unless a Batch is open.
 * _flush loads the top of the current mode, so _matrixMode has to flush before the mode changes.
 * Nothing here pushes or pops the graphics interface's own stacks: a pop, too, is a load of the
 * matrix uncovered.
 */
#include "GlPipeline.h"
#include "GlRenderSystem.h"
#include "GlShaderProgram.h"

#include <epoxy/gl.h>

using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Math::SquareMatrix;
using Velmor::Templates::SharedPtr;

namespace Lumen
{
namespace
{
// Indexed by eMATRIX_MODE, so the order has to follow that enumeration.
const GLenum g_modes[Velmor3D::Pipeline::eNbModes] = {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE};

// The inverse transpose of the upper 3 x 3 of a column-major 4 x 4, column-major too: what turns normals
// into eye space. A singular matrix gives its cofactors unscaled.
void NormalMatrix(const float* p_m, float* p_normal)
{
    // The names run along the rows: the first row is elements 0, 4 and 8, since the storage is
    // column after column.
    const float a = p_m[0], b = p_m[4], c = p_m[8];
    const float d = p_m[1], e = p_m[5], f = p_m[9];
    const float g = p_m[2], h = p_m[6], i = p_m[10];
    const float l_cofactors[9] = {e * i - f * h, c * h - b * i, b * f - c * e, f * g - d * i, a * i - c * g,
                                  c * d - a * f, d * h - e * g, b * g - a * h, a * e - b * d};
    const float l_determinant = a * l_cofactors[0] + b * l_cofactors[3] + c * l_cofactors[6];
    // For a scale of 2 on the three axes the determinant is 8 and the diagonal cofactors are 4, so
    // normals are scaled by 0.5.
    const float l_scale = l_determinant != 0.0f ? 1.0f / l_determinant : 1.0f;
    // The inverse is the transposed cofactor matrix over the determinant, so its transpose is the
    // cofactor matrix over it: l_cofactors holds it column after column.
    for (int k = 0; k < 9; ++k)
    {
        p_normal[k] = l_cofactors[k] * l_scale;
    }
}
} // namespace

GlPipeline::GlPipeline(GlRenderSystem& p_system) : m_system(p_system)
{
    sm_singleton = this;
}

GlPipeline::~GlPipeline() = default;

GlPipeline::Batch::~Batch()
{
    // The count lets batches nest: only the last to end loads, and if no matrix changed the flush
    // does nothing.
    if (--m_pipeline.m_iBatches == 0)
    {
        m_pipeline._flush();
    }
}

void GlPipeline::Reset()
{
    for (int l_iMode = eNbModes - 1; l_iMode >= 0; --l_iMode)
    {
        _matrixMode(eMATRIX_MODE(l_iMode));
        _loadIdentity();
    }
    _matrixMode(eModelView);
}

void GlPipeline::_matrixMode(eMATRIX_MODE p_eMode)
{
    // What is pending belongs to the mode being left.
    _flush();
    Pipeline::_matrixMode(p_eMode);
    if (m_system.HasContext())
    {
        glMatrixMode(g_modes[p_eMode]);
    }
}

bool GlPipeline::_loadIdentity()
{
    return _load(Pipeline::_loadIdentity());
}

bool GlPipeline::_popMatrix()
{
    return _load(Pipeline::_popMatrix());
}

bool GlPipeline::_translate(const Point<float, 3>& p_translation)
{
    return _load(Pipeline::_translate(p_translation));
}

bool GlPipeline::_rotate(const Quaternion& p_rotation)
{
    return _load(Pipeline::_rotate(p_rotation));
}

bool GlPipeline::_scale(const Point<float, 3>& p_scale)
{
    return _load(Pipeline::_scale(p_scale));
}

bool GlPipeline::_multMatrix(const float* p_matrix)
{
    return _load(Pipeline::_multMatrix(p_matrix));
}

bool GlPipeline::_multMatrix(const SquareMatrix<float, 4>& p_matrix)
{
    return _load(Pipeline::_multMatrix(p_matrix));
}

bool GlPipeline::_perspective(float p_fovy, float p_aspect, float p_near, float p_far)
{
    return _load(Pipeline::_perspective(p_fovy, p_aspect, p_near, p_far));
}

bool GlPipeline::_ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far)
{
    return _load(Pipeline::_ortho(p_left, p_right, p_bottom, p_top, p_near, p_far));
}

void GlPipeline::_apply(SharedPtr<Velmor3D::ShaderProgram> p_pProgram)
{
    if (p_pProgram.null() || !m_system.HasContext())
    {
        return;
    }
    float l_projection[16];
    float l_modelView[16];
    float l_normal[9];
    // Read from the engine's stacks, so they are up to date even while a batch holds back the
    // load.
    GetMatrix(eProjection).GetValues(l_projection);
    GetMatrix(eModelView).GetValues(l_modelView);
    NormalMatrix(l_modelView, l_normal);
    // The cast is not checked: it relies on the program being a GlShaderProgram, which is what
    // CreateShaderProgram makes.
    static_cast<GlShaderProgram*>(p_pProgram.get())->ApplyMatrices(l_projection, l_modelView, l_normal);
}

bool GlPipeline::_load(bool p_bChanged)
{
    if (p_bChanged)
    {
        m_bPending = true;
        if (m_iBatches == 0)
        {
            _flush();
        }
    }
    return p_bChanged;
}

void GlPipeline::_flush()
{
    if (m_bPending && m_system.HasContext())
    {
        float l_values[16];
        GetMatrix(m_eCurrentMode).GetValues(l_values);
        glLoadMatrixf(l_values);
    }
    // Cleared without a context too: the change then stays in the engine's stacks alone, and Reset
    // loads the modes again when a frame starts.
    m_bPending = false;
}
} // namespace Lumen
