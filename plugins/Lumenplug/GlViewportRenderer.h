#pragma once

#include <Velmor3D/render_system/ViewportRenderer.h>

#include <mutex>

namespace Lumen
{
class GlRenderSystem;

// Sets up a viewport's projection for the window being rendered: a perspective from the field of view,
// with the window's aspect, or the orthographic box of the viewport's bounds. It keeps what the last frame
// showed (the projection, the window's size and the camera's placement) to turn window points back into
// rays in the scene, on any thread.
class GlViewportRenderer : public Velmor3D::ViewportRenderer
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;

    explicit GlViewportRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    void Apply(Velmor3D::Viewport::eTYPE p_type) override;
    // The unit direction, in the scene, of the ray through the centre of a window pixel (x to the
    // right, y down); (0, 0, -1) before the first frame.
    Point3 GetDirection(const Velmor::Math::Point<int, 2>& p_point) override;

    // The camera's placement, as its renderer applies it: a translation after the 4 x 4 rotation.
    void SetView(const Point3& p_position, const float* p_matrix);
    // The ray through a window pixel, from the eye (perspective) or from the near plane (orthographic);
    // false before the first frame.
    bool GetRay(const Velmor::Math::Point<int, 2>& p_point, Point3& p_origin, Point3& p_direction) const;

private:
    struct Shown
    {
        bool m_bShown = false;
        Velmor3D::Viewport::eTYPE m_eType = Velmor3D::Viewport::e3DView;
        float m_fovy = 45.0f;
        float m_near = 0.1f;
        float m_left = -1.0f;
        float m_right = 1.0f;
        float m_bottom = -1.0f;
        float m_top = 1.0f;
        int m_iWidth = 1;
        int m_iHeight = 1;
        Point3 m_position;
        float m_rotation[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    };

    GlRenderSystem& m_system;
    mutable std::mutex m_mutex;
    Shown m_shown;
    bool m_bWarned = false;
};
} // namespace Lumen
