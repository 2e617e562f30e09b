/*
 * Sets the camera's view for drawing and picks faces with a ray on the processor.
 * ApplyTransformations also hands the position and matrix to the viewport renderer, which Select
 * later asks for the ray through a window point. RemoveTransformations pops the matrix that
 * ApplyTransformations pushed, so the two must be called in pairs.
 */
#include "GlCameraRenderer.h"
#include "GlPicker.h"
#include "GlViewportRenderer.h"

#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/ScopedLock.h>

using Velmor::Templates::SharedPtr;
using Velmor3D::Pipeline;

namespace Lumen
{
namespace
{
// The viewport renderers are all the plug-in's.
GlViewportRenderer* ViewportRendererOf(Velmor3D::Camera& p_camera)
{
    const SharedPtr<Velmor3D::Viewport> l_pViewport = p_camera.GetViewport();
    return l_pViewport.null() ? nullptr : static_cast<GlViewportRenderer*>(l_pViewport->GetRenderer().get());
}
} // namespace

void GlCameraRenderer::ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                                            const float* p_matrix)
{
    Pipeline::MatrixMode(Pipeline::eModelView);
    Pipeline::PushMatrix();
    // The view starts afresh instead of building on the matrix that was current, which the push
    // has kept.
    Pipeline::LoadIdentity();
    Pipeline::Translate(p_position);
    Pipeline::MultMatrix(p_matrix);
    if (GlViewportRenderer* l_pViewport = ViewportRendererOf(*GetTarget()))
    {
        l_pViewport->SetView(p_position, p_matrix);
    }
}

void GlCameraRenderer::RemoveTransformations()
{
    Pipeline::MatrixMode(Pipeline::eModelView);
    Pipeline::PopMatrix();
}

bool GlCameraRenderer::Select(SharedPtr<Velmor3D::Scene> p_scene, Velmor3D::Camera::eSELECTION_MODE p_mode,
                              void** p_found, int p_x, int p_y)
{
    // Cleared before anything can fail, so that the early return leaves null too.
    if (p_found)
    {
        *p_found = nullptr;
    }
    GlViewportRenderer* l_pViewport = ViewportRendererOf(*GetTarget());
    GlViewportRenderer::Point3 l_origin;
    GlViewportRenderer::Point3 l_direction;
    if (p_scene.null() || !l_pViewport ||
        !l_pViewport->GetRay(Velmor::Math::Point<int, 2>(p_x, p_y), l_origin, l_direction))
    {
        return false;
    }
    // Taken once the ray is known and held until the return, so that GetFound also reads the
    // scene's objects under it.
    Velmor::MultiThreading::ScopedLock l_lock(Velmor3D::Root::sm_mutex, true);
    GlPicker l_picker(l_origin, l_direction);
    l_picker.Pick(*p_scene);
    if (p_found)
    {
        *p_found = l_picker.GetFound(p_mode);
    }
    return l_picker.HasHit();
}
} // namespace Lumen
