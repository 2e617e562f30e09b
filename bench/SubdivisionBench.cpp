#include "SubdivisionPasses.h"

#include <RecordingRenderSystem.h>

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/mesh/PNTrianglesSubdiviser.h>

#include <benchmark/benchmark.h>

using Velmor3D::Mesh;
using Velmor3D::MeshManager;
using Velmor3D::Submesh;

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

namespace
{
// One PN-triangles pass over an icosphere of that many passes already (6, 7 and 8 give 81,920, 327,680
// and 1,310,720 input faces), each on fresh memory.
template <class Pass>
void RunPNPasses(benchmark::State& p_state, Pass p_pass)
{
    const auto l_passes = static_cast<unsigned int>(p_state.range(0));
    RunPasses(
        p_state, true,
        [l_passes]
        { return MeshManager::CreateMesh("Icosphere", {l_passes + 1}, {1.0f}, Mesh::eIcosaedron); },
        p_pass);
}

// The subdivider alone.
void BM_PNTrianglesPass(benchmark::State& p_state)
{
    RunPNPasses(p_state,
                [](Mesh& p_mesh)
                {
                    const Submesh::Point3Ptr l_pCentre(new Submesh::Point3(p_mesh.GetSphere()->GetCenter()));
                    Velmor3D::PNTrianglesSubdiviser(p_mesh.GetSubmesh(0).get()).Subdivide(l_pCentre);
                });
}

// What a host pays: the pass through the mesh, then the submesh's buffers and normals rebuilt.
void BM_PNTrianglesSubdivide(benchmark::State& p_state)
{
    RunPNPasses(p_state, [](Mesh& p_mesh) { p_mesh.Subdivide(0, Velmor3D::ePNTriangles); });
}

void InputSizes(benchmark::internal::Benchmark* p_pBenchmark)
{
    p_pBenchmark->ArgName("passes_before")->DenseRange(6, 8)->Unit(benchmark::kMillisecond)->UseRealTime();
}
} // namespace

BENCHMARK(BM_PNTrianglesPass)->Apply(InputSizes);
BENCHMARK(BM_PNTrianglesSubdivide)->Apply(InputSizes);
