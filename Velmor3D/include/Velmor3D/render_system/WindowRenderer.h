#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Holds the graphics context of one native window.
class VELMOR3D_API WindowRenderer : public Renderer<RenderWindow, WindowRenderer>
{
public:
    virtual void Cleanup() {}
    // On the thread that creates the window.
    virtual void Initialise() = 0;
    virtual void StartRender() = 0;
    virtual void EndRender() = 0;
    // On the GUI thread.
    virtual void Resize(int p_width, int p_height) = 0;

protected:
    WindowRenderer() = default;
};
} // namespace Velmor3D
