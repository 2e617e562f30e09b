#include <GlHost.h>
#include <XvfbServer.h>

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Forced frames of a sample scene in a 640 x 480 window, after the frames that build its buffers and
// initialise its materials.
void Frames(benchmark::State& p_state, const char* p_sample)
{
    // The program's own X server, in memory: Mesa draws with its software renderer.
    const std::string& l_serverError = XvfbServer::StartForProgram();
    if (!l_serverError.empty())
    {
        p_state.SkipWithError(l_serverError.c_str());
        return;
    }
    constexpr int l_iWidth = 640;
    constexpr int l_iHeight = 480;
    GlHost l_host;
    if (!l_host.IsOpen() || !l_host.Start())
    {
        p_state.SkipWithError("the plug-in gives no render system");
        return;
    }
    l_host.OpenRenderWindow(l_host.CreateWindow(l_iWidth, l_iHeight), l_iWidth, l_iHeight);
    const std::string l_path = std::string(VELMOR_SAMPLES_DIR) + "/" + p_sample + ".vscn";
    if (!Velmor3D::MaterialManager::Read(l_path) || !Velmor3D::SceneFileParser().ParseFile(l_path))
    {
        p_state.SkipWithError(("the sample " + l_path + " does not load").c_str());
        l_host.Stop();
        return;
    }
    l_host.RenderFrames(2);
    unsigned int l_uiTriangles = 0;
    Velmor3D::Scene& l_scene = *l_host.GetScene();
    for (auto l_it = l_scene.GetGeometriesIterator(); l_it != l_scene.GetGeometriesEnd(); ++l_it)
    {
        l_uiTriangles += l_it->second->GetMesh()->GetNbFaces();
    }
    const LumenplugStatistics l_before = l_host.GetStatistics();
    for (auto _ : p_state)
    {
        l_host.RenderFrames(1);
    }
    const LumenplugStatistics l_after = l_host.GetStatistics();
    p_state.counters["fps"] = benchmark::Counter(double(p_state.iterations()), benchmark::Counter::kIsRate);
    p_state.counters["triangles"] = l_uiTriangles;
    p_state.counters["draw_calls"] = l_after.m_uiDrawCalls;
    // What the measured frames made and uploaded: nothing, the buffers are uploaded once.
    p_state.counters["objects_made"] = l_after.m_uiObjectsMade - l_before.m_uiObjectsMade;
    p_state.counters["uploads"] = l_after.m_uiUploads - l_before.m_uiUploads;
    p_state.counters["gl_errors"] = l_after.m_uiErrors;
    l_host.Stop();
}
} // namespace

BENCHMARK_CAPTURE(Frames, Dense, "dense")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, Crowd, "crowd")->Unit(benchmark::kMillisecond)->UseRealTime();
