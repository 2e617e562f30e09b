#pragma once

#include <VelmorUtils/LiveCount.h>
#include <VelmorUtils/Point.h>

#include <cstdint>

namespace Velmor::Math
{
// A position that knows its place in the vertex list of the submesh holding it.
class Vertex : public Point<float, 3>
{
public:
    explicit Vertex(float p_x = 0.0f, float p_y = 0.0f, float p_z = 0.0f, int32_t p_index = 0)
        : Point(p_x, p_y, p_z), index(p_index)
    {
        ++s_count;
    }

    Vertex(const Point<float, 3>& p_point, int32_t p_index = 0) : Point(p_point), index(p_index)
    {
        ++s_count;
    }

    Vertex(const Vertex& p_other) : Point(p_other), index(p_other.index) { ++s_count; }
    Vertex& operator=(const Vertex& p_other) = default;
    ~Vertex() { --s_count; }

    // The position of this vertex in its submesh's vertex list, set by the submesh.
    int32_t index;

    // The number of live vertices.
    static MultiThreading::LiveCount<int32_t> s_count;
};

// The origin with index 0, the centre about which the icosahedron is subdivided.
extern const Vertex ZeroVertex;
} // namespace Velmor::Math
