#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/render_system/Viewport.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A point of view on a scene: a position, an orientation and the viewport that projects what it sees.
// Scenes make them.
class VELMOR3D_API Camera : public Renderable<Camera, CameraRenderer>
{
public:
    // What a picking request looks for; the render system gives the values their meaning.
    enum eSELECTION_MODE
    {
        eGeometry = 0,
        eSubmesh = 1,
        eFace = 2,
        eVertex = 3,
    };

    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    ~Camera() override;

    // The viewport, then the placement.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;
    void Remove() override;
    // The render system does the picking at window point (x, y) and stores what it found through p_found.
    bool Select(Velmor::Templates::SharedPtr<Scene> p_scene, eSELECTION_MODE p_mode, void** p_found, int p_x,
                int p_y);
    void Resize(unsigned int p_width, unsigned int p_height);

    // World axes: the orientation does not turn the move.
    void Translate(float p_x, float p_y, float p_z);
    void Translate(const Velmor::Math::Point<float, 3>& p_move);
    void ResetPosition();
    void ResetOrientation();
    // orientation := orientation × rotation.
    void Rotate(const Velmor::Math::Quaternion& p_rotation);
    // About the y, x and z axes.
    void Yaw(const Velmor::Math::Angle& p_angle);
    void Pitch(const Velmor::Math::Angle& p_angle);
    void Roll(const Velmor::Math::Angle& p_angle);

    // Recomputed from the orientation.
    float* GetRotationMatrix();
    Velmor::String GetName() const { return m_name; }
    const Velmor::Math::Point<float, 3>& GetPosition() const { return m_position; }
    const Velmor::Math::Quaternion& GetOrientation() const { return m_orientation; }
    Velmor::Templates::SharedPtr<Viewport> GetViewport() const { return m_pViewport; }
    // The size last given to Resize.
    unsigned int GetWindowWidth() const { return m_windowWidth; }
    unsigned int GetWindowHeight() const { return m_windowHeight; }

    // A written scene carries no camera: both transfer nothing.
    bool Write(Velmor::Utils::File& p_file) const override;
    bool Read(Velmor::Utils::File& p_file) override;

protected:
    friend class Scene;

    Camera(const Velmor::String& p_name, int p_width, int p_height, Viewport::eTYPE p_eType);

private:
    Velmor::String m_name;
    Velmor::Math::Quaternion m_orientation;
    Velmor::Math::Point<float, 3> m_position;
    float m_rotationMatrix[16] = {};
    Velmor::Templates::SharedPtr<Viewport> m_pViewport;
    unsigned int m_windowWidth = 0;
    unsigned int m_windowHeight = 0;
};
} // namespace Velmor3D
