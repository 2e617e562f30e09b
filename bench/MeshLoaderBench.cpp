#include <RecordingRenderSystem.h>

#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <VelmorUtils/File.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

using Velmor::Utils::File;
using Velmor3D::Mesh;
using Velmor3D::MeshLoader;
using Velmor3D::MeshManager;

namespace
{
// A plane of 708 × 707 cells, two faces each (1 001 112 faces), with its normals, saved once in a scratch
// folder. Built after the root, so it goes before the render system does.
struct MillionFaces
{
    MillionFaces()
    {
        EnsureRenderSystem();
        folder = (std::filesystem::temp_directory_path() / ("velmor-mesh-bench-" + std::to_string(getpid())))
                     .string();
        std::filesystem::create_directories(folder);
        mesh = MeshManager::CreateMesh("million", {707, 706}, {100.0f, 100.0f}, Mesh::ePlane);
        MeshManager::RemoveElement("million");
        mesh->SetNormals(false);
        if (!MeshLoader().SaveToFile(folder, mesh))
        {
            std::cerr << "MeshLoaderBench: can't write " << folder << std::endl;
            std::exit(EXIT_FAILURE);
        }
        path = folder + "/million.vmsh";
    }

    ~MillionFaces()
    {
        mesh.reset();
        std::error_code l_error;
        std::filesystem::remove_all(folder, l_error);
    }

    std::string folder;
    std::string path;
    MeshManager::MeshPtr mesh;
};

MillionFaces& TheMesh()
{
    static MillionFaces s_mesh;
    return s_mesh;
}

std::vector<uint8_t> ReadWholeFile(const std::string& p_path)
{
    File l_file(p_path, File::eRead | File::eBinary);
    std::vector<uint8_t> l_bytes(size_t(std::max<int64_t>(l_file.GetLength(), 0)));
    l_file.ReadArray(l_bytes.data(), l_bytes.size());
    return l_bytes;
}

// The best of a few reads of the whole file into memory, in seconds.
double RawReadSeconds(const std::string& p_path)
{
    double l_best = 1e30;
    for (int l_try = 0; l_try < 3; ++l_try)
    {
        const auto l_start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadWholeFile(p_path));
        l_best = std::min(l_best,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count());
    }
    return l_best;
}

// Each run is timed alone, what it returns being released outside the time; the counters give it as a
// multiple of reading the file's bytes alone.
template <typename Run>
void RunAgainstRawRead(benchmark::State& p_state, Run p_run)
{
    const MillionFaces& l_mesh = TheMesh();
    const double l_raw = RawReadSeconds(l_mesh.path);
    double l_total = 0.0;
    for (auto _ : p_state)
    {
        const auto l_start = std::chrono::steady_clock::now();
        const auto l_result = p_run(l_mesh);
        const double l_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count();
        p_state.SetIterationTime(l_seconds);
        l_total += l_seconds;
        benchmark::DoNotOptimize(l_result);
    }
    p_state.counters["raw_read_ms"] = l_raw * 1e3;
    p_state.counters["ratio_to_raw_read"] = l_total / double(p_state.iterations()) / l_raw;
    p_state.counters["faces"] = double(l_mesh.mesh->GetNbFaces());
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) *
                              int64_t(std::filesystem::file_size(l_mesh.path)));
}

void BM_ReadFileBytes(benchmark::State& p_state)
{
    const MillionFaces& l_mesh = TheMesh();
    for (auto _ : p_state)
    {
        benchmark::DoNotOptimize(ReadWholeFile(l_mesh.path));
    }
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) *
                              int64_t(std::filesystem::file_size(l_mesh.path)));
}

void BM_SaveVmsh(benchmark::State& p_state)
{
    RunAgainstRawRead(p_state,
                      [](const MillionFaces& p_mesh)
                      {
                          if (!MeshLoader().SaveToFile(p_mesh.folder, p_mesh.mesh))
                          {
                              std::cerr << "MeshLoaderBench: the mesh was not written" << std::endl;
                              std::exit(EXIT_FAILURE);
                          }
                          return true;
                      });
}

void BM_LoadVmsh(benchmark::State& p_state)
{
    RunAgainstRawRead(p_state,
                      [](const MillionFaces& p_mesh)
                      {
                          const MeshManager::MeshPtr l_pMesh = MeshLoader().LoadFromFile(p_mesh.path);
                          if (l_pMesh.null() || l_pMesh->GetNbFaces() != p_mesh.mesh->GetNbFaces())
                          {
                              std::cerr << "MeshLoaderBench: the mesh did not load whole" << std::endl;
                              std::exit(EXIT_FAILURE);
                          }
                          return l_pMesh;
                      });
}
} // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveVmsh)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadVmsh)->Unit(benchmark::kMillisecond)->UseManualTime();
