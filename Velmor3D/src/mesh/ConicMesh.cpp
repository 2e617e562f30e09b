/*
 * Builds a cone as one submesh: a ring of base points around the y axis, a centre and an apex,
 * joined by a fan of base triangles and a fan of side triangles. The constructor and Modify store
 * the sizes and leave the rest to GeneratePoints, which works from those members. A side count it
 * refuses adds no submesh.
 */
#include "Circle.h"

#include <Velmor3D/mesh/ConicMesh.h>
#include <Velmor3D/render_system/Log.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Velmor::String;

namespace Velmor3D
{
ConicMesh::ConicMesh(float p_height, float p_radius, unsigned int p_uiNbFaces, const String& p_name)
    : Mesh(p_name), m_nbFaces(p_uiNbFaces), m_height(p_height), m_radius(p_radius)
{
    m_meshType = eCone;
    GeneratePoints();
}

// Takes the radius before the height, the reverse of the constructor.
void ConicMesh::Modify(float p_radius, float p_height, unsigned int p_uiNbFaces)
{
    m_radius = p_radius;
    m_height = p_height;
    m_nbFaces = p_uiNbFaces;
    Cleanup();
    GeneratePoints();
}

void ConicMesh::GeneratePoints()
{
    const unsigned int n = m_nbFaces;
    if (n < 3)
    {
        Log::LogMessage("Cone - %s - Nb Faces : %d, at least 3 needed", m_name.c_str(), int(n));
        return;
    }
    // Each side costs a base and a side triangle. In 32 bits, 2 * 2^31 would wrap to 0 and pass.
    if (2 * uint64_t(n) > sm_maxFaces)
    {
        Log::LogMessage("Cone - %s - Nb Faces : %u, more than a submesh holds", m_name.c_str(), n);
        return;
    }
    const SubmeshPtr l_pSubmesh = CreateSubmesh(2);
    std::vector<Submesh::VertexPtr> l_circle;
    for (unsigned int k = 0; k < n; ++k)
    {
        l_circle.push_back(l_pSubmesh->AddVertex(Circle::GetPoint(m_radius, k, n)));
    }
    const unsigned int l_uiCentre = n;
    const unsigned int l_uiApex = n + 1;
    l_pSubmesh->AddVertex(0.0f, 0.0f, 0.0f);
    l_pSubmesh->AddVertex(0.0f, m_height, 0.0f);
    // The apex already stands at the signed height; the sign is kept here because the member loses
    // it next.
    const bool l_bDownwards = m_height < 0.0f;
    m_height = std::fabs(m_height);

    for (unsigned int k = 0; k < n; ++k)
    {
        // The last side closes the ring: with n = 4, k = 3 gives base face (0, 3, 4) and side face
        // (3, 0, 5).
        const unsigned int l_uiNext = (k + 1) % n;
        const Submesh::FacePtr l_pFace = l_pSubmesh->AddFace(l_uiNext, k, l_uiCentre, 0);
        l_pFace->SetTexCoordV1(Circle::Planar(*l_circle[l_uiNext], m_radius));
        l_pFace->SetTexCoordV2(Circle::Planar(*l_circle[k], m_radius));
        l_pFace->SetTexCoordV3(0.5f, 0.5f);
    }
    for (unsigned int k = 0; k < n; ++k)
    {
        const Submesh::FacePtr l_pFace = l_pSubmesh->AddFace(k, (k + 1) % n, l_uiApex, 1);
        const float l_uStart = 1.0f - float(k) / float(n);
        // Not wrapped, so the last side ends at u = 0 instead of jumping back to 1.
        const float l_uEnd = 1.0f - float(k + 1) / float(n);
        l_pFace->SetTexCoordV1(l_uStart, 0.0f);
        l_pFace->SetTexCoordV2(l_uEnd, 0.0f);
        l_pFace->SetTexCoordV3(l_uEnd, 1.0f);
    }
    // With the apex below the base the solid is a mirror image, which the faces must follow to face out.
    if (l_bDownwards)
    {
        _turnFacesOver();
    }
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("Cone - %s - Nb Vertex : %d, Nb Faces : %d", m_name.c_str(),
                    int(l_pSubmesh->GetNbVertex()), int(l_pSubmesh->GetNbFaces()));
}
} // namespace Velmor3D
