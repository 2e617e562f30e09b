#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>
#include <Velmor3D/scene/Camera.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
// Places a camera and picks in its picture.
class VELMOR3D_API CameraRenderer : public Renderer<Camera, CameraRenderer>
{
public:
    // A position and a 4x4 rotation matrix.
    virtual void ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                                      const float* p_matrix) = 0;
    virtual void RemoveTransformations() = 0;
    // Stores what it found at window point (x, y) through p_found.
    virtual bool Select(Velmor::Templates::SharedPtr<Scene> p_scene, Camera::eSELECTION_MODE p_mode,
                        void** p_found, int p_x, int p_y) = 0;

protected:
    CameraRenderer() = default;
};
} // namespace Velmor3D
