#pragma once

#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>

#include <cstdlib>
#include <iostream>
#include <memory>

// Submeshes ask the render system for their renderers: the benchmarks use the tests' recording one, which
// records each renderer it makes and nothing per face, through a root that lives until the program ends.
inline void EnsureRenderSystem()
{
    static const std::unique_ptr<Velmor3D::Root> s_pRoot = []
    {
        auto l_pRoot = std::make_unique<Velmor3D::Root>(25);
        l_pRoot->LoadPlugin("RecordingPlugin.so");
        if (l_pRoot->GetRendererServer().GetDriverCount() != 1)
        {
            std::cerr << "the recording render system did not load" << std::endl;
            std::exit(EXIT_FAILURE);
        }
        l_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
        return l_pRoot;
    }();
}
