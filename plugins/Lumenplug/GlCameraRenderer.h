#pragma once

#include <Velmor3D/render_system/CameraRenderer.h>

namespace Lumen
{
class GlRenderSystem;

// Places the camera: the scene is turned by the camera's rotation matrix, read column by column, then
// moved by its position, so that the root camera's (0, 0, -5) shows what lies about the origin. Picks on
// the processor, in the picture the last frame showed.
class GlCameraRenderer : public Velmor3D::CameraRenderer
{
public:
    explicit GlCameraRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    void ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                              const float* p_matrix) override;
    void RemoveTransformations() override;
    // The nearest face the ray through window point (x, y) meets among the visible geometries; p_found
    // receives its Geometry, Submesh, Face or the face's Vertex nearest to the hit, as the mode asks,
    // and null when nothing is met. Taken under the root's lock, so that no frame changes the scene
    // meanwhile: the caller holds no scene's or material manager's lock, which come after the root's.
    bool Select(Velmor::Templates::SharedPtr<Velmor3D::Scene> p_scene,
                Velmor3D::Camera::eSELECTION_MODE p_mode, void** p_found, int p_x, int p_y) override;

private:
    GlRenderSystem& m_system;
};
} // namespace Lumen
