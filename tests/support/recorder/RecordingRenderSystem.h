#pragma once

#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>

#include <cstdio>
#include <cstdlib>

// Submeshes and shader programs ask the render system for their renderers: the benchmarks and the fuzzers
// use the tests' recording one, once for the program. Its root is never destroyed, since at exit the
// singletons its destruction reports to may be gone already; it stays reachable, so no leak is reported.
inline void EnsureRenderSystem()
{
    static Velmor3D::Root* const s_pRoot = []
    {
        Velmor3D::Root* l_pRoot = new Velmor3D::Root(25);
        l_pRoot->LoadPlugin("RecordingPlugin.so");
        if (l_pRoot->GetRendererServer().GetDriverCount() != 1)
        {
            std::fprintf(stderr, "the recording render system did not load\n");
            std::abort();
        }
        l_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
        return l_pRoot;
    }();
    static_cast<void>(s_pRoot);
}

// One forced frame of an empty window, as the engine thread renders between two loads: the recording
// render system gives the buffers of the submeshes that went back to the buffer manager when a frame
// starts, and the frame releases them with the materials queued for it. The window stays with the root.
inline void RenderReleasingFrame()
{
    EnsureRenderSystem();
    Velmor3D::Root& l_root = *Velmor3D::Root::GetSingletonPtr();
    static int s_handle = 0;
    static const bool s_windowMade = [&l_root]
    {
        const Velmor::Templates::SharedPtr<Velmor3D::Scene> l_pEmpty(new Velmor3D::Scene("Releasing"));
        return !l_root.CreateRenderWindow(l_pEmpty, &s_handle, 1, 1).null();
    }();
    if (s_windowMade)
    {
        l_root.RenderOneFrame();
    }
}
