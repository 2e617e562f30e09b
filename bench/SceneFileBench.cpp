#include <RecordingRenderSystem.h>

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
// A scene whose one object is a grid of side x side vertices given vertex by vertex and face by face:
// 2 (side - 1)^2 faces.
std::string WriteGridScene(unsigned int p_side)
{
    const std::string l_path =
        (std::filesystem::temp_directory_path() /
         ("velmor-grid-" + std::to_string(getpid()) + "-" + std::to_string(p_side) + ".vscn"))
            .string();
    std::ofstream l_file(l_path, std::ios::trunc);
    l_file << "object Grid\n{\nmesh\n{\ntype custom\nsubmesh\n{\n";
    for (unsigned int l_row = 0; l_row < p_side; ++l_row)
    {
        for (unsigned int l_column = 0; l_column < p_side; ++l_column)
        {
            l_file << "vertex " << l_column << " " << l_row << " 0\n";
        }
    }
    l_file << "smoothing_group\n{\n";
    for (unsigned int l_row = 0; l_row + 1 < p_side; ++l_row)
    {
        for (unsigned int l_column = 0; l_column + 1 < p_side; ++l_column)
        {
            const unsigned int l_a = l_row * p_side + l_column;
            l_file << "face " << l_a << " " << l_a + 1 << " " << l_a + p_side << " " << l_a + p_side + 1
                   << "\n";
            l_file << "uv 0 0 1 0 0 1 1 1\n";
        }
    }
    l_file << "}\n}\n}\n}\n";
    return l_path;
}
} // namespace

// The whole parse of the file, its merge into the main scene included; the release of the scene is not
// timed.
static void BM_ParseCustomMesh(benchmark::State& p_state)
{
    EnsureRenderSystem();
    Velmor3D::MaterialManager::Initialise();
    const auto l_side = static_cast<unsigned int>(p_state.range(0));
    const std::string l_path = WriteGridScene(l_side);
    unsigned int l_faces = 0;
    for (auto _ : p_state)
    {
        const auto l_pMainScene = Velmor3D::SceneManager::CreateElement("MainScene");
        Velmor3D::SceneFileParser().ParseFile(l_path);
        p_state.PauseTiming();
        l_faces = l_pMainScene->GetGeometry("Grid")->GetMesh()->GetNbFaces();
        Velmor3D::SceneManager::Clear();
        Velmor3D::MeshManager::Clear();
        p_state.ResumeTiming();
    }
    std::remove(l_path.c_str());
    p_state.counters["faces"] = double(l_faces);
    p_state.counters["ns_per_face"] = benchmark::Counter(
        double(l_faces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 317 vertices a side give 199,712 faces.
BENCHMARK(BM_ParseCustomMesh)->Arg(41)->Arg(81)->Arg(161)->Arg(317)->Unit(benchmark::kMillisecond);
