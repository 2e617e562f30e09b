#pragma once

#include <RecordingRenderSystem.h>

#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/render_system/Viewport.h>
#include <VelmorUtils/SharedPtr.h>

// A render window of the recording render system for the time of a benchmark, of the kind a host draws
// its meshes in: a 3D view draws triangles, a 2D one their edges as lines.
class BenchWindow
{
public:
    explicit BenchWindow(Velmor3D::Viewport::eTYPE p_eType = Velmor3D::Viewport::e3DView)
    {
        EnsureRenderSystem();
        m_pWindow = Velmor3D::Root::GetSingletonPtr()->CreateRenderWindow({}, nullptr, 800, 600, p_eType);
    }

    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
    ~BenchWindow() { Velmor3D::Root::GetSingletonPtr()->RemoveRenderWindow(m_pWindow); }

    // Without frames, the buffers of the meshes that went stay with the render system and the buffer
    // manager, which give them back in the next frame.
    void ReleaseBuffers() { Velmor3D::Root::GetSingletonPtr()->RenderOneFrame(); }

private:
    Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> m_pWindow;
};
