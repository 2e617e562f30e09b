#include "CubeScene.h"
#include "PeakMemory.h"
#include "ViewerEngine.h"

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene/SceneNode.h>

#include <CallRecorder.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

// The engine's CPU cost of one frame of a scene of N cubes sharing one mesh, drawn through the recording
// render system with recording off.
static void BM_FrameCost(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    {
        Root l_root(25);
        l_root.LoadPlugin("RecordingPlugin.so");
        l_root.GetRendererServer().GetDriver(0)->CreateRenderSystem();
        MaterialManager::Initialise();
        SharedPtr<Scene> l_pScene = SceneManager::CreateElement("MainScene");
        for (unsigned int i = 0; i < l_count; ++i)
        {
            SharedPtr<Geometry> l_pCube =
                l_pScene->CreatePrimitive("Cube" + std::to_string(i), Mesh::eCube, "CubeMesh", {}, {1, 1, 1});
            l_pScene->GetRootNode()->AttachGeometry(l_pCube.get());
        }
        int l_handle = 0;
        SharedPtr<RenderWindow> l_pWindow = l_root.CreateRenderWindow(l_pScene, &l_handle, 640, 480);
        // As a plug-in declares its window ready: until then every frame would build the buffers again.
        l_pWindow->SetInitialised();
        CallRecorder::Instance().SetRecording(false);
        l_root.RenderOneFrame();
        for (auto _ : p_state)
        {
            l_root.RenderOneFrame();
        }
        p_state.counters["ns_per_geometry"] = benchmark::Counter(
            double(l_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        CallRecorder::Instance().SetRecording(true);
    }
}
BENCHMARK(BM_FrameCost)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The engine's CPU cost of one frame of a scene file of N cubes, each on a node of its own with a mesh of
// its own, in four materials, as the viewer draws it: one draw a cube.
static void BM_FrameCostCubeScene(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count);
    ViewerEngine l_engine(l_scene);
    l_engine.Load();
    l_engine.RenderFrame();
    PeakMemory::ResetPeak();
    for (auto _ : p_state)
    {
        l_engine.RenderFrame();
    }
    ReportPerGeometry(p_state, l_count);
}
BENCHMARK(BM_FrameCostCubeScene)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
