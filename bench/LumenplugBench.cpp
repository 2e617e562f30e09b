#include <GlHost.h>
#include <XvfbServer.h>

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/scene/DirectionalLight.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/SceneNode.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace
{
using Velmor::Templates::SharedPtr;
using ScenePtr = SharedPtr<Velmor3D::Scene>;

// CPU time of the calling thread: the engine, the plug-in and the graphics library's own work on the thread
// that renders, without the rasteriser's threads.
double ThreadSeconds()
{
    timespec l_time = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &l_time);
    return double(l_time.tv_sec) + double(l_time.tv_nsec) * 1e-9;
}

// The plug-in's root and main scene with one render window of that size and visual, in the program's own X
// server, in memory: Mesa draws with its software renderer. Null, the benchmark skipped, when any of them
// is missing.
std::unique_ptr<GlHost> Open(benchmark::State& p_state, int p_iWidth, int p_iHeight,
                             GlHost::eVISUAL p_eVisual = GlHost::eWithDepth)
{
    const std::string& l_serverError = XvfbServer::StartForProgram();
    if (!l_serverError.empty())
    {
        p_state.SkipWithError(l_serverError.c_str());
        return nullptr;
    }
    auto l_pHost = std::make_unique<GlHost>();
    if (!l_pHost->IsOpen() || !l_pHost->Start())
    {
        p_state.SkipWithError("the plug-in gives no render system");
        return nullptr;
    }
    const unsigned long l_window = l_pHost->CreateWindow(p_iWidth, p_iHeight, p_eVisual);
    if (l_window == 0)
    {
        p_state.SkipWithError("the X server has no visual of that kind");
        return nullptr;
    }
    l_pHost->OpenRenderWindow(l_window, p_iWidth, p_iHeight);
    return l_pHost;
}

// Forced frames of the scene the host holds, after the frames that build its buffers and initialise its
// materials: frames per second, and the thread's CPU time per draw call.
void MeasureFrames(benchmark::State& p_state, GlHost& p_host)
{
    p_host.RenderFrames(2);
    unsigned int l_uiTriangles = 0;
    Velmor3D::Scene& l_scene = *p_host.GetScene();
    for (auto l_it = l_scene.GetGeometriesIterator(); l_it != l_scene.GetGeometriesEnd(); ++l_it)
    {
        l_uiTriangles += l_it->second->GetMesh()->GetNbFaces();
    }
    const LumenplugStatistics l_before = p_host.GetStatistics();
    const double l_start = ThreadSeconds();
    for (auto _ : p_state)
    {
        p_host.RenderFrames(1);
    }
    const double l_cpu = ThreadSeconds() - l_start;
    const LumenplugStatistics l_after = p_host.GetStatistics();
    const double l_draws = double(l_after.m_uiDrawCalls) * double(p_state.iterations());
    p_state.counters["fps"] = benchmark::Counter(double(p_state.iterations()), benchmark::Counter::kIsRate);
    p_state.counters["triangles"] = l_uiTriangles;
    p_state.counters["draw_calls"] = l_after.m_uiDrawCalls;
    p_state.counters["cpu_us_per_draw"] = l_draws > 0.0 ? l_cpu * 1e6 / l_draws : 0.0;
    // What the measured frames made and uploaded: nothing, the buffers are uploaded once.
    p_state.counters["objects_made"] = l_after.m_uiObjectsMade - l_before.m_uiObjectsMade;
    p_state.counters["uploads"] = l_after.m_uiUploads - l_before.m_uiUploads;
    p_state.counters["gl_errors"] = l_after.m_uiErrors;
}

