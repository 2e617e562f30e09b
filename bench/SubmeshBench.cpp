/*
 * Measures the stages in the life of a large submesh: building it face by face, computing its
 * normals, filling its buffers and reading it back from a file. Every benchmark gets its input
 * from the same deterministic grid, so their figures compare face for face. Those that time one
 * stage build the grid before the loop and repeat the stage on the same submesh, while the two
 * build benchmarks make a new one in each iteration and release it with the clock paused.
 */
#include "BenchWindow.h"
#include "PeakMemory.h"

#include <RecordingRenderSystem.h>

#include <CallRecorder.h>

#include <Velmor3D/mesh/Submesh.h>
#include <VelmorUtils/File.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using Velmor3D::Submesh;

namespace
{
// 1000 squares a row, two faces each, with a texture coordinate per corner; the rows in one smoothing group,
// or in groups of that many rows.
constexpr unsigned int g_squaresPerRow = 1000;

// Rounds the face count down to whole rows of 2,000 faces, and needs at least one such row when
// p_rowsPerGroup is 0, which puts all rows in one group. The group count is rounded up: 1,000,000
// faces give 500 rows, and 50 rows a group make 10 groups.
std::unique_ptr<Submesh> BuildGrid(unsigned int p_faceCount, unsigned int p_rowsPerGroup = 0)
{
    const unsigned int l_rows = p_faceCount / (2 * g_squaresPerRow);
    const unsigned int l_groupRows = p_rowsPerGroup == 0 ? l_rows : p_rowsPerGroup;
    auto l_pSubmesh = std::make_unique<Submesh>((l_rows + l_groupRows - 1) / l_groupRows);
    for (unsigned int l_row = 0; l_row <= l_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= g_squaresPerRow; ++l_column)
        {
            // The height runs from 0 to 4 in a fixed pattern, so the surface is uneven and the
            // normals differ from face to face.
            l_pSubmesh->AddVertex(float(l_column), float(l_row), float((l_row * 7 + l_column * 3) % 5));
        }
    }
    const Submesh::Point3 l_minUV(0, 0, 0);
    const Submesh::Point3 l_maxUV(1, 1, 0);
    for (unsigned int l_row = 0; l_row < l_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column < g_squaresPerRow; ++l_column)
        {
            // A row has one vertex more than it has squares, hence the stride of 1,001: row 2,
            // column 5 starts at 2007 and its quad is 2007, 3008, 3009, 2008.
            const unsigned int l_corner = l_row * (g_squaresPerRow + 1) + l_column;
            l_pSubmesh->AddQuadFace(l_corner, l_corner + g_squaresPerRow + 1, l_corner + g_squaresPerRow + 2,
                                    l_corner + 1, l_row / l_groupRows, l_minUV, l_maxUV);
        }
    }
    return l_pSubmesh;
}

// The product is taken in 64 bits, since a million faces over some thousands of iterations would
// overflow 32.
void SetFaceCounters(benchmark::State& p_state, const Submesh& p_submesh)
{
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_submesh.GetNbFaces());
    p_state.counters["faces"] = p_submesh.GetNbFaces();
}

// The recorder is cleared at the start of each iteration, so recorded_calls counts the calls of
// the last build alone and not a sum over the run.
void BM_BuildFaceByFace(benchmark::State& p_state)
{
    EnsureRenderSystem();
    unsigned int l_faces = 0;
    size_t l_recordedCalls = 0;
    for (auto _ : p_state)
    {
        CallRecorder::Instance().Clear();
        std::unique_ptr<Submesh> l_pSubmesh = BuildGrid(unsigned(p_state.range(0)));
        p_state.PauseTiming();
        l_faces = l_pSubmesh->GetNbFaces();
        l_recordedCalls = CallRecorder::Instance().Calls().size();
        l_pSubmesh.reset();
        p_state.ResumeTiming();
    }
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * l_faces);
    p_state.counters["faces"] = l_faces;
    p_state.counters["recorded_calls"] = double(l_recordedCalls);
}

