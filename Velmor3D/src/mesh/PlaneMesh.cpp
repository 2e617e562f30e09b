/*
 * Builds a flat grid in the plane y = 0, from the origin towards positive x and z. The constructor
 * and Modify store the sizes and hand over to GeneratePoints, which adds the vertices column by
 * column, joins them into quads and generates the buffers last. Subdivision counts are inner cuts,
 * so n cuts make n + 1 cells. A grid with too many faces is logged and gets no submesh.
 */
#include <Velmor3D/mesh/PlaneMesh.h>
#include <Velmor3D/render_system/Log.h>

#include <cmath>
#include <cstdint>

using Velmor::String;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
PlaneMesh::PlaneMesh(float p_width, float p_length, unsigned int p_uiSubDivisionsY,
                     unsigned int p_uiSubDivisionsX, const String& p_name)
    : Mesh(p_name), m_length(p_length), m_width(p_width), m_subDivisionsX(p_uiSubDivisionsX),
      m_subDivisionsY(p_uiSubDivisionsY)
{
    m_meshType = ePlane;
    GeneratePoints();
}

void PlaneMesh::Modify(float p_width, float p_length, unsigned int p_uiSubDivisionsX,
                       unsigned int p_uiSubDivisionsY)
{
    m_width = p_width;
    m_length = p_length;
    m_subDivisionsX = p_uiSubDivisionsX;
    m_subDivisionsY = p_uiSubDivisionsY;
    // Cleanup comes first because GeneratePoints creates a submesh and does not refill an old one.
    Cleanup();
    GeneratePoints();
}

void PlaneMesh::GeneratePoints()
{
    m_width = std::fabs(m_width);
    m_length = std::fabs(m_length);
    // Each cell counts as two faces. The limit is divided because the product 2 * 2^32 * 2^32
    // would wrap in 64 bits.
    if (uint64_t(m_subDivisionsX) + 1 > sm_maxFaces / (2 * (uint64_t(m_subDivisionsY) + 1)))
    {
        Log::LogMessage("Plane - %s - SubDivisions : %u x %u, more than a submesh holds", m_name.c_str(),
                        m_subDivisionsX, m_subDivisionsY);
        return;
    }
    const unsigned int l_uiColumns = m_subDivisionsX + 1;
    const unsigned int l_uiRows = m_subDivisionsY + 1;
    const SubmeshPtr l_pSubmesh = CreateSubmesh(1);
    for (unsigned int i = 0; i <= l_uiColumns; ++i)
    {
        for (unsigned int j = 0; j <= l_uiRows; ++j)
        {
            l_pSubmesh->AddVertex(float(i) * m_width / float(l_uiColumns), 0.0f,
                                  float(j) * m_length / float(l_uiRows));
        }
    }
    // With 2 rows a column holds 3 vertices, so column 1, row 2 is vertex 1 * 3 + 2 = 5.
    const auto l_vertex = [l_uiRows](unsigned int i, unsigned int j) { return i * (l_uiRows + 1) + j; };
    // v runs on from one column to the next rather than starting again: the cells of column K span v
    // from K to K + 1, which a repeating texture shows as if it started again.
    for (unsigned int K = 0; K < l_uiColumns; ++K)
    {
        for (unsigned int J = 0; J < l_uiRows; ++J)
        {
            // With 2 rows, K = 1 and J = 1 give cell 3, which spans v from 1.5 to 2.
            const float l_cell = float(K * l_uiRows + J);
            l_pSubmesh->AddQuadFace(
                l_vertex(K, J), l_vertex(K + 1, J), l_vertex(K + 1, J + 1), l_vertex(K, J + 1), 0,
                Point3(float(K) / float(l_uiColumns), l_cell / float(l_uiRows), 0.0f),
                Point3(float(K + 1) / float(l_uiColumns), (l_cell + 1.0f) / float(l_uiRows), 0.0f));
        }
    }
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("Plane - %s - NbVertex : %d", m_name.c_str(), int(l_pSubmesh->GetNbVertex()));
}
} // namespace Velmor3D
