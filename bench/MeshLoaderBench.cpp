#include "BenchWindow.h"
#include "PeakMemory.h"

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
// folder; the mesh itself goes once saved, so that the process holds only what a run builds. Built after
// the root, so it goes before the render system does.
struct MillionFaces
{
    MillionFaces()
    {
        EnsureRenderSystem();
        folder = (std::filesystem::temp_directory_path() / ("velmor-mesh-bench-" + std::to_string(getpid())))
                     .string();
        std::filesystem::create_directories(folder);
        MeshManager::MeshPtr l_pMesh =
            MeshManager::CreateMesh("million", {707, 706}, {100.0f, 100.0f}, Mesh::ePlane);
        MeshManager::RemoveElement("million");
        l_pMesh->SetNormals(false);
        if (!MeshLoader().SaveToFile(folder, l_pMesh))
        {
            std::cerr << "MeshLoaderBench: can't write " << folder << std::endl;
            std::exit(EXIT_FAILURE);
        }
        faces = l_pMesh->GetNbFaces();
        path = folder + "/million.vmsh";
        l_pMesh.reset();
        BenchWindow().ReleaseBuffers();
    }

    ~MillionFaces()
    {
        std::error_code l_error;
        std::filesystem::remove_all(folder, l_error);
    }

    std::string folder;
    std::string path;
    unsigned int faces = 0;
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

MeshManager::MeshPtr Load(const MillionFaces& p_mesh)
{
    MeshManager::MeshPtr l_pMesh = MeshLoader().LoadFromFile(p_mesh.path);
    if (l_pMesh.null() || l_pMesh->GetNbFaces() != p_mesh.faces)
    {
        std::cerr << "MeshLoaderBench: the mesh did not load whole" << std::endl;
        std::exit(EXIT_FAILURE);
    }
    return l_pMesh;
}

// Each run is timed alone, in a window of that kind, what it returns being released outside the time,
// with the heap's free memory given back to the system before it; the counters give it as a multiple of
// reading the file's bytes alone, and the highest resident size of the whole process during the last run
// (process_peak_MiB), as for a program that loads one mesh.
template <typename Run>
void RunAgainstRawRead(benchmark::State& p_state, Velmor3D::Viewport::eTYPE p_eWindow, Run p_run)
{
    const MillionFaces& l_mesh = TheMesh();
    BenchWindow l_window(p_eWindow);
    const double l_raw = RawReadSeconds(l_mesh.path);
    double l_total = 0.0;
    double l_peak = 0.0;
    for (auto _ : p_state)
    {
        PeakMemory::Trim();
        PeakMemory::ResetPeak();
        const auto l_start = std::chrono::steady_clock::now();
        auto l_result = p_run(l_mesh);
        const double l_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count();
        l_peak = PeakMemory::StatusMiB("VmHWM");
        p_state.SetIterationTime(l_seconds);
        l_total += l_seconds;
        benchmark::DoNotOptimize(l_result);
        l_result = decltype(l_result)();
        l_window.ReleaseBuffers();
    }
    p_state.counters["raw_read_ms"] = l_raw * 1e3;
    p_state.counters["ratio_to_raw_read"] = l_total / double(p_state.iterations()) / l_raw;
    p_state.counters["faces"] = double(l_mesh.faces);
    p_state.counters["process_peak_MiB"] = l_peak;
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
    const MeshManager::MeshPtr l_pMesh = Load(TheMesh());
    RunAgainstRawRead(p_state, Velmor3D::Viewport::e3DView,
                      [&l_pMesh](const MillionFaces& p_mesh)
                      {
                          if (!MeshLoader().SaveToFile(p_mesh.folder, l_pMesh))
                          {
                              std::cerr << "MeshLoaderBench: the mesh was not written" << std::endl;
                              std::exit(EXIT_FAILURE);
                          }
                          return true;
                      });
}

// The argument gives the window the mesh is loaded for: 0 a 3D view, 1 a 2D one, which draws lines.
Velmor3D::Viewport::eTYPE WindowOf(const benchmark::State& p_state)
{
    return p_state.range(0) == 0 ? Velmor3D::Viewport::e3DView : Velmor3D::Viewport::e2DView;
}

void BM_LoadVmsh(benchmark::State& p_state)
{
    RunAgainstRawRead(p_state, WindowOf(p_state), Load);
}

// The loaded mesh made ready to draw, as a scene file's mesh and the first frame make it: its normals,
// their buffers and the render system's buffers.
void BM_LoadVmshToBuffers(benchmark::State& p_state)
{
    RunAgainstRawRead(p_state, WindowOf(p_state),
                      [](const MillionFaces& p_mesh)
                      {
                          const MeshManager::MeshPtr l_pMesh = Load(p_mesh);
                          l_pMesh->SetNormals(false);
                          l_pMesh->CreateNormalsBuffers(Velmor3D::eSmooth);
                          l_pMesh->CreateBuffers();
                          return l_pMesh;
                      });
}
} // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveVmsh)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadVmsh)->ArgName("lines")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadVmshToBuffers)
    ->ArgName("lines")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
