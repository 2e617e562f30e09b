/*
 * Keeps one stack of 4x4 matrices for each matrix mode and pushes, pops, resets or multiplies on
 * the stack of the current mode. _matrixMode chooses that stack, and the operations called after
 * it work on its top. They take effect only while RenderSystem::UseShaders() holds; otherwise they
 * return false and leave the stacks as they were. Each stack starts with an identity and never
 * becomes empty.
 */
#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Exception.h>

using Velmor::Math::Angle;
using Velmor::Math::Matrix4x4;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Math::SquareMatrix;
using Velmor::Math::Vector3;
using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
namespace
{
const Matrix4x4 g_identity(1.0f);

Vector3 ToVector(const Point<float, 3>& p_point)
{
    return {p_point[0], p_point[1], p_point[2]};
}
} // namespace

Pipeline* Pipeline::sm_singleton = nullptr;

Pipeline::Pipeline()
{
    for (std::stack<Matrix4x4>& l_stack : m_matrix)
    {
        l_stack.push(g_identity);
    }
}

Pipeline::~Pipeline()
{
    // Only the registered instance clears the pointer, so destroying another Pipeline leaves the
    // singleton reachable.
    if (sm_singleton == this)
    {
        sm_singleton = nullptr;
    }
}

// The mode is recorded even without shaders. It indexes m_matrix in the operations, which is why
// they check it against eNbModes again.
void Pipeline::_matrixMode(eMATRIX_MODE p_eMode)
{
    m_eCurrentMode = p_eMode;
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
}

bool Pipeline::_loadIdentity()
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    std::stack<Matrix4x4>& l_stack = m_matrix[m_eCurrentMode];
    // The whole stack is replaced, not just its top: from depth 3 it goes to depth 1, and a pop
    // right after returns false.
    l_stack = std::stack<Matrix4x4>();
    l_stack.push(g_identity);
    return true;
}

bool Pipeline::_pushMatrix()
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    std::stack<Matrix4x4>& l_stack = m_matrix[m_eCurrentMode];
    // Later calls change this copy, so that _popMatrix brings back the matrix below it as it was.
    l_stack.push(l_stack.top());
    return true;
}

bool Pipeline::_popMatrix()
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    // The last matrix stays, so that every later operation of the mode has a top to work on.
    if (!RenderSystem::UseShaders() || m_matrix[m_eCurrentMode].size() == 1)
    {
        return false;
    }
    m_matrix[m_eCurrentMode].pop();
    return true;
}

bool Pipeline::_translate(const Point<float, 3>& p_translation)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    // Multiplied onto the right of the top, so call order counts: a translation T followed by a
    // rotation R leaves top * T * R.
    m_matrix[m_eCurrentMode].top() *= Velmor::Math::Translate(g_identity, ToVector(p_translation));
    return true;
}

bool Pipeline::_rotate(const Quaternion& p_rotation)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    // The rotation the quaternion stands for, as its own axis and angle.
    Quaternion l_rotation(p_rotation);
    Point<float, 3> l_axis;
    Angle l_angle;
    l_rotation.ToAxisAngle(l_axis, l_angle);
    // Rotate is given degrees while the angle is in radians: a quarter turn, about 1.5708, becomes
    // 90.
    m_matrix[m_eCurrentMode].top() *=
        Velmor::Math::Rotate(g_identity, l_angle.GetValue() * Velmor::Math::RadianToDegree, ToVector(l_axis));
    return true;
}

bool Pipeline::_scale(const Point<float, 3>& p_scale)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    m_matrix[m_eCurrentMode].top() *= Velmor::Math::Scale(g_identity, ToVector(p_scale));
    return true;
}

bool Pipeline::_multMatrix(const float* p_matrix)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    // The pointer must lead to a full matrix of sixteen floats, since its length cannot be checked
    // here.
    m_matrix[m_eCurrentMode].top() *= Matrix4x4(p_matrix);
    return true;
}

bool Pipeline::_multMatrix(const SquareMatrix<float, 4>& p_matrix)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    m_matrix[m_eCurrentMode].top() *= Matrix4x4(p_matrix.GetConstPtr());
    return true;
}

bool Pipeline::_perspective(float p_fovy, float p_aspect, float p_near, float p_far)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    // The projection multiplies the top instead of replacing it, so starting a new one takes a
    // _loadIdentity first.
    m_matrix[m_eCurrentMode].top() *= Velmor::Math::Perspective(p_fovy, p_aspect, p_near, p_far);
    return true;
}

bool Pipeline::_ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far)
{
    VELMOR_ASSERT(m_eCurrentMode < eNbModes);
    if (!RenderSystem::UseShaders())
    {
        return false;
    }
    m_matrix[m_eCurrentMode].top() *= Velmor::Math::Ortho(p_left, p_right, p_bottom, p_top, p_near, p_far);
    return true;
}

void Pipeline::_apply(SharedPtr<ShaderProgram>) {}
} // namespace Velmor3D
