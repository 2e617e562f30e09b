#include <RecordingRenderSystem.h>

#include <Velmor3D/mesh/MeshManager.h>

#include <benchmark/benchmark.h>

using Velmor3D::Mesh;
using Velmor3D::MeshManager;

// An icosahedron of nbFaces = passes + 1, built and subdivided (its release not timed); 7 passes give
// 327,680 faces.
static void BM_IcosahedronPasses(benchmark::State& p_state)
{
    EnsureRenderSystem();
    const auto l_passes = static_cast<unsigned int>(p_state.range(0));
    unsigned int l_faces = 0;
    for (auto _ : p_state)
    {
        const MeshManager::MeshPtr l_pMesh =
            MeshManager::CreateMesh("Icosahedron", {l_passes + 1}, {1}, Mesh::eIcosaedron);
        l_faces = l_pMesh->GetNbFaces();
        benchmark::DoNotOptimize(l_faces);
        p_state.PauseTiming();
        MeshManager::Clear();
        p_state.ResumeTiming();
    }
    p_state.counters["faces"] = double(l_faces);
    p_state.counters["ns_per_face"] = benchmark::Counter(
        double(l_faces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IcosahedronPasses)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