// A whole mesh as an importer builds it, for a window of the kind the argument gives (0 a 3D view, 1 a 2D
// one, which draws lines): vertices, faces in smoothing groups of 50 rows, the normals and every
// buffer, handed to the render system. peak_MiB is the highest resident size during the build above the
// size before it, held_MiB the heap the mesh holds once built.
void BM_BuildMesh(benchmark::State& p_state)
{
    BenchWindow l_window(p_state.range(1) == 0 ? Velmor3D::Viewport::e3DView : Velmor3D::Viewport::e2DView);
    unsigned int l_faces = 0;
    unsigned int l_vertices = 0;
    double l_peak = 0.0;
    double l_held = 0.0;
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        // The order matters: free heap is returned first so that it does not raise the baseline,
        // then the baseline is taken, and the peak is reset last so that an earlier iteration's
        // peak does not count.
        PeakMemory::Trim();
        const PeakMemory::Window l_memory;
        PeakMemory::ResetPeak();
        p_state.ResumeTiming();

        std::unique_ptr<Submesh> l_pSubmesh = BuildGrid(unsigned(p_state.range(0)), 50);
        l_pSubmesh->GenerateBuffers();
        l_pSubmesh->SetNormals();
        l_pSubmesh->CreateNormalsBuffer(Velmor3D::eSmooth);
        l_pSubmesh->CreateBuffers();

        p_state.PauseTiming();
        // Both figures are read while the submesh is still alive, as held_MiB would otherwise miss
        // it. Each iteration overwrites them, so the last one is reported.
        l_peak = l_memory.PeakMiB();
        l_held = l_memory.HeldMiB();
        l_faces = l_pSubmesh->GetNbFaces();
        l_vertices = l_pSubmesh->GetNbVertex();
        l_pSubmesh.reset();
        l_window.ReleaseBuffers();
        p_state.ResumeTiming();
    }
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * l_faces);
    p_state.counters["faces"] = l_faces;
    p_state.counters["vertices"] = l_vertices;
    p_state.counters["peak_MiB"] = l_peak;
    p_state.counters["held_MiB"] = l_held;
}

// The normals are computed again on the same submesh in each iteration; building the grid is not
// timed.
void BM_FlatNormals(benchmark::State& p_state)
{
    EnsureRenderSystem();
    const std::unique_ptr<Submesh> l_pSubmesh = BuildGrid(unsigned(p_state.range(0)));
    for (auto _ : p_state)
    {
        l_pSubmesh->SetFlatNormals();
    }
    SetFaceCounters(p_state, *l_pSubmesh);
}

// The flat normals are set once before the loop, which leaves only the smooth ones in the timing.
void BM_SmoothNormals(benchmark::State& p_state)
{
    EnsureRenderSystem();
    const std::unique_ptr<Submesh> l_pSubmesh = BuildGrid(unsigned(p_state.range(0)));
    l_pSubmesh->SetFlatNormals();
    for (auto _ : p_state)
    {
        l_pSubmesh->SetSmoothNormals();
    }
    SetFaceCounters(p_state, *l_pSubmesh);
}

// Times the filling of the buffers from normals that are already set; CreateBuffers is not called
// here, unlike in BM_BuildMesh.
void BM_GenerateBuffers(benchmark::State& p_state)
{
    EnsureRenderSystem();
    const std::unique_ptr<Submesh> l_pSubmesh = BuildGrid(unsigned(p_state.range(0)));
    l_pSubmesh->SetNormals();
    for (auto _ : p_state)
    {
        l_pSubmesh->GenerateBuffers();
        l_pSubmesh->CreateNormalsBuffer(Velmor3D::eSmooth);
    }
    SetFaceCounters(p_state, *l_pSubmesh);
}

// Times opening the file and reading the whole record. The process id in the name keeps
// simultaneous runs from sharing a file.
void BM_ReadRecord(benchmark::State& p_state)
{
    EnsureRenderSystem();
    const std::string l_path =
        (std::filesystem::temp_directory_path() / ("SubmeshBench-" + std::to_string(getpid()) + ".bin"))
            .string();
    {
        // The block ends the writing File and the written submesh before the first read opens the
        // same path.
        Velmor::Utils::File l_file(l_path, Velmor::Utils::File::eWrite | Velmor::Utils::File::eBinary);
        const std::unique_ptr<Submesh> l_pWritten = BuildGrid(unsigned(p_state.range(0)));
        l_pWritten->SetNormals();
        if (!l_pWritten->Write(l_file))
        {
            // An error raised before the loop makes it run no iterations, and the file is still
            // removed below.
            p_state.SkipWithError("the record could not be written");
        }
    }
    // One submesh takes every read, so from the second iteration on Read works on an object that
    // is already filled.
    Submesh l_submesh;
    for (auto _ : p_state)
    {
        Velmor::Utils::File l_file(l_path, Velmor::Utils::File::eRead | Velmor::Utils::File::eBinary);
        if (!l_submesh.Read(l_file))
        {
            p_state.SkipWithError("the record did not read back");
        }
    }
    SetFaceCounters(p_state, l_submesh);
    std::filesystem::remove(l_path);
}

// Gives grids of 250 and 500 rows, both exact multiples of the 2,000 faces in a row.
void FaceCounts(benchmark::internal::Benchmark* p_benchmark)
{
    p_benchmark->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_BuildFaceByFace)->Apply(FaceCounts);
// Takes its own arguments because it needs a second one, the kind of view, which the body reads as
// range(1).
BENCHMARK(BM_BuildMesh)
    ->ArgNames({"faces", "lines"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FlatNormals)->Apply(FaceCounts);
BENCHMARK(BM_SmoothNormals)->Apply(FaceCounts);
BENCHMARK(BM_GenerateBuffers)->Apply(FaceCounts);
BENCHMARK(BM_ReadRecord)->Apply(FaceCounts);
