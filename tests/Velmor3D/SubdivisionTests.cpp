#include "MeshEngine.h"

#include <CallRecorder.h>

#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/RenderSystem.h>

#include <cmath>
#include <limits>
#include <vector>

using Velmor::Templates::SharedPtr;
using Velmor3D::ePNTriangles;
using Velmor3D::Submesh;

namespace
{
class SubdivisionTest : public MeshEngine
{
protected:
    // The triangle (1, 0, 0), (0, 1, 0), (0, 0, 1) with the texture coordinates (0, 0), (1, 0), (0, 1).
    static void AddCornerTriangle(Submesh& p_submesh)
    {
        p_submesh.AddVertex(1, 0, 0);
        p_submesh.AddVertex(0, 1, 0);
        p_submesh.AddVertex(0, 0, 1);
        const Submesh::FacePtr l_pFace = p_submesh.AddFace(0, 1, 2, 0);
        l_pFace->SetTexCoordV2(1, 0);
        l_pFace->SetTexCoordV3(0, 1);
    }

    static Submesh::Point3Ptr Centre(const Point3& p_centre = Point3())
    {
        return Submesh::Point3Ptr(new Point3(p_centre));
    }

    // The point a pass makes for the edge (1, 0, 0)-(0, 1, 0) of the corner triangle: (h, h, 0), h about
    // 0.7071.
    static Point3 FirstEdgePoint()
    {
        Submesh l_plain(1);
        AddCornerTriangle(l_plain);
        l_plain.Subdivide(ePNTriangles, Centre());
        return *l_plain.GetVertex(3);
    }
};

struct CentreCase
{
    const char* name;
    bool given;
};

class TriangleAboutTheOrigin : public SubdivisionTest, public ::testing::WithParamInterface<CentreCase>
{
};
} // namespace

// The edge points lie on the unit sphere; the four faces come in order, each with the winding of the
// face they split and the middles of its texture coordinates.
TEST_P(TriangleAboutTheOrigin, SplitsIntoFourOnTheSphere)
{
    Submesh l_submesh(1);
    AddCornerTriangle(l_submesh);
    const Point3 l_parentNormal = FlatNormal(*l_submesh.GetSmoothGroup(0)->faces[0]);
    CallRecorder::Instance().Clear();
    l_submesh.Subdivide(ePNTriangles, GetParam().given ? Centre() : Submesh::Point3Ptr());
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Cleanup").size(), 1u);

    const float h = 0.70710678f;
    const std::vector<Point3> l_vertices = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {h, h, 0}, {0, h, h}, {h, 0, h}};
    ASSERT_EQ(l_submesh.GetNbVertex(), l_vertices.size());
    for (unsigned int l_index = 0; l_index < l_vertices.size(); ++l_index)
    {
        EXPECT_TRUE(Near(*l_submesh.GetVertex(l_index), l_vertices[l_index])) << "vertex " << l_index;
    }

    const Point3 tP(0, 0, 0), tQ(1, 0, 0), tR(0, 1, 0);
    const Point3 tPQ(0.5f, 0, 0), tQR(0.5f, 0.5f, 0), tPR(0, 0.5f, 0);
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ExpectFaces(l_faces, {{{0, 3, 5}, {tP, tPQ, tPR}},
                          {{1, 4, 3}, {tQ, tQR, tPQ}},
                          {{2, 5, 4}, {tR, tPR, tQR}},
                          {{3, 4, 5}, {tPQ, tQR, tPR}}});
    ASSERT_EQ(l_faces.size(), 4u);
    for (size_t l_face = 0; l_face < l_faces.size(); ++l_face)
    {
        EXPECT_GT(FlatNormal(*l_faces[l_face]).DotProduct(l_parentNormal), 0.0f) << "face " << l_face;
        EXPECT_FALSE(l_faces[l_face]->corners[0].smoothNormal.null()) << "face " << l_face;
    }
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 4u * 9u);
    EXPECT_EQ(l_submesh.GetRenderer()->GetLines()->GetFilled(), 4u * 18u);
}

INSTANTIATE_TEST_SUITE_P(Subdivision, TriangleAboutTheOrigin,
                         ::testing::Values(CentreCase{"GivenOrigin", true},
                                           CentreCase{"NoCentreMeansTheOrigin", false}),
                         [](const ::testing::TestParamInfo<CentreCase>& p_info)
                         { return std::string(p_info.param.name); });

