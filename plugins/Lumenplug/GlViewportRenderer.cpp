/*
 * Apply loads the projection for the viewport and the frame's size, then records what it used,
 * while SetView records the camera's placement. GetRay copies that record and runs the chain
 * backwards: from window pixel to normalised coordinates, to a point or direction in front of the
 * eye, to the scene. GetDirection is GetRay without the origin. The mutex is held just long enough
 * to write or copy the record.
 */
#include "GlViewportRenderer.h"
#include "GlRenderSystem.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/Pipeline.h>
#include <VelmorUtils/Angle.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using Velmor::Math::Point;
using Velmor3D::Pipeline;
using Velmor3D::Viewport;

namespace Lumen
{
namespace
{
// The camera's rotation is handed over row-major and read column by column, as the graphics interface
// reads it: the matrix applied is its transpose, whose inverse is the matrix as handed over.
GlViewportRenderer::Point3 Unrotate(const float* p_matrix, const GlViewportRenderer::Point3& p_vector)
{
    GlViewportRenderer::Point3 l_result;
    for (int l_iRow = 0; l_iRow < 3; ++l_iRow)
    {
        l_result[l_iRow] = p_matrix[l_iRow * 4] * p_vector[0] + p_matrix[l_iRow * 4 + 1] * p_vector[1] +
                           p_matrix[l_iRow * 4 + 2] * p_vector[2];
    }
    return l_result;
}
} // namespace

void GlViewportRenderer::Apply(Viewport::eTYPE p_type)
{
    const Viewport* l_pViewport = GetTarget();
    // At least 1 each, so that the aspect here and the divisions in GetRay hold for a window of
    // size zero.
    const int l_iWidth = std::max(1, m_system.GetFrameWidth());
    const int l_iHeight = std::max(1, m_system.GetFrameHeight());
    const bool l_bOrtho = p_type == Viewport::e2DView;
    const float l_near = l_pViewport->GetNearView();
    const float l_far = l_pViewport->GetFarView();
    const float l_fovy = l_pViewport->GetFOVY();
    // Equal planes or bounds would divide by zero in the matrix, and a perspective needs its near
    // plane in front of the eye and an angle between 0 and 180 degrees. When this fails, the
    // identity stays loaded and GetRay answers false.
    const bool l_bUsable =
        l_far != l_near && (l_bOrtho ? l_pViewport->GetLeft() != l_pViewport->GetRight() &&
                                           l_pViewport->GetTop() != l_pViewport->GetBottom()
                                     : l_near > 0.0f && l_fovy > 0.0f && l_fovy < 180.0f);
    Pipeline::MatrixMode(Pipeline::eProjection);
    Pipeline::LoadIdentity();
    if (!l_bUsable)
    {
        if (!m_bWarned)
        {
            Velmor3D::Log::LogMessage(
                "GlViewportRenderer :: Apply - the viewport's projection is degenerate");
            m_bWarned = true;
        }
    }
    else if (l_bOrtho)
    {
        Pipeline::Ortho(l_pViewport->GetLeft(), l_pViewport->GetRight(), l_pViewport->GetBottom(),
                        l_pViewport->GetTop(), l_near, l_far);
    }
    else
    {
        Pipeline::Perspective(l_fovy, float(l_iWidth) / float(l_iHeight), l_near, l_far);
    }
    Pipeline::MatrixMode(Pipeline::eModelView);

    std::lock_guard<std::mutex> l_lock(m_mutex);
    m_shown.m_bShown = l_bUsable;
    m_shown.m_eType = p_type;
    m_shown.m_fovy = l_fovy;
    m_shown.m_near = l_near;
    m_shown.m_left = l_pViewport->GetLeft();
    m_shown.m_right = l_pViewport->GetRight();
    m_shown.m_bottom = l_pViewport->GetBottom();
    m_shown.m_top = l_pViewport->GetTop();
    m_shown.m_iWidth = l_iWidth;
    m_shown.m_iHeight = l_iHeight;
}

GlViewportRenderer::Point3 GlViewportRenderer::GetDirection(const Point<int, 2>& p_point)
{
    // GetRay writes its results only on success, so the preset direction survives a refusal.
    Point3 l_origin;
    Point3 l_direction(0.0f, 0.0f, -1.0f);
    GetRay(p_point, l_origin, l_direction);
    return l_direction;
}

void GlViewportRenderer::SetView(const Point3& p_position, const float* p_matrix)
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    m_shown.m_position = p_position;
    std::copy(p_matrix, p_matrix + 16, std::begin(m_shown.m_rotation));
}

bool GlViewportRenderer::GetRay(const Point<int, 2>& p_point, Point3& p_origin, Point3& p_direction) const
{
    Shown l_shown;
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        l_shown = m_shown;
    }
    if (!l_shown.m_bShown)
    {
        return false;
    }
    // The pixel's centre in the range -1 to 1, with y turned upwards: in a window 4 pixels wide, x
    // 0 gives -0.75 and x 3 gives 0.75.
    const float l_x = 2.0f * (float(p_point[0]) + 0.5f) / float(l_shown.m_iWidth) - 1.0f;
    const float l_y = 1.0f - 2.0f * (float(p_point[1]) + 0.5f) / float(l_shown.m_iHeight);
    Point3 l_eyeOrigin;
    Point3 l_eyeDirection(0.0f, 0.0f, -1.0f);
    if (l_shown.m_eType == Viewport::e2DView)
    {
        // With left 0 and right 8, an x of 0.75 lands at 7. The eye looks along -z, so the near
        // plane lies at -near.
        l_eyeOrigin = Point3(l_shown.m_left + (l_x + 1.0f) / 2.0f * (l_shown.m_right - l_shown.m_left),
                             l_shown.m_bottom + (l_y + 1.0f) / 2.0f * (l_shown.m_top - l_shown.m_bottom),
                             -l_shown.m_near);
    }
    else
    {
        // At 90 degrees the tangent is 1: with an aspect of 2, the coordinates (0.75, 0) give the
        // direction (1.5, 0, -1).
        const float l_tan = std::tan(l_shown.m_fovy * Velmor::Math::DegreeToRadian / 2.0f);
        const float l_aspect = float(l_shown.m_iWidth) / float(l_shown.m_iHeight);
        l_eyeDirection = Point3(l_x * l_tan * l_aspect, l_y * l_tan, -1.0f);
    }
    // The camera translates after rotating, so the translation is undone first; a direction has
    // none to undo.
    p_origin = Unrotate(l_shown.m_rotation, l_eyeOrigin - l_shown.m_position);
    p_direction = Unrotate(l_shown.m_rotation, l_eyeDirection);
    p_direction.Normalise();
    return true;
}
} // namespace Lumen
