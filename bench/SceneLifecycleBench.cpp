#include "CubeScene.h"
#include "PeakMemory.h"
#include "ViewerEngine.h"

#include <benchmark/benchmark.h>

// The material library and the scene file read and merged into the main scene; p_bLoadedBefore loads the
// same file first, untimed, so that every name of the timed parse is taken and each of its objects is
// merged under a name of its own beside its namesake.
static void BM_Parse(benchmark::State& p_state, CubeScene::eLAYOUT p_eLayout, bool p_bLoadedBefore)
{
    const auto l_count = static_cast<unsigned int>(p_state.range(0));
    const CubeScene l_scene(l_count, p_eLayout);
    ViewerEngine l_engine(l_scene);
    PeakMemory::ResetPeak();
    for (auto _ : p_state)
    {
        if (p_bLoadedBefore)
        {
            p_state.PauseTiming();
            l_engine.Load();
            p_state.ResumeTiming();
        }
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
    PeakMemory::ResetPeak();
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
    PeakMemory::ResetPeak();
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
    PeakMemory::ResetPeak();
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

BENCHMARK_CAPTURE(BM_Parse, Cubes, CubeScene::eOwnNodes, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
// A library of a material for each cube, and the cubes hung on the root node.
BENCHMARK_CAPTURE(BM_Parse, CubesOwnMaterials, CubeScene::eOnRootOwnMaterials, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, CubesTwice, CubeScene::eOnRootOwnMaterials, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameCubes)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameCubes)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShutdownCubes)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
