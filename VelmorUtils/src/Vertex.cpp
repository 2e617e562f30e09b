/*
 * Defines Vertex's shared counter ahead of the constant ZeroVertex, so that it is initialised
 * first.
 */
#include <VelmorUtils/Vertex.h>

namespace Velmor::Math
{
MultiThreading::LiveCount<int32_t> Vertex::s_count;

const Vertex ZeroVertex;
} // namespace Velmor::Math
