/*
 * Builds a closed cylinder standing on the xz plane as one submesh: two rings of points, a centre
 * for each end, then two discs and a wall of quads. The constructor and Modify store the sizes and
 * call GeneratePoints, which places the points with the signed height first and adds the faces by
 * index afterwards. The discs and the wall use separate groups: 0 for the bottom, 1 for the wall,
 * 2 for the top.
 */
#include "Circle.h"

#include <Velmor3D/mesh/CylindricMesh.h>
#include <Velmor3D/render_system/Log.h>

#include <cmath>
#include <cstdint>

using Velmor::String;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
CylindricMesh::CylindricMesh(float p_height, float p_radius, unsigned int p_uiNbFaces, const String& p_name)
    : Mesh(p_name), m_height(p_height), m_radius(p_radius), m_nbFaces(p_uiNbFaces)
{
    m_meshType = eCylinder;
    GeneratePoints();
}

// Radius and height come in the opposite order to the constructor's.
void CylindricMesh::Modify(float p_radius, float p_height, unsigned int p_uiNbFaces)
{
    m_radius = p_radius;
    m_height = p_height;
    m_nbFaces = p_uiNbFaces;
    Cleanup();
    GeneratePoints();
}

void CylindricMesh::GeneratePoints()
{
    const unsigned int n = m_nbFaces;
    // Two sides make a flat cylinder, which still builds; fewer leave the mesh empty until a Modify.
    if (n < 2)
    {
        return;
    }
    // A side takes one triangle in each disc and two in the wall. The 64-bit product keeps a huge
    // count from wrapping below the limit.
    if (4 * uint64_t(n) > sm_maxFaces)
    {
        Log::LogMessage("Cylindre - %s - Nb Faces : %u, more than a submesh holds", m_name.c_str(), n);
        return;
    }
    const SubmeshPtr l_pSubmesh = CreateSubmesh(3);
    // Bottom point k has the index 2k, the top point above it 2k + 1.
    for (unsigned int k = 0; k < n; ++k)
    {
        const Point3 l_point = Circle::GetPoint(m_radius, k, n);
        l_pSubmesh->AddVertex(l_point);
        l_pSubmesh->AddVertex(l_point + Point3(0.0f, m_height, 0.0f));
    }
    // The centres follow the 2n ring points: with n = 4 the rings take 0 to 7, the top centre 8
    // and the bottom centre 9.
    const unsigned int l_uiTopCentre = 2 * n;
    const unsigned int l_uiBottomCentre = 2 * n + 1;
    l_pSubmesh->AddVertex(0.0f, m_height, 0.0f);
    l_pSubmesh->AddVertex(0.0f, 0.0f, 0.0f);
    // Read before the member becomes positive, and after the top points were placed with its sign.
    const bool l_bDownwards = m_height < 0.0f;
    m_height = std::fabs(m_height);

    const auto l_bottom = [](unsigned int k) { return 2 * k; };
    const auto l_top = [](unsigned int k) { return 2 * k + 1; };
    for (unsigned int k = 0; k < n; ++k)
    {
        const unsigned int l_uiNext = (k + 1) % n;
        const Submesh::FacePtr l_pBottom =
            l_pSubmesh->AddFace(l_bottom(l_uiNext), l_bottom(k), l_uiBottomCentre, 0);
        l_pBottom->SetTexCoordV1(Circle::Planar(*l_pSubmesh->GetVertex(l_bottom(l_uiNext)), m_radius));
        l_pBottom->SetTexCoordV2(Circle::Planar(*l_pSubmesh->GetVertex(l_bottom(k)), m_radius));
        l_pBottom->SetTexCoordV3(0.5f, 0.5f);
        // Runs from k to the next point, where the bottom face runs back, since the two discs face
        // opposite ways.
        const Submesh::FacePtr l_pTop = l_pSubmesh->AddFace(l_uiTopCentre, l_top(k), l_top(l_uiNext), 2);
        l_pTop->SetTexCoordV1(0.5f, 0.5f);
        l_pTop->SetTexCoordV2(Circle::Mirrored(*l_pSubmesh->GetVertex(l_top(k)), m_radius));
        l_pTop->SetTexCoordV3(Circle::Mirrored(*l_pSubmesh->GetVertex(l_top(l_uiNext)), m_radius));
    }
    for (unsigned int k = 0; k < n; ++k)
    {
        const unsigned int l_uiNext = (k + 1) % n;
        // With n = 4, the last quad joins 6, 0, 1, 7 and spans u from 0.25 to 0. Using k + 1
        // rather than the wrapped index for u keeps the seam from running back across the picture.
        l_pSubmesh->AddQuadFace(l_bottom(k), l_bottom(l_uiNext), l_top(l_uiNext), l_top(k), 1,
                                Point3(1.0f - float(k) / float(n), 0.0f, 0.0f),
                                Point3(1.0f - float(k + 1) / float(n), 1.0f, 0.0f));
    }
    // Built downwards, the solid is a mirror image, which the faces must follow to face out.
    if (l_bDownwards)
    {
        _turnFacesOver();
    }
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("Cylindre - %s - NbVertex : %d", m_name.c_str(), int(l_pSubmesh->GetNbVertex()));
}
} // namespace Velmor3D
