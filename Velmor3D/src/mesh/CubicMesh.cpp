/*
 * Builds a box centred on the origin from eight shared corners and six quads, each quad in a group
 * of its own. The constructor and Modify store the sizes, signs included, and GeneratePoints
 * derives the corners and their order from them.
 */
#include <Velmor3D/mesh/CubicMesh.h>
#include <Velmor3D/render_system/Log.h>

using Velmor::String;
using Point3 = Velmor::Math::Point<float, 3>;

namespace Velmor3D
{
CubicMesh::CubicMesh(float p_width, float p_height, float p_depth, const String& p_name)
    : Mesh(p_name), m_height(p_height), m_width(p_width), m_depth(p_depth)
{
    m_meshType = eCube;
    GeneratePoints();
}

void CubicMesh::Modify(float p_width, float p_height, float p_depth)
{
    m_width = p_width;
    m_height = p_height;
    m_depth = p_depth;
    // GeneratePoints creates a submesh on each call, so the old geometry is cleared first.
    Cleanup();
    GeneratePoints();
}

void CubicMesh::GeneratePoints()
{
    const SubmeshPtr l_pSubmesh = CreateSubmesh(6);
    const float w = m_width / 2.0f;
    const float h = m_height / 2.0f;
    const float d = m_depth / 2.0f;
    l_pSubmesh->AddVertex(-w, -h, -d);
    l_pSubmesh->AddVertex(w, -h, -d);
    l_pSubmesh->AddVertex(w, -h, d);
    l_pSubmesh->AddVertex(-w, -h, d);
    l_pSubmesh->AddVertex(-w, h, d);
    l_pSubmesh->AddVertex(-w, h, -d);
    l_pSubmesh->AddVertex(w, h, -d);
    l_pSubmesh->AddVertex(w, h, d);

    // Bottom, top, back (-z), front (+z), right (+x), left (-x); an odd number of negative sizes mirrors
    // the box, and the corners of each side then run the other way.
    static const unsigned int s_sides[6][4] = {{3, 2, 1, 0}, {5, 6, 7, 4}, {0, 1, 6, 5},
                                               {4, 7, 2, 3}, {1, 2, 7, 6}, {5, 4, 3, 0}};
    // Each row is the same row of s_sides read backwards.
    static const unsigned int s_mirroredSides[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {5, 6, 1, 0},
                                                       {3, 2, 7, 4}, {6, 7, 2, 1}, {0, 3, 4, 5}};
    // Two negative sizes amount to a half turn, so only an odd count mirrors. Sizes 2, -4, 6 give
    // one negative and the mirrored table, with corner 0 at (-1, 2, -3). A size of 0 counts as
    // positive and flattens the box.
    const int l_iNegatives = int(m_width < 0.0f) + int(m_height < 0.0f) + int(m_depth < 0.0f);
    const unsigned int(*l_sides)[4] = l_iNegatives % 2 == 0 ? s_sides : s_mirroredSides;
    for (unsigned int l_uiSide = 0; l_uiSide < 6; ++l_uiSide)
    {
        const unsigned int* l_corners = l_sides[l_uiSide];
        l_pSubmesh->AddQuadFace(l_corners[0], l_corners[1], l_corners[2], l_corners[3], l_uiSide,
                                Point3(0.0f, 0.0f, 0.0f), Point3(1.0f, 1.0f, 1.0f));
    }
    l_pSubmesh->GenerateBuffers();
    Log::LogMessage("CubicMesh - %s - NbVertex : %d", m_name.c_str(), int(l_pSubmesh->GetNbVertex()));
}
} // namespace Velmor3D