// Two ends at the centre give the centre, which the vertex there already stands for; the other two edges
// share one new vertex halfway round.
TEST_F(SubdivisionTest, EndsAtTheCentreGiveTheCentre)
{
    const Point3 l_centre(1, 2, 3);
    Submesh l_submesh(1);
    l_submesh.AddVertex(l_centre);
    l_submesh.AddVertex(l_centre);
    l_submesh.AddVertex(1, 2, 5);
    l_submesh.AddFace(0, 1, 2, 0);
    l_submesh.Subdivide(ePNTriangles, Centre(l_centre));
    ASSERT_EQ(l_submesh.GetNbVertex(), 4u);
    EXPECT_TRUE(Near(*l_submesh.GetVertex(3), {1, 2, 4}));
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 4u);
    EXPECT_EQ(Indices(*l_faces[0]), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(Indices(*l_faces[3]), (std::vector<int>{0, 3, 3}));
}

TEST_F(SubdivisionTest, AnEdgePointOnAVertexReusesIt)
{
    Submesh l_submesh(1);
    AddCornerTriangle(l_submesh);
    const float h = 1.0f / std::sqrt(2.0f);
    l_submesh.AddVertex(h, h, 0);
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 6u);
    EXPECT_EQ(Indices(*l_submesh.GetSmoothGroup(0)->faces[0]), (std::vector<int>{0, 3, 5}));
}

namespace
{
using Point3 = Velmor::Math::Point<float, 3>;

// A vertex placed near the first edge point of the corner triangle, before the pass.
struct NearVertexCase
{
    const char* name;
    Point3 (*place)(const Point3& p_edgePoint);
    bool reused;
};

void PrintTo(const NearVertexCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

float Steps(float p_value, int p_steps)
{
    for (; p_steps > 0; --p_steps)
    {
        p_value = std::nextafter(p_value, 2.0f);
    }
    for (; p_steps < 0; ++p_steps)
    {
        p_value = std::nextafter(p_value, -2.0f);
    }
    return p_value;
}

const float g_tolerance = std::numeric_limits<float>::epsilon();

class EdgePointNearAVertex : public SubdivisionTest, public ::testing::WithParamInterface<NearVertexCase>
{
};
} // namespace

// Near 0.7071 a float step is half the tolerance; at 0 the steps are far smaller than it, and a vertex
// just below 0 sits in another cell of the look-up than the point.
TEST_P(EdgePointNearAVertex, IsReusedWithinTheToleranceOfEveryCoordinate)
{
    const Point3 l_edgePoint = FirstEdgePoint();
    ASSERT_EQ(l_edgePoint[2], 0.0f);
    Submesh l_submesh(1);
    AddCornerTriangle(l_submesh);
    l_submesh.AddVertex(GetParam().place(l_edgePoint));
    l_submesh.Subdivide(ePNTriangles, Centre());
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 4u);
    if (GetParam().reused)
    {
        EXPECT_EQ(l_submesh.GetNbVertex(), 6u);
        EXPECT_EQ(Indices(*l_faces[0]), (std::vector<int>{0, 3, 5}));
        EXPECT_EQ(Indices(*l_faces[1]), (std::vector<int>{1, 4, 3}));
    }
    else
    {
        EXPECT_EQ(l_submesh.GetNbVertex(), 7u);
        EXPECT_EQ(Indices(*l_faces[0]), (std::vector<int>{0, 4, 6}));
        EXPECT_TRUE(Near(*l_submesh.GetVertex(4), l_edgePoint));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Subdivision, EdgePointNearAVertex,
    ::testing::Values(
        NearVertexCase{"OneFloatStepAbove",
                       [](const Point3& p) { return Point3(Steps(p[0], 1), Steps(p[1], 1), Steps(p[2], 1)); },
                       true},
        NearVertexCase{
            "OneFloatStepBelow",
            [](const Point3& p) { return Point3(Steps(p[0], -1), Steps(p[1], -1), Steps(p[2], -1)); }, true},
        NearVertexCase{"TwoFloatStepsAreTheTolerance",
                       [](const Point3& p) { return Point3(Steps(p[0], 2), p[1], p[2]); }, false},
        NearVertexCase{"JustUnderTheToleranceBelowZero",
                       [](const Point3& p) { return Point3(p[0], p[1], Steps(-g_tolerance, 1)); }, true},
        NearVertexCase{"TheToleranceBelowZero",
                       [](const Point3& p) { return Point3(p[0], p[1], -g_tolerance); }, false}),
    [](const ::testing::TestParamInfo<NearVertexCase>& p_info) { return std::string(p_info.param.name); });

// Two vertices within the tolerance of the edge point, on either side of 0: the one met first in the
// vertex list is reused, wherever the look-up meets it.
TEST_F(SubdivisionTest, TheFirstOfTwoNearVerticesIsReused)
{
    const Point3 l_edgePoint = FirstEdgePoint();
    const float l_tiny = std::numeric_limits<float>::denorm_min();

    Submesh l_submesh(1);
    AddCornerTriangle(l_submesh);
    l_submesh.AddVertex(l_edgePoint[0], l_edgePoint[1], l_tiny);
    l_submesh.AddVertex(l_edgePoint[0], l_edgePoint[1], -l_tiny);
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 7u);
    EXPECT_EQ(Indices(*l_submesh.GetSmoothGroup(0)->faces[0]), (std::vector<int>{0, 3, 6}));
}

