#pragma once

#include <Velmor3D/mesh/Face.h>
#include <VelmorUtils/SharedPtr.h>

#include <array>
#include <cstdint>
#include <limits>

namespace Velmor3D
{
// A face a Loop pass took from its smoothing group, with its three edges (first, second), (second, third)
// and (third, first) as positions in the pass's edge list.
struct FaceEdges
{
    // In place of the edges of a face the pass cannot divide.
    static constexpr uint32_t sm_noEdge = std::numeric_limits<uint32_t>::max();

    // A face with a corner outside its submesh, or a corner twice, has no edges: it goes back to its group
    // as it was.
    bool IsDivisible() const { return edges[0] != sm_noEdge; }

    Velmor::Templates::SharedPtr<Face> face;
    int32_t group = 0;
    std::array<uint32_t, 3> edges = {sm_noEdge, sm_noEdge, sm_noEdge};
};
} // namespace Velmor3D
