/*
 * Builds a sphere-like mesh from a regular icosahedron: twelve vertices and twenty faces, refined
 * by repeated subdivision passes in a single submesh. The constructor and Modify both go through
 * GeneratePoints, which adds a submesh, so an existing one has to be cleared first. SetNormals
 * then derives texture coordinates from the smooth normals.
 */
#include <Velmor3D/mesh/IcosaedricMesh.h>
#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/SphericalVertex.h>

#include <cmath>

using Velmor::String;
using Velmor::Math::SphericalVertex;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
IcosaedricMesh::IcosaedricMesh(float p_radius, unsigned int p_uiNbFaces, const String& p_name)
    : Mesh(p_name), m_radius(p_radius), m_nbFaces(p_uiNbFaces)
{
    m_meshType = eIcosaedron;
    GeneratePoints();
}

void IcosaedricMesh::Modify(float p_radius, unsigned int p_uiNbFaces)
{
    m_radius = p_radius;
    m_nbFaces = p_uiNbFaces;
    // Without this the new submesh would be appended after the old one, and SetNormals, which
    // looks at the first, would work on the wrong geometry.
    Cleanup();
    GeneratePoints();
}

void IcosaedricMesh::GeneratePoints()
{
    // A negative radius is taken as its absolute value.
    m_radius = std::fabs(m_radius);
    if (m_nbFaces > sm_maxNbFaces)
    {
        Log::LogMessage("Icosaedre - %s - NbFaces : %u, at most %u", m_name.c_str(), m_nbFaces,
                        sm_maxNbFaces);
        // Leaves the mesh without a submesh, which is why SetNormals tests for an empty list.
        return;
    }
    const SubmeshPtr l_pSubmesh = CreateSubmesh(1);
    const float g = (std::sqrt(5.0f) + 1.0f) / 2.0f;
    // Chosen so that d² + e² is the radius squared, which puts all twelve vertices on the sphere.
    // For a radius of 1, g is about 1.618, d about 0.526 and e about 0.851.
    const float d = m_radius / std::sqrt(std::sqrt(5.0f) * g);
    const float e = d * g;
    const float l_vertices[12][3] = {{-d, 0, e}, {d, 0, e},  {-d, 0, -e}, {d, 0, -e},
                                     {0, e, d},  {0, e, -d}, {0, -e, d},  {0, -e, -d},
                                     {e, d, 0},  {-e, d, 0}, {e, -d, 0},  {-e, -d, 0}};
    for (const float* l_vertex : l_vertices)
    {
        l_pSubmesh->AddVertex(l_vertex);
    }
    const unsigned int l_faces[20][3] = {{1, 0, 4},  {0, 9, 4},  {4, 9, 5},  {8, 4, 5},  {1, 4, 8},
                                         {10, 1, 8}, {8, 3, 10}, {5, 3, 8},  {5, 2, 3},  {2, 7, 3},
                                         {10, 3, 7}, {7, 6, 10}, {11, 6, 7}, {6, 11, 0}, {0, 1, 6},
                                         {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {5, 9, 2},  {7, 2, 11}};
    for (const unsigned int* l_face : l_faces)
    {
        l_pSubmesh->AddFace(l_face[0], l_face[1], l_face[2], 0);
    }
    const Submesh::Point3Ptr l_pCentre(new Point3);
    // The face parameter acts as a level, not as a number of triangles: 0 and 1 keep the twenty
    // faces, 3 runs two passes.
    for (unsigned int l_pass = 1; l_pass < m_nbFaces; ++l_pass)
    {
        l_pSubmesh->_subdividePNTriangles(l_pCentre);
    }
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("Icosaedre - %s - NbFaces : %d - NbVertex : %d", m_name.c_str(),
                    int(l_pSubmesh->GetNbFaces()), int(l_pSubmesh->GetNbVertex()));
}

void IcosaedricMesh::SetNormals(bool p_bFlag)
{
    // Has to come first, as the loop below reads the smooth normals.
    Mesh::SetNormals(p_bFlag);
    if (m_submeshes.empty())
    {
        return;
    }
    for (const Submesh::SmoothGroupPtr& l_pGroup : m_submeshes[0]->GetSmoothGroups())
    {
        for (const Submesh::FacePtr& l_pFace : l_pGroup->faces)
        {
            for (Face::Corner& l_corner : l_pFace->corners)
            {
                if (l_corner.smoothNormal.null())
                {
                    continue;
                }
                // The angles of the normal's direction serve as u and v.
                const SphericalVertex l_direction(*l_corner.smoothNormal);
                l_corner.texCoord = Point3(l_direction.GetPhi(), l_direction.GetTheta(), 0.0f);
            }
        }
    }
}
} // namespace Velmor3D
