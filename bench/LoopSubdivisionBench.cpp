#include "SubdivisionPasses.h"

#include <Velmor3D/mesh/LoopSubdiviser.h>
#include <Velmor3D/mesh/MeshManager.h>

#include <benchmark/benchmark.h>

#include <random>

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

// The arguments name the mesh and the memory the pass starts from.
template <class Pass>
void RunLoopPasses(benchmark::State& p_state, Pass p_pass)
{
    const auto l_eKind = static_cast<MeshKind>(p_state.range(0));
    const bool l_bLarge = p_state.range(1) != 0;
    RunPasses(
        p_state, p_state.range(2) != 0, [=] { return BuildMesh(l_eKind, l_bLarge); }, p_pass);
}

// The subdivider alone: the divide step and the smoothing.
void BM_LoopPass(benchmark::State& p_state)
{
    RunLoopPasses(p_state,
                  [](Mesh& p_mesh)
                  {
                      const Submesh::Point3Ptr l_pCentre(
                          new Submesh::Point3(p_mesh.GetSphere()->GetCenter()));
                      Velmor3D::LoopSubdiviser(p_mesh.GetSubmesh(0).get()).Subdivide(l_pCentre);
                  });
}

// What a host pays: the pass through the mesh, then the submesh's buffers and normals rebuilt.
void BM_LoopSubdivide(benchmark::State& p_state)
{
    RunLoopPasses(p_state, [](Mesh& p_mesh) { p_mesh.Subdivide(0, Velmor3D::eLoop); });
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
