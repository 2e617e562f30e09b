/*
 * Builds a sphere around the x axis from n facets per turn. GeneratePoints computes a half-circle
 * profile of m points, turns it to n meridians, adds two vertices on the axis and lets _evenFaces
 * or _oddFaces join them by index, so the order in which vertices are added must match the index
 * formulas there. An even n ends in a pole on both sides; an odd n has a pole at +radius and a
 * flat disc at the other end. The buffers are generated once the faces are in.
 */
#include <Velmor3D/mesh/SphericMesh.h>
#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/Angle.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Velmor::String;
using Velmor::Math::PiMult2;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
SphericMesh::SphericMesh(float p_radius, unsigned int p_uiNbFaces, const String& p_name)
    : Mesh(p_name), m_radius(p_radius), m_nbFaces(p_uiNbFaces)
{
    m_meshType = eSphere;
    GeneratePoints();
}

void SphericMesh::Modify(float p_radius, unsigned int p_uiNbFaces)
{
    m_radius = p_radius;
    m_nbFaces = p_uiNbFaces;
    // The face builders write to m_submeshes[0], so the old submesh has to go before a new one is
    // created.
    Cleanup();
    GeneratePoints();
}

void SphericMesh::GeneratePoints()
{
    m_radius = std::fabs(m_radius);
    const unsigned int n = m_nbFaces;
    // Below 3 there would be no ring: n = 2 gives m = 0, and n = 0 would wrap. From 3 on m is at
    // least 1, which l_profile.back() and the index of the last ring need.
    if (n < 3)
    {
        return;
    }
    // The rings between the ends: n = 8 steps by 45 degrees and has 3, at 45, 90 and 135, with the
    // pole at 180. n = 5 steps by 72 and has 2, at 72 and 144.
    const unsigned int m = n % 2 == 0 ? n / 2 - 1 : (n - 1) / 2;
    // Both builders make 2 * n faces at the ends and 2 * n in each of the m - 1 bands, so n = 8
    // gives 48.
    if (2 * uint64_t(n) * m > sm_maxFaces)
    {
        Log::LogMessage("SphericMesh - %s - NbFaces : %u, more than a submesh holds", m_name.c_str(), n);
        return;
    }
    const SubmeshPtr l_pSubmesh = CreateSubmesh(1);
    const float l_step = PiMult2 / float(n);
    std::vector<Point3> l_profile;
    float l_angle = 0.0f;
    for (unsigned int k = 1; k <= m; ++k)
    {
        l_angle += l_step;
        l_profile.emplace_back(m_radius * std::cos(l_angle), 0.0f, m_radius * std::sin(l_angle));
    }
    float l_theta = 0.0f;
    for (unsigned int L = 0; L < n; ++L)
    {
        for (const Point3& l_point : l_profile)
        {
            // The profile's z is its distance from the x axis, which the turn by l_theta spreads
            // over y and z.
            l_pSubmesh->AddVertex(l_point[0], l_point[2] * std::sin(l_theta), l_point[2] * std::cos(l_theta));
        }
        l_theta += l_step;
    }
    // The axis vertices follow the n * m ring vertices, at the indices n * m and n * m + 1.
    l_pSubmesh->AddVertex(m_radius, 0.0f, 0.0f);
    if (n % 2 == 0)
    {
        l_pSubmesh->AddVertex(-m_radius, 0.0f, 0.0f);
        _evenFaces(m);
    }
    else
    {
        // The centre of the disc lies in the plane of the last ring, at about -0.81 of the radius
        // for n = 5.
        l_pSubmesh->AddVertex(l_profile.back()[0], 0.0f, 0.0f);
        _oddFaces(m);
    }
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("SphericMesh - %s - NbFaces : %d - NbVertex : %d", m_name.c_str(),
                    int(l_pSubmesh->GetNbFaces()), int(l_pSubmesh->GetNbVertex()));
}

