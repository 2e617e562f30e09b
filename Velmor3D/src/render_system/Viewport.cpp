/*
 * Describes a 2D or 3D view, hands its application and direction queries to the renderer, and
 * saves or restores its settings. Write and Read must keep the same field order, since the file
 * holds bare values led by the type. The window size is not part of them.
 */
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/render_system/ViewportRenderer.h>

#include <iterator>

using Velmor::Utils::File;

namespace Velmor3D
{
// The near plane depends on the type: -2000 for a 2D view, which also takes in what lies behind
// the viewpoint, and 0.1 for a 3D one.
Viewport::Viewport(int p_iWindowWidth, int p_iWindowHeight, eTYPE p_eType)
    : m_nearView(p_eType == e2DView ? -2000.0f : 0.1f), m_eType(p_eType), m_iWindowWidth(p_iWindowWidth),
      m_iWindowHeight(p_iWindowHeight)
{
}

Viewport::~Viewport() = default;

void Viewport::Apply(eDRAW_TYPE)
{
    m_pRenderer->Apply(m_eType);
}

Velmor::Math::Point<float, 3> Viewport::GetDirection(const Velmor::Math::Point<int, 2>& p_point)
{
    return m_pRenderer->GetDirection(p_point);
}

bool Viewport::Write(File& p_file) const
{
    const int32_t l_type = m_eType;
    // The && chain stops at the first short write. A 2D view stores the type and six floats, 28
    // bytes; a 3D view the type and three floats, 16 bytes.
    bool l_ok = p_file.Write(l_type) == sizeof(l_type) && p_file.Write(m_farView) == sizeof(float) &&
                p_file.Write(m_nearView) == sizeof(float);
    if (m_eType == e2DView)
    {
        for (float l_value : {m_left, m_right, m_top, m_bottom})
        {
            l_ok = l_ok && p_file.Write(l_value) == sizeof(float);
        }
    }
    else
    {
        l_ok = l_ok && p_file.Write(m_fovy) == sizeof(float);
    }
    return l_ok;
}

bool Viewport::Read(File& p_file)
{
    int32_t l_type = 0;
    // The type is checked before the cast, because it decides how many floats follow.
    if (p_file.Read(l_type) != sizeof(l_type) || (l_type != e3DView && l_type != e2DView))
    {
        return false;
    }
    m_eType = static_cast<eTYPE>(l_type);
    float* l_fields3D[] = {&m_farView, &m_nearView, &m_fovy};
    float* l_fields2D[] = {&m_farView, &m_nearView, &m_left, &m_right, &m_top, &m_bottom};
    // Arrays of different lengths become plain pointer ranges, so one loop reads both layouts.
    float* const* l_begin = m_eType == e2DView ? l_fields2D : l_fields3D;
    float* const* l_end = m_eType == e2DView ? std::end(l_fields2D) : std::end(l_fields3D);
    for (float* const* l_it = l_begin; l_it != l_end; ++l_it)
    {
        float l_value = 0.0f;
        if (p_file.Read(l_value) != sizeof(l_value))
        {
            return false;
        }
        **l_it = l_value;
    }
    return true;
}
} // namespace Velmor3D