TEST_F(SubdivisionTest, ASubmeshWithoutFacesIsLeftUnchanged)
{
    Submesh l_submesh(2);
    l_submesh.AddVertex(1, 0, 0);
    l_submesh.AddVertex(0, 1, 0);
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 2u);
    EXPECT_EQ(l_submesh.GetNbSmoothGroups(), 2u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 0u);
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 0u);
}

// Each group is split on its own and keeps its faces; shared edges across groups share their vertex.
TEST_F(SubdivisionTest, GroupsKeepTheirFacesAndShareEdgeVertices)
{
    Submesh l_submesh(2);
    l_submesh.AddVertex(1, 0, 0);
    l_submesh.AddVertex(0, 1, 0);
    l_submesh.AddVertex(0, 0, 1);
    l_submesh.AddVertex(0, 0, -1);
    l_submesh.AddFace(0, 1, 2, 0);
    l_submesh.AddFace(1, 0, 3, 1);
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetSmoothGroup(0)->faces.size(), 4u);
    EXPECT_EQ(l_submesh.GetSmoothGroup(1)->faces.size(), 4u);
    EXPECT_EQ(l_submesh.GetNbVertex(), 4u + 5u);
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetNbFaces(), 32u);
    for (const auto& l_pVertex : l_submesh.GetVertices())
    {
        EXPECT_NEAR(l_pVertex->GetLength(), 1.0f, 1e-5f);
    }
}

// Coordinates far past the cells of ordinary sizes each have a cell of their own, where only the same
// value is equal.
TEST_F(SubdivisionTest, FarCoordinatesStillShareTheirEdgeVertices)
{
    const float l_far = 1e15f;
    Submesh l_submesh(1);
    l_submesh.AddVertex(l_far, 0, 0);
    l_submesh.AddVertex(0, l_far, 0);
    l_submesh.AddVertex(0, 0, l_far);
    l_submesh.AddVertex(0, 0, -l_far);
    l_submesh.AddFace(0, 1, 2, 0);
    l_submesh.AddFace(1, 0, 3, 0);
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 4u + 5u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 8u);
}

// The edge (0, 1) of group 0 is the edge (1, 0) of group 1: its vertex is made once, by group 0, and the
// new vertices come in the order the edges are met.
TEST_F(SubdivisionTest, AnEdgeSharedAcrossGroupsKeepsTheVertexItFirstGot)
{
    Submesh l_submesh(2);
    l_submesh.AddVertex(1, 0, 0);
    l_submesh.AddVertex(0, 1, 0);
    l_submesh.AddVertex(0, 0, 1);
    l_submesh.AddVertex(0, 0, -1);
    l_submesh.AddFace(0, 1, 2, 0);
    l_submesh.AddFace(1, 0, 3, 1);
    l_submesh.Subdivide(ePNTriangles, Centre());
    ASSERT_EQ(l_submesh.GetNbVertex(), 9u);
    const float h = 0.70710678f;
    const std::vector<Point3> l_new = {{h, h, 0}, {0, h, h}, {h, 0, h}, {h, 0, -h}, {0, h, -h}};
    for (unsigned int l_index = 0; l_index < l_new.size(); ++l_index)
    {
        EXPECT_TRUE(Near(*l_submesh.GetVertex(4 + l_index), l_new[l_index])) << "vertex " << 4 + l_index;
    }
    const std::vector<std::vector<std::vector<int>>> l_groups = {
        {{0, 4, 6}, {1, 5, 4}, {2, 6, 5}, {4, 5, 6}}, {{1, 4, 8}, {0, 7, 4}, {3, 8, 7}, {4, 7, 8}}};
    for (unsigned int l_group = 0; l_group < l_groups.size(); ++l_group)
    {
        const auto& l_faces = l_submesh.GetSmoothGroup(l_group)->faces;
        ASSERT_EQ(l_faces.size(), l_groups[l_group].size());
        for (size_t l_face = 0; l_face < l_faces.size(); ++l_face)
        {
            EXPECT_EQ(Indices(*l_faces[l_face]), l_groups[l_group][l_face])
                << "group " << l_group << " face " << l_face;
        }
    }
}

