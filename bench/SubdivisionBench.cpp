#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

using Velmor3D::Mesh;
using Velmor3D::MeshManager;

namespace
{
// A submesh asks the render system for its renderer: the recording one.
void EnsureRenderSystem()
{
    static const std::unique_ptr<Velmor3D::Root> s_pRoot = []
    {
        // The root's destructor, run at exit, empties the buffer manager, which the first submesh would
        // otherwise create after the root and so destroy before it.
        Velmor3D::BufferManager::GetSingletonPtr();
        auto l_pRoot = std::make_unique<Velmor3D::Root>(25);
        l_pRoot->LoadPlugin("RecordingPlugin.so");
        if (l_pRoot->GetRendererServer().GetDriverCount() != 1)
        {
            std::cerr << "SubdivisionBench: the recording render system did not load" << std::endl;
            std::exit(EXIT_FAILURE);
        }
        l_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
        return l_pRoot;
    }();
}
} // namespace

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
