#include <VelmorUtils/Vertex.h>

namespace Velmor::Math
{
std::atomic<int32_t> Vertex::s_count{0};

const Vertex ZeroVertex;
} // namespace Velmor::Math