// Frames of a sample scene in a 640 x 480 window.
void Sample(benchmark::State& p_state, const char* p_sample, GlHost::eVISUAL p_eVisual)
{
    const std::unique_ptr<GlHost> l_pHost = Open(p_state, 640, 480, p_eVisual);
    if (!l_pHost)
    {
        return;
    }
    const std::string l_path = std::string(VELMOR_SAMPLES_DIR) + "/" + p_sample + ".vscn";
    if (!Velmor3D::MaterialManager::Read(l_path) || !Velmor3D::SceneFileParser().ParseFile(l_path))
    {
        p_state.SkipWithError(("the sample " + l_path + " does not load").c_str());
        return;
    }
    MeasureFrames(p_state, *l_pHost);
}

// One lit material of a grey-blue, shared by every geometry of a generated scene, and a white sun from the
// camera's side.
SharedPtr<Velmor3D::Material> Furnish(Velmor3D::Scene& p_scene)
{
    const SharedPtr<Velmor3D::Material> l_pMaterial = Velmor3D::MaterialManager::CreateMaterial("Slate", 1);
    l_pMaterial->GetPass(0)->SetDiffuse(0.5f, 0.6f, 0.7f, 1.0f);
    l_pMaterial->GetPass(0)->SetAmbient(0.1f, 0.1f, 0.1f, 1.0f);
    const Velmor3D::Scene::LightPtr l_pSun = p_scene.CreateLight(Velmor3D::Light::eDirectional, "Sun");
    l_pSun->SetPosition(0.3f, 0.5f, 1.0f);
    l_pSun->SetDiffuse(0.9f, 0.9f, 0.9f);
    return l_pMaterial;
}

// A geometry of a primitive of its own, on a node of its own at that position.
void Place(Velmor3D::Scene& p_scene, const SharedPtr<Velmor3D::Material>& p_pMaterial,
           const std::string& p_name, Velmor3D::Mesh::eTYPE p_eType, std::vector<unsigned int> p_counts,
           std::vector<float> p_sizes, float p_x, float p_y, float p_z)
{
    const Velmor3D::Scene::GeometryPtr l_pGeometry =
        p_scene.CreatePrimitive(p_name, p_eType, p_name + "Mesh", std::move(p_counts), std::move(p_sizes));
    l_pGeometry->GetMesh()->GetSubmesh(0)->SetMaterial(p_pMaterial);
    const Velmor3D::Scene::NodePtr l_pNode = p_scene.CreateSceneNode(p_name + "Node");
    l_pNode->SetPosition(p_x, p_y, p_z);
    l_pNode->AttachGeometry(l_pGeometry.get());
}

// A wall of p_iColumns x p_iRows primitives, p_spacing apart, that fills the height of the default camera's
// view at 45 degrees.
void Wall(Velmor3D::Scene& p_scene, int p_iColumns, int p_iRows, float p_spacing, const std::string& p_name,
          Velmor3D::Mesh::eTYPE p_eType, const std::vector<unsigned int>& p_counts,
          const std::vector<float>& p_sizes)
{
    const SharedPtr<Velmor3D::Material> l_pMaterial = Furnish(p_scene);
    // The camera stands 5 units in front of the origin; tan(22.5 degrees) = 0.414.
    const float l_width = float(p_iColumns) * p_spacing;
    const float l_distance = std::max(l_width * 0.75f, float(p_iRows) * p_spacing) / (2.0f * 0.414f);
    for (int l_iRow = 0; l_iRow < p_iRows; ++l_iRow)
    {
        for (int l_iColumn = 0; l_iColumn < p_iColumns; ++l_iColumn)
        {
            Place(p_scene, l_pMaterial, p_name + std::to_string(l_iRow * p_iColumns + l_iColumn), p_eType,
                  p_counts, p_sizes, (float(l_iColumn) - float(p_iColumns - 1) / 2.0f) * p_spacing,
                  (float(l_iRow) - float(p_iRows - 1) / 2.0f) * p_spacing, 5.0f - l_distance);
        }
    }
}

