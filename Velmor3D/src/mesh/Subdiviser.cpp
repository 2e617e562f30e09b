/*
 * Ties a subdivision to one submesh by taking its vertices and smooth groups.
 */
#include <Velmor3D/mesh/Subdiviser.h>

namespace Velmor3D
{
Subdiviser::Subdiviser(Submesh* p_pSubmesh)
    : m_submesh(p_pSubmesh), m_vertices(p_pSubmesh->GetVertices()),
      m_smoothGroups(p_pSubmesh->GetSmoothGroups())
{
}

Subdiviser::~Subdiviser() = default;
} // namespace Velmor3D
