#include <RecordingRenderSystem.h>

#include <Velmor3D/mesh/LoopSubdiviser.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/BufferManager.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <random>
#include <string>

using Velmor3D::Mesh;
using Velmor3D::MeshManager;
using Velmor3D::Submesh;

namespace
{
enum MeshKind
{
    eIcosphere,
    eNoisyTorus,
};

// About 100k faces when small, about 1M when large: an icosahedron of 6 or 8 PN-triangle passes (81,920
// or 1,310,720 faces), a torus of 200 x 250 or 500 x 1,000 quads whose vertices are shaken, so that no
// two edges are alike.
MeshManager::MeshPtr BuildMesh(MeshKind p_eKind, bool p_bLarge)
{
    if (p_eKind == eIcosphere)
    {
        return MeshManager::CreateMesh("Icosphere", {p_bLarge ? 9u : 7u}, {1.0f}, Mesh::eIcosaedron);
    }
    const MeshManager::MeshPtr l_pTorus = MeshManager::CreateMesh(
        "Torus", {p_bLarge ? 500u : 200u, p_bLarge ? 1000u : 250u}, {0.5f, 2.0f}, Mesh::eTorus);
    std::mt19937 l_random(17);
    std::uniform_real_distribution<float> l_shake(-0.002f, 0.002f);
    for (const Submesh::VertexPtr& l_pVertex : l_pTorus->GetSubmesh(0)->GetVertices())
    {
        for (size_t l_axis = 0; l_axis < 3; ++l_axis)
        {
            (*l_pVertex)[l_axis] += l_shake(l_random);
        }
    }
    return l_pTorus;
}

long StatusKiB(const std::string& p_field)
{
    std::ifstream l_status("/proc/self/status");
    for (std::string l_line; std::getline(l_status, l_line);)
    {
        if (l_line.compare(0, p_field.size() + 1, p_field + ":") == 0)
        {
            return std::stol(l_line.substr(p_field.size() + 1));
        }
    }
    return 0;
}

size_t HeapInUse()
{
    const struct mallinfo2 l_info = mallinfo2();
    return l_info.uordblks + l_info.hblkhd;
}

// The peak resident size starts again from the current one (Linux 4.0 and later).
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

constexpr double g_MiB = 1024.0 * 1024.0;

// Without frames, nothing else lets the buffer manager give back the buffers of the meshes that went.
void ReleaseMeshes(MeshManager::MeshPtr& p_pMesh)
{
    p_pMesh.reset();
    MeshManager::Clear();
    Velmor3D::BufferManager::Cleanup();
    Velmor3D::BufferManager::Update();
}

// One Loop pass over the first submesh, timed alone; the mesh is built again, untimed, before every pass.
// With fresh memory, the heap gives the system back what the last pass left before the next mesh is
// built, as in a program that subdivides once: peak_MiB is then the highest resident size during the
// pass above what the process held before the mesh was built, output_MiB the heap the subdivided mesh
// holds, both over the last pass. Otherwise the pass reuses the memory a previous one freed, an untimed
// pass before the first.
template <class Pass>
void RunPasses(benchmark::State& p_state, Pass p_pass)
{
    EnsureRenderSystem();
    const auto l_eKind = static_cast<MeshKind>(p_state.range(0));
    const bool l_bLarge = p_state.range(1) != 0;
    const bool l_bFreshMemory = p_state.range(2) != 0;
    MeshManager::MeshPtr l_pMesh;
    double l_peak = 0.0;
    double l_output = 0.0;
    unsigned int l_facesBefore = 0;
    unsigned int l_facesAfter = 0;
    if (!l_bFreshMemory)
    {
        l_pMesh = BuildMesh(l_eKind, l_bLarge);
        l_pMesh->ComputeContainers();
        p_pass(*l_pMesh);
    }
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        ReleaseMeshes(l_pMesh);
        if (l_bFreshMemory)
        {
            malloc_trim(0);
        }
        const long l_baseKiB = StatusKiB("VmRSS");
        const size_t l_baseHeap = HeapInUse();
        l_pMesh = BuildMesh(l_eKind, l_bLarge);
        l_pMesh->ComputeContainers();
        l_facesBefore = l_pMesh->GetNbFaces();
        ResetPeak();
        p_state.ResumeTiming();

        p_pass(*l_pMesh);

        p_state.PauseTiming();
        l_peak = double(StatusKiB("VmHWM") - l_baseKiB) * 1024.0 / g_MiB;
        l_output = double(HeapInUse() - l_baseHeap) / g_MiB;
        l_facesAfter = l_pMesh->GetNbFaces();
        p_state.ResumeTiming();
    }
    ReleaseMeshes(l_pMesh);
    p_state.counters["faces_in"] = double(l_facesBefore);
    p_state.counters["faces_out"] = double(l_facesAfter);
    if (l_bFreshMemory)
    {
        p_state.counters["peak_MiB"] = l_peak;
        p_state.counters["output_MiB"] = l_output;
    }
    p_state.counters["ns_per_face_in"] = benchmark::Counter(
        double(l_facesBefore), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The subdivider alone: the divide step and the smoothing.
void BM_LoopPass(benchmark::State& p_state)
{
    RunPasses(p_state,
              [](Mesh& p_mesh)
              {
                  const Submesh::Point3Ptr l_pCentre(new Submesh::Point3(p_mesh.GetSphere()->GetCenter()));
                  Velmor3D::LoopSubdiviser(p_mesh.GetSubmesh(0).get()).Subdivide(l_pCentre);
              });
}

// What a host pays: the pass through the mesh, then the submesh's buffers and normals rebuilt.
void BM_LoopSubdivide(benchmark::State& p_state)
{
    RunPasses(p_state, [](Mesh& p_mesh) { p_mesh.Subdivide(0, Velmor3D::eLoop); });
}

void MeshSizes(benchmark::internal::Benchmark* p_pBenchmark)
{
    p_pBenchmark->ArgNames({"noisy_torus", "large", "fresh_memory"});
    for (const int l_fresh : {1, 0})
    {
        for (const int l_kind : {eIcosphere, eNoisyTorus})
        {
            for (const int l_large : {0, 1})
            {
                p_pBenchmark->Args({l_kind, l_large, l_fresh});
            }
        }
    }
}
} // namespace

BENCHMARK(BM_LoopPass)->Apply(MeshSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSubdivide)->Apply(MeshSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
