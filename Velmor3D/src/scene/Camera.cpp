/*
 * Holds a viewpoint as a position and an orientation that callers move and turn step by step.
 * Apply sets up the viewport, then passes the position and a freshly computed rotation matrix to
 * the renderer, and Remove asks that renderer to take the transformations off again.
 */
#include <Velmor3D/render_system/CameraRenderer.h>
#include <Velmor3D/scene/Camera.h>

using Velmor::Math::Angle;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
Camera::Camera(const Velmor::String& p_name, int p_width, int p_height, Viewport::eTYPE p_eType)
    : m_name(p_name), m_pViewport(new Viewport(p_width, p_height, p_eType))
{
}

Camera::~Camera() = default;

void Camera::Apply(eDRAW_TYPE p_eDisplayMode)
{
    m_pViewport->Apply(p_eDisplayMode);
    m_pRenderer->ApplyTransformations(m_position, GetRotationMatrix());
}

void Camera::Remove()
{
    m_pRenderer->RemoveTransformations();
}

bool Camera::Select(SharedPtr<Scene> p_scene, eSELECTION_MODE p_mode, void** p_found, int p_x, int p_y)
{
    return m_pRenderer->Select(p_scene, p_mode, p_found, p_x, p_y);
}

void Camera::Resize(unsigned int p_width, unsigned int p_height)
{
    m_windowWidth = p_width;
    m_windowHeight = p_height;
    m_pViewport->SetWindowWidth(static_cast<int>(p_width));
    m_pViewport->SetWindowHeight(static_cast<int>(p_height));
}

void Camera::Translate(float p_x, float p_y, float p_z)
{
    Translate(Point<float, 3>(p_x, p_y, p_z));
}

// The move is added along fixed axes and is not turned by the orientation: after a Yaw, the same
// move still shifts m_position by the same amounts.
void Camera::Translate(const Point<float, 3>& p_move)
{
    m_position += p_move;
}

void Camera::ResetPosition()
{
    m_position = Point<float, 3>();
}

void Camera::ResetOrientation()
{
    m_orientation = Quaternion();
}

void Camera::Rotate(const Quaternion& p_rotation)
{
    // Quaternion products depend on their order, so a Yaw followed by a Pitch differs from the
    // reverse.
    m_orientation *= p_rotation;
}

void Camera::Yaw(const Angle& p_angle)
{
    Rotate(Quaternion(Point<float, 3>(0.0f, 1.0f, 0.0f), p_angle));
}

void Camera::Pitch(const Angle& p_angle)
{
    Rotate(Quaternion(Point<float, 3>(1.0f, 0.0f, 0.0f), p_angle));
}

void Camera::Roll(const Angle& p_angle)
{
    Rotate(Quaternion(Point<float, 3>(0.0f, 0.0f, 1.0f), p_angle));
}

float* Camera::GetRotationMatrix()
{
    // Recomputed at each call into the camera's own array, so a pointer kept from earlier sees its
    // values change.
    m_orientation.ToRotationMatrix(m_rotationMatrix);
    return m_rotationMatrix;
}

bool Camera::Write(File&) const
{
    return true;
}

bool Camera::Read(File&)
{
    return true;
}
} // namespace Velmor3D
