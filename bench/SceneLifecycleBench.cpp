#include "CubeScene.h"
#include "ViewerEngine.h"

#include <benchmark/benchmark.h>

// The material library and the scene file read and merged into the main scene.
static void BM_ParseCubes(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count);
    ViewerEngine l_engine(l_scene);
    ResetPeakResident();
    for (auto _ : p_state)
    {
        l_engine.Load();
        p_state.PauseTiming();
        l_engine.Unload();
        p_state.ResumeTiming();
    }
    ReportPerGeometry(p_state, l_count);
}

// A library of a material for each cube, and the cubes hung on the root node.
static void BM_ParseCubesOwnMaterials(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count, CubeScene::eOnRootOwnMaterials);
    ViewerEngine l_engine(l_scene);
    ResetPeakResident();
    for (auto _ : p_state)
    {
        l_engine.Load();
        p_state.PauseTiming();
        l_engine.Unload();
        p_state.ResumeTiming();
    }
    ReportPerGeometry(p_state, l_count);
}

// The same file loaded a second time into the scene that holds it: every name is taken, so every object
// of the second parse is merged under a name of its own beside its namesake on the root node.
static void BM_ParseCubesTwice(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count, CubeScene::eOnRootOwnMaterials);
    ViewerEngine l_engine(l_scene);
    ResetPeakResident();
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        l_engine.Load();
        p_state.ResumeTiming();
        l_engine.Load();
        p_state.PauseTiming();
        l_engine.Unload();
        p_state.ResumeTiming();
    }
    ReportPerGeometry(p_state, l_count);
}

// The first frame after the parse: every geometry's buffers built, the materials initialised, the scene
// drawn once.
static void BM_FirstFrameCubes(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count);
    ViewerEngine l_engine(l_scene);
    ResetPeakResident();
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        l_engine.Load();
        p_state.ResumeTiming();
        l_engine.RenderFrame();
        p_state.PauseTiming();
        l_engine.Unload();
        p_state.ResumeTiming();
    }
    ReportPerGeometry(p_state, l_count);
}

// From the host's start to its first frame: the root, its plug-in and window, the parse and the frame.
static void BM_StartToFirstFrameCubes(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count);
    ResetPeakResident();
    for (auto _ : p_state)
    {
        ViewerEngine l_engine(l_scene);
        l_engine.Load();
        l_engine.RenderFrame();
        p_state.PauseTiming();
        l_engine.Stop();
        p_state.ResumeTiming();
    }
    ReportPerGeometry(p_state, l_count);
}

// The close of a host whose engine thread runs on a drawn scene: the end of rendering with its last frame,
// which releases everything, and the root's destruction.
static void BM_ShutdownCubes(benchmark::State& p_state)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count);
    ResetPeakResident();
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        ViewerEngine l_engine(l_scene);
        l_engine.Load();
        l_engine.RenderFrame();
        l_engine.Start();
        p_state.ResumeTiming();
        l_engine.Stop();
    }
    ReportPerGeometry(p_state, l_count);
}

BENCHMARK(BM_ParseCubes)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCubesOwnMaterials)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCubesTwice)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameCubes)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameCubes)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShutdownCubes)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