// Triangles that share nothing give three vertices each, more than a closed mesh of as many faces would.
TEST_F(SubdivisionTest, SeparateTrianglesGetEdgeVerticesOfTheirOwn)
{
    const unsigned int l_count = 50;
    Submesh l_submesh(1);
    for (unsigned int l_triangle = 0; l_triangle < l_count; ++l_triangle)
    {
        const float l_x = 2.0f * float(l_triangle);
        l_submesh.AddVertex(l_x + 1, 0, 0);
        l_submesh.AddVertex(l_x, 1, 0);
        l_submesh.AddVertex(l_x, 0, 1);
        l_submesh.AddFace(3 * l_triangle, 3 * l_triangle + 1, 3 * l_triangle + 2, 0);
    }
    l_submesh.Subdivide(ePNTriangles, Centre());
    ASSERT_EQ(l_submesh.GetNbVertex(), 6 * l_count);
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 4 * l_count);
    for (int l_triangle = 0; l_triangle < int(l_count); ++l_triangle)
    {
        const int l_first = 3 * int(l_count) + 3 * l_triangle;
        EXPECT_EQ(Indices(*l_faces[4 * size_t(l_triangle) + 3]),
                  (std::vector<int>{l_first, l_first + 1, l_first + 2}))
            << "triangle " << l_triangle;
    }
}

// The capacities follow the faces the pass could add: a face over a vertex of another submesh gives only
// its children over vertices of this one.
TEST_F(SubdivisionTest, TheBuffersGrowForEveryFaceThePassAdds)
{
    Submesh l_other(1);
    l_other.AddVertex(0, 1, 0);
    Submesh l_submesh(1);
    AddCornerTriangle(l_submesh);
    l_submesh.GetSmoothGroup(0)->faces.push_back(Submesh::FacePtr(
        new Velmor3D::Face(l_submesh.GetVertex(0), l_other.GetVertex(0), l_submesh.GetVertex(2))));
    l_submesh.Subdivide(ePNTriangles, Centre());
    EXPECT_EQ(l_submesh.GetNbFaces(), 4u + 3u);
    // The corner triangle's own growth, then the pass's.
    const unsigned int l_faces = 1 + 7;
    const auto l_pRenderer = l_submesh.GetRenderer();
    EXPECT_EQ(l_pRenderer->GetTriangles()->GetSize(), 9 * l_faces);
    EXPECT_EQ(l_pRenderer->GetTrianglesTexCoords()->GetSize(), 6 * l_faces);
    EXPECT_EQ(l_pRenderer->GetLines()->GetSize(), 18 * l_faces);
    EXPECT_EQ(l_pRenderer->GetLinesTexCoords()->GetSize(), 12 * l_faces);
    EXPECT_EQ(l_pRenderer->GetTrianglesTangents()->GetSize(),
              Velmor3D::RenderSystem::UseShaders() ? 9 * l_faces : 0u);
    EXPECT_EQ(l_pRenderer->GetTriangles()->GetFilled(), 9u * 7u);
}

TEST_F(SubdivisionTest, MeshSubdividesAboutItsSphereCentre)
{
    const MeshPtr l_pMesh = Create(Velmor3D::Mesh::eCube, {}, {2, 2, 2});
    ASSERT_TRUE(l_pMesh->Subdivide(0, ePNTriangles));
    EXPECT_EQ(l_pMesh->GetNbFaces(), 48u);
    // The cube's 8 corners, its 18 edges (diagonals included) and nothing more.
    EXPECT_EQ(l_pMesh->GetNbVertex(), 8u + 18u);
}
