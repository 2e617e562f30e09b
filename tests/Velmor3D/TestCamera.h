#pragma once

#include <Velmor3D/scene/Camera.h>

// A camera made outside a scene, which in the engine is the only maker of cameras.
class TestCamera : public Velmor3D::Camera
{
public:
    TestCamera(const Velmor::String& p_name, int p_width, int p_height, Velmor3D::Viewport::eTYPE p_eType)
        : Camera(p_name, p_width, p_height, p_eType)
    {
    }
};