void SphericMesh::_evenFaces(unsigned int p_uiRing) const
{
    const SubmeshPtr& l_pSubmesh = m_submeshes[0];
    const unsigned int n = m_nbFaces;
    const unsigned int E = p_uiRing;
    const unsigned int l_north = n * E;
    const unsigned int l_south = n * E + 1;
    const auto l_vertex = [E](unsigned int L, unsigned int K) { return L * E + K; };
    const auto l_u = [n](unsigned int L) { return float(L) / float(n); };
    const auto l_v = [E](unsigned int K) { return float(K) / float(E); };
    const auto l_face = [&l_pSubmesh](unsigned int a, unsigned int b, unsigned int c, float ua, float va,
                                      float ub, float vb, float uc, float vc)
    {
        const Submesh::FacePtr l_pFace = l_pSubmesh->AddFace(a, b, c, 0);
        l_pFace->SetTexCoordV1(ua, va);
        l_pFace->SetTexCoordV2(ub, vb);
        l_pFace->SetTexCoordV3(uc, vc);
    };
    for (unsigned int k = 0; k + 1 < n; ++k)
    {
        l_face(l_vertex(k, 0), l_vertex(k + 1, 0), l_north, l_u(k), l_v(1), l_u(k + 1), l_v(1), l_u(k + 1),
               0.0f);
        l_face(l_vertex(k, E - 1), l_south, l_vertex(k + 1, E - 1), l_u(k), l_v(E - 1), l_u(k + 1), 1.0f,
               l_u(k + 1), l_v(E - 1));
    }
    // The last strip closes on meridian 0 but gives it u = 1, not 0: for n = 8 it spans 0.875 to
    // 1, where 0 would run the texture backwards across its whole width.
    l_face(l_vertex(0, 0), l_north, l_vertex(n - 1, 0), 1.0f, l_v(1), 1.0f, 0.0f, l_u(n - 1), l_v(1));
    l_face(l_vertex(0, E - 1), l_vertex(n - 1, E - 1), l_south, 1.0f, l_v(E - 1), l_u(n - 1), l_v(E - 1),
           1.0f, 1.0f);
    // With a single ring, as for n = 4, there is no band: both caps meet at that ring.
    for (unsigned int K = 0; K + 1 < E; ++K)
    {
        for (unsigned int L = 0; L + 1 < n; ++L)
        {
            l_pSubmesh->AddQuadFace(l_vertex(L + 1, K), l_vertex(L, K), l_vertex(L, K + 1),
                                    l_vertex(L + 1, K + 1), 0, Point3(l_u(L + 1), l_v(K), 0.0f),
                                    Point3(l_u(L), l_v(K + 1), 0.0f));
        }
        l_pSubmesh->AddQuadFace(l_vertex(0, K), l_vertex(n - 1, K), l_vertex(n - 1, K + 1),
                                l_vertex(0, K + 1), 0, Point3(1.0f, l_v(K), 0.0f),
                                Point3(l_u(n - 1), l_v(K + 1), 0.0f));
    }
}

void SphericMesh::_oddFaces(unsigned int p_uiRing) const
{
    const SubmeshPtr& l_pSubmesh = m_submeshes[0];
    const unsigned int n = m_nbFaces;
    const unsigned int D = p_uiRing;
    const unsigned int l_pole = n * D;
    const unsigned int l_disc = n * D + 1;
    const auto l_vertex = [D](unsigned int L, unsigned int K) { return L * D + K; };
    for (unsigned int k = 0; k + 1 < n; ++k)
    {
        l_pSubmesh->AddFace(l_vertex(k + 1, 0), l_vertex(k, 0), l_pole, 0);
        l_pSubmesh->AddFace(l_disc, l_vertex(k, D - 1), l_vertex(k + 1, D - 1), 0);
    }
    l_pSubmesh->AddFace(l_pole, l_vertex(0, 0), l_vertex(n - 1, 0), 0);
    l_pSubmesh->AddFace(l_vertex(n - 1, D - 1), l_vertex(0, D - 1), l_disc, 0);
    // Each cell is cut along the diagonal from (k, j + 1) to (k + 1, j); the closing strip from
    // meridian n - 1 to 0 keeps the same cut.
    for (unsigned int j = 0; j + 1 < D; ++j)
    {
        for (unsigned int k = 0; k + 1 < n; ++k)
        {
            l_pSubmesh->AddFace(l_vertex(k, j + 1), l_vertex(k, j), l_vertex(k + 1, j), 0);
            l_pSubmesh->AddFace(l_vertex(k + 1, j + 1), l_vertex(k, j + 1), l_vertex(k + 1, j), 0);
        }
        l_pSubmesh->AddFace(l_vertex(0, j), l_vertex(0, j + 1), l_vertex(n - 1, j + 1), 0);
        l_pSubmesh->AddFace(l_vertex(n - 1, j + 1), l_vertex(n - 1, j), l_vertex(0, j), 0);
    }
}
} // namespace Velmor3D
