#pragma once

#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>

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
