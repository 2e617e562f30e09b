/*
 * Builds a torus around the Y axis in one submesh. GeneratePoints lays out one ring of vertices in
 * the XY plane, turns copies of it around the axis, then joins neighbouring rings with quads,
 * treating the seams apart so that the texture coordinates end at 1. The constructor and Modify
 * both end in it, and Modify empties the mesh first.
 */
#include <Velmor3D/mesh/TorusMesh.h>
#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/Angle.h>

#include <cmath>
#include <cstdint>

using Velmor::String;
using Velmor::Math::PiMult2;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
TorusMesh::TorusMesh(float p_internalRadius, float p_externalRadius, unsigned int p_uiInternalNbFaces,
                     unsigned int p_uiExternalNbFaces, const String& p_name)
    : Mesh(p_name), m_internalRadius(p_internalRadius), m_externalRadius(p_externalRadius),
      m_internalNbFaces(p_uiInternalNbFaces), m_externalNbFaces(p_uiExternalNbFaces)
{
    m_meshType = eTorus;
    GeneratePoints();
}

void TorusMesh::Modify(float p_internalRadius, float p_externalRadius, unsigned int p_uiInternalNbFaces,
                       unsigned int p_uiExternalNbFaces)
{
    m_internalRadius = p_internalRadius;
    m_externalRadius = p_externalRadius;
    m_internalNbFaces = p_uiInternalNbFaces;
    m_externalNbFaces = p_uiExternalNbFaces;
    Cleanup();
    GeneratePoints();
}

void TorusMesh::GeneratePoints()
{
    m_internalRadius = std::fabs(m_internalRadius);
    m_externalRadius = std::fabs(m_externalRadius);
    const unsigned int ni = m_internalNbFaces;
    const unsigned int ne = m_externalNbFaces;
    // Fewer than 3 steps around either circle cannot enclose anything, so no submesh is made.
    if (ni < 3 || ne < 3)
    {
        return;
    }
    // Each of the ni * ne quads is two triangles. The product is taken in 64 bits because 65536 x
    // 65536 would wrap to 0 in 32.
    if (2 * uint64_t(ni) * ne > sm_maxFaces)
    {
        Log::LogMessage("TorusMesh - %s - NbFaces : %u x %u, more than a submesh holds", m_name.c_str(), ni,
                        ne);
        return;
    }
    const SubmeshPtr l_pSubmesh = CreateSubmesh(1);
    const float l_stepI = PiMult2 / float(ni);
    const float l_stepE = PiMult2 / float(ne);
    float a = 0.0f;
    for (unsigned int k = 0; k < ni; ++k)
    {
        // The angle advances before use, so with ni = 4 the vertices lie at 90, 180, 270 and 360
        // degrees.
        a += l_stepI;
        l_pSubmesh->AddVertex(m_externalRadius + m_internalRadius * std::cos(a),
                              m_internalRadius * std::sin(a), 0.0f);
    }
    float b = 0.0f;
    for (unsigned int A = 1; A < ne; ++A)
    {
        b += l_stepE;
        for (unsigned int l = 0; l < ni; ++l)
        {
            // Each ring is turned from the first one, where z is 0, so the rotation needs only x.
            const Point3 l_point = *l_pSubmesh->GetVertex(l);
            l_pSubmesh->AddVertex(l_point[0] * std::cos(b), l_point[1], l_point[0] * std::sin(b));
        }
    }
    // Rings are stored one after another: with ni = 4, vertex 1 of ring 2 is 9.
    const auto l_vertex = [ni](unsigned int A, unsigned int l) { return A * ni + l; };
    const auto l_u = [ne](unsigned int A) { return float(A) / float(ne); };
    const auto l_v = [ni](unsigned int l) { return float(l) / float(ni); };
    for (unsigned int l = 0; l + 1 < ni; ++l)
    {
        for (unsigned int A = 0; A + 1 < ne; ++A)
        {
            l_pSubmesh->AddQuadFace(l_vertex(A, l), l_vertex(A + 1, l), l_vertex(A + 1, l + 1),
                                    l_vertex(A, l + 1), 0, Point3(l_u(A), l_v(l), 0.0f),
                                    Point3(l_u(A + 1), l_v(l + 1), 0.0f));
        }
        // Joins the last ring to the first. U ends at 1 instead of returning to 0, which would
        // squeeze the whole texture backwards into this quad.
        l_pSubmesh->AddQuadFace(l_vertex(ne - 1, l), l_vertex(0, l), l_vertex(0, l + 1),
                                l_vertex(ne - 1, l + 1), 0, Point3(l_u(ne - 1), l_v(l), 0.0f),
                                Point3(1.0f, l_v(l + 1), 0.0f));
    }
    // The same closing around the tube, from its last vertex to vertex 0, with V ending at 1.
    for (unsigned int A = 0; A + 1 < ne; ++A)
    {
        l_pSubmesh->AddQuadFace(l_vertex(A, ni - 1), l_vertex(A + 1, ni - 1), l_vertex(A + 1, 0),
                                l_vertex(A, 0), 0, Point3(l_u(A), l_v(ni - 1), 0.0f),
                                Point3(l_u(A + 1), 1.0f, 0.0f));
    }
    // The corner where both seams meet completes the ni * ne quads.
    l_pSubmesh->AddQuadFace(l_vertex(ne - 1, ni - 1), l_vertex(0, ni - 1), l_vertex(0, 0),
                            l_vertex(ne - 1, 0), 0, Point3(l_u(ne - 1), l_v(ni - 1), 0.0f),
                            Point3(1.0f, 1.0f, 0.0f));
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("TorusMesh - %s - NbFaces : %d - NbVertex : %d", m_name.c_str(),
                    int(l_pSubmesh->GetNbFaces()), int(l_pSubmesh->GetNbVertex()));
}
} // namespace Velmor3D