// The scenes generated for the frame benchmarks.
void OneMesh(Velmor3D::Scene& p_scene)
{
    // 1002 slices of 500 rings: 1 002 000 triangles, filling most of the view.
    Place(p_scene, Furnish(p_scene), "Globe", Velmor3D::Mesh::eSphere, {1002}, {1.6f}, 0.0f, 0.0f, 0.0f);
}

void Spheres(Velmor3D::Scene& p_scene)
{
    // 16 slices of 7 rings: 224 triangles each.
    Wall(p_scene, 40, 25, 2.5f, "Ball", Velmor3D::Mesh::eSphere, {16}, {1.0f});
}

void Cubes(Velmor3D::Scene& p_scene, int p_iColumns, int p_iRows)
{
    Wall(p_scene, p_iColumns, p_iRows, 1.0f, "Box", Velmor3D::Mesh::eCube, {}, {0.6f, 0.6f, 0.6f});
}

void TenThousandCubes(Velmor3D::Scene& p_scene)
{
    Cubes(p_scene, 100, 100);
}

// Frames of a generated scene in an 800 x 600 window. Each run builds its scene again: the frames are counted
// in advance, so that there is one run.
constexpr int g_iGeneratedFrames = 30;

void Generated(benchmark::State& p_state, const std::function<void(Velmor3D::Scene&)>& p_build,
               GlHost::eVISUAL p_eVisual)
{
    const std::unique_ptr<GlHost> l_pHost = Open(p_state, 800, 600, p_eVisual);
    if (!l_pHost)
    {
        return;
    }
    p_build(*l_pHost->GetScene());
    MeasureFrames(p_state, *l_pHost);
}

// The end of a host on N cubes that were drawn once: the last frame, the release of every scene object and
// graphics object, and the root's destruction, with the render system's cleanup, timed together.
void Shutdown(benchmark::State& p_state)
{
    const int l_iCubes = int(p_state.range(0));
    for (auto _ : p_state)
    {
        const std::unique_ptr<GlHost> l_pHost = Open(p_state, 800, 600);
        if (!l_pHost)
        {
            return;
        }
        Cubes(*l_pHost->GetScene(), 100, (l_iCubes + 99) / 100);
        l_pHost->RenderFrames(1);
        const LumenplugStatistics l_drawn = l_pHost->GetStatistics();
        const auto l_start = std::chrono::steady_clock::now();
        l_pHost->Stop(true);
        const std::chrono::duration<double> l_elapsed = std::chrono::steady_clock::now() - l_start;
        p_state.SetIterationTime(l_elapsed.count());
        const LumenplugStatistics l_ended = l_pHost->GetStatistics();
        p_state.counters["geometries"] = l_iCubes;
        p_state.counters["gl_objects_released"] = l_drawn.m_uiObjectsHeld - l_ended.m_uiObjectsHeld;
        p_state.counters["gl_objects_left"] = l_ended.m_uiObjectsHeld;
    }
}
} // namespace

BENCHMARK_CAPTURE(Sample, Dense, "dense", GlHost::eWithDepth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sample, Crowd, "crowd", GlHost::eWithDepth)->Unit(benchmark::kMillisecond)->UseRealTime();
// A visual without a depth buffer, as toolkits give their windows: the frames go through an off-screen
// target.
BENCHMARK_CAPTURE(Sample, DenseWithoutDepth, "dense", GlHost::eWithoutDepth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Generated, OneMeshOf1MTriangles, OneMesh, GlHost::eWithDepth)
    ->Iterations(g_iGeneratedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Generated, Spheres1000, Spheres, GlHost::eWithDepth)
    ->Iterations(g_iGeneratedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Generated, Cubes10000, TenThousandCubes, GlHost::eWithDepth)
    ->Iterations(g_iGeneratedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Generated, Cubes10000WithoutDepth, TenThousandCubes, GlHost::eWithoutDepth)
    ->Iterations(g_iGeneratedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Shutdown)->Arg(1000)->Arg(10000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
