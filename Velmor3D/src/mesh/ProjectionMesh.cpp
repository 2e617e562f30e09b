/*
 * Sweeps a pattern along an axis into a wall of quads. The constructor turns the axis into the
 * offset of one step; GeneratePoints copies the pattern as the first ring, then makes each further
 * ring by adding that offset to the ring before and joins the two. Texture u runs along the sweep
 * and v along the pattern. An empty pattern or too many faces creates no submesh.
 */
#include <Velmor3D/mesh/ProjectionMesh.h>
#include <Velmor3D/render_system/Log.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

using Velmor::String;
using Velmor::Math::Vertex;
using Velmor::Templates::SharedPtr;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
ProjectionMesh::ProjectionMesh(SharedPtr<Pattern> p_pPattern, const Point3& p_axis, bool p_bClosed,
                               float p_depth, unsigned int p_uiNbSteps, const String& p_name)
    : Mesh(p_name), m_pPattern(p_pPattern), m_axis(p_axis), m_depth(p_depth), m_bClosed(p_bClosed),
      m_nbSteps(p_uiNbSteps)
{
    m_meshType = eProjection;
    // From here on m_axis is the offset of one step, not a unit vector: depth 6 in 3 steps gives
    // length 2.
    m_axis.Normalise();
    m_axis *= m_depth;
    m_axis /= float(m_nbSteps);
    GeneratePoints();
}

ProjectionMesh::~ProjectionMesh() = default;

void ProjectionMesh::GeneratePoints()
{
    if (m_pPattern.null() || m_pPattern->GetNumVertex() == 0)
    {
        return;
    }
    Pattern& l_pattern = *m_pPattern;
    // The outline A, B, C becomes C, A, B, C in the shared pattern itself, which brings in the
    // quad from C to A. Ends that already match are left alone.
    if (m_bClosed && l_pattern.GetVertex(0) != l_pattern.GetVertex(l_pattern.GetNumVertex() - 1))
    {
        l_pattern.AddVertex(l_pattern.GetVertex(l_pattern.GetNumVertex() - 1), 0);
    }
    const unsigned int n = l_pattern.GetNumVertex();
    if (2 * uint64_t(m_nbSteps) * (n - 1) > sm_maxFaces)
    {
        Log::LogMessage("ProjectionMesh - %s - NbFaces : 2 x %u x %u, more than a submesh holds",
                        m_name.c_str(), m_nbSteps, n - 1);
        return;
    }
    // The v coordinate runs along the pattern by the sums of the squared lengths of its segments.
    std::vector<float> l_lengths(n, 0.0f);
    for (unsigned int h = 1; h < n; ++h)
    {
        l_lengths[h] =
            l_lengths[h - 1] + (*l_pattern.GetVertex(h) - *l_pattern.GetVertex(h - 1)).GetSquaredLength();
    }
    const float l_total = l_lengths[n - 1];
    // Segments of length 1 and 2 have squares 1 and 4, so v is 0, 0.2 and 1. A total of 0 would
    // divide by zero.
    const auto l_v = [&](unsigned int h) { return l_total == 0.0f ? 0.0f : l_lengths[h] / l_total; };
    const SubmeshPtr l_pSubmesh = CreateSubmesh(m_bClosed ? n + 1 : n - 1);
    // Ring 0 is the pattern: a copy of each of its vertex objects, once, so that the pattern stays as its
    // maker shares it.
    std::vector<Submesh::VertexPtr> l_ring(n);
    std::unordered_map<const Vertex*, Submesh::VertexPtr> l_copies;
    for (unsigned int k = 0; k < n; ++k)
    {
        const Submesh::VertexPtr l_pVertex = l_pattern.GetVertex(k);
        Submesh::VertexPtr& l_pCopy = l_copies[l_pVertex.get()];
        if (l_pCopy.null())
        {
            l_pCopy = l_pSubmesh->AddVertex(*l_pVertex);
        }
        l_ring[k] = l_pCopy;
    }
    // The quads join the last group, the only one a closed outline uses.
    const unsigned int l_group = l_pSubmesh->GetNbSmoothGroups() - 1;
    std::vector<Submesh::VertexPtr> l_next(n);
    for (unsigned int j = 0; j < m_nbSteps; ++j)
    {
        // Each position gets a vertex of its own here, so the repeated end of a closed outline,
        // one vertex in ring 0, is two in later rings.
        for (unsigned int k = 0; k < n; ++k)
        {
            l_next[k] = l_pSubmesh->AddVertex(*l_ring[k] + m_axis);
        }
        for (unsigned int h = 1; h < n; ++h)
        {
            l_pSubmesh->AddQuadFace(l_ring[h - 1], l_ring[h], l_next[h], l_next[h - 1], l_group,
                                    Point3(float(j) / float(m_nbSteps), l_v(h - 1), 0.0f),
                                    Point3(float(j + 1) / float(m_nbSteps), l_v(h), 0.0f));
        }
        // The new ring is the base of the next step.
        l_ring.swap(l_next);
    }
    l_pSubmesh->GenerateBuffers();
}
} // namespace Velmor3D
