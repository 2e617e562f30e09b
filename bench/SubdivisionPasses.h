#pragma once

#include "BenchWindow.h"
#include "PeakMemory.h"

#include <Velmor3D/mesh/MeshManager.h>

#include <benchmark/benchmark.h>

inline void ReleaseMeshes(Velmor3D::MeshManager::MeshPtr& p_pMesh, BenchWindow& p_window)
{
    p_pMesh.reset();
    Velmor3D::MeshManager::Clear();
    p_window.ReleaseBuffers();
}

// One pass over a mesh drawn in a 3D view, timed alone; the mesh is built again, untimed, before every pass.
// With fresh memory, the heap gives the system back what the last pass left before the next mesh is built, as
// in a program that subdivides once: peak_MiB is then the highest resident size during the pass above what
// the process held before the mesh was built, output_MiB the heap the subdivided mesh holds, both over the
// last pass. Otherwise the pass reuses the memory a previous one freed, an untimed pass before the first.
template <class Build, class Pass>
void RunPasses(benchmark::State& p_state, bool p_bFreshMemory, Build p_build, Pass p_pass)
{
    BenchWindow l_window;
    Velmor3D::MeshManager::MeshPtr l_pMesh;
    double l_peak = 0.0;
    double l_output = 0.0;
    unsigned int l_facesBefore = 0;
    unsigned int l_facesAfter = 0;
    if (!p_bFreshMemory)
    {
        l_pMesh = p_build();
        l_pMesh->ComputeContainers();
        p_pass(*l_pMesh);
    }
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        ReleaseMeshes(l_pMesh, l_window);
        if (p_bFreshMemory)
        {
            PeakMemory::Trim();
        }
        const PeakMemory::Window l_memory;
        l_pMesh = p_build();
        l_pMesh->ComputeContainers();
        l_facesBefore = l_pMesh->GetNbFaces();
        PeakMemory::ResetPeak();
        p_state.ResumeTiming();

        p_pass(*l_pMesh);

        p_state.PauseTiming();
        l_peak = l_memory.PeakMiB();
        l_output = l_memory.HeldMiB();
        l_facesAfter = l_pMesh->GetNbFaces();
        p_state.ResumeTiming();
    }
    ReleaseMeshes(l_pMesh, l_window);
    p_state.counters["faces_in"] = double(l_facesBefore);
    p_state.counters["faces_out"] = double(l_facesAfter);
    if (p_bFreshMemory)
    {
        p_state.counters["peak_MiB"] = l_peak;
        p_state.counters["output_MiB"] = l_output;
    }
    p_state.counters["ns_per_face_in"] = benchmark::Counter(
        double(l_facesBefore), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    p_state.counters["ns_per_face_out"] = benchmark::Counter(
        double(l_facesAfter), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
