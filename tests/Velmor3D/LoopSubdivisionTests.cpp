#include "MeshEngine.h"

#include <CallRecorder.h>

#include <Velmor3D/mesh/LoopSubdiviser.h>
#include <Velmor3D/mesh/LoopWorkingSet.h>
#include <Velmor3D/mesh/Submesh.h>
#include <VelmorUtils/SharedPool.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Velmor::Math::Vertex;
using Velmor3D::eLoop;
using Velmor3D::Face;
using Velmor3D::LoopSubdiviser;
using Velmor3D::LoopWorkingSet;
using Velmor3D::Submesh;

namespace
{
using Point3 = Velmor::Math::Point<float, 3>;
using LoopTest = MeshEngine;

// The corners a, b, c, d of a regular tetrahedron about the origin, at (±1, ±1, ±1), and its faces
// (a, b, c), (a, c, d), (a, d, b), (b, d, c): every edge between two faces.
void AddTetrahedron(Submesh& p_submesh, unsigned int p_uiSecondHalfGroup = 0)
{
    const unsigned int l_first = p_submesh.GetNbVertex();
    p_submesh.AddVertex(1, 1, 1);
    p_submesh.AddVertex(1, -1, -1);
    p_submesh.AddVertex(-1, 1, -1);
    p_submesh.AddVertex(-1, -1, 1);
    const unsigned int l_faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}};
    for (unsigned int l_face = 0; l_face < 4; ++l_face)
    {
        p_submesh.AddFace(l_first + l_faces[l_face][0], l_first + l_faces[l_face][1],
                          l_first + l_faces[l_face][2], l_face < 2 ? 0 : p_uiSecondHalfGroup);
    }
}

// P (0, 0, 0), Q (1, 0, 0), R (0, 1, 0) with the texture coordinates (0, 0), (1, 0), (0, 1).
void AddTriangle(Submesh& p_submesh)
{
    p_submesh.AddVertex(0, 0, 0);
    p_submesh.AddVertex(1, 0, 0);
    p_submesh.AddVertex(0, 1, 0);
    const Submesh::FacePtr l_pFace = p_submesh.AddFace(0, 1, 2, 0);
    l_pFace->SetTexCoordV2(1, 0);
    l_pFace->SetTexCoordV3(0, 1);
}

Submesh::Point3Ptr Centre(const Point3& p_centre = Point3())
{
    return Submesh::Point3Ptr(new Point3(p_centre));
}

std::vector<Submesh::FacePtr> FacesOf(const Submesh& p_submesh)
{
    std::vector<Submesh::FacePtr> l_faces;
    for (const Submesh::SmoothGroupPtr& l_pGroup : p_submesh.GetSmoothGroups())
    {
        l_faces.insert(l_faces.end(), l_pGroup->faces.begin(), l_pGroup->faces.end());
    }
    return l_faces;
}

// How many faces have each edge, by its ends' indices, the lower first.
std::map<std::pair<int, int>, int> EdgeUses(const Submesh& p_submesh)
{
    std::map<std::pair<int, int>, int> l_uses;
    for (const Submesh::FacePtr& l_pFace : FacesOf(p_submesh))
    {
        const std::vector<int> l_indices = Indices(*l_pFace);
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            const int l_a = l_indices[l_corner];
            const int l_b = l_indices[(l_corner + 1) % 3];
            ++l_uses[{std::min(l_a, l_b), std::max(l_a, l_b)}];
        }
    }
    return l_uses;
}

bool IsClosed(const Submesh& p_submesh)
{
    for (const auto& l_edge : EdgeUses(p_submesh))
    {
        if (l_edge.second != 2)
        {
            return false;
        }
    }
    return true;
}

// Every coordinate of every vertex and every smooth normal is a number.
::testing::AssertionResult AllFinite(const Submesh& p_submesh)
{
    const auto l_finite = [](const Point3& p_point)
    { return std::isfinite(p_point[0]) && std::isfinite(p_point[1]) && std::isfinite(p_point[2]); };
    for (const Submesh::VertexPtr& l_pVertex : p_submesh.GetVertices())
    {
        if (!l_finite(*l_pVertex))
        {
            return ::testing::AssertionFailure() << "vertex " << l_pVertex->index;
        }
    }
    for (const Submesh::FacePtr& l_pFace : FacesOf(p_submesh))
    {
        for (const Face::Corner& l_corner : l_pFace->corners)
        {
            if (!l_corner.smoothNormal.null() && !l_finite(*l_corner.smoothNormal))
            {
                return ::testing::AssertionFailure()
                       << "a smooth normal at vertex " << l_corner.vertex->index;
            }
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(LoopTest, TetrahedronGetsAVertexPerEdgeAndFourFacesPerFaceAndStaysClosed)
{
    Submesh l_submesh(1);
    AddTetrahedron(l_submesh);
    CallRecorder::Instance().Clear();
    l_submesh.Subdivide(eLoop, Centre());
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Cleanup").size(), 1u);
    EXPECT_EQ(l_submesh.GetNbVertex(), 10u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 16u);
    EXPECT_EQ(EdgeUses(l_submesh).size(), 24u);
    EXPECT_TRUE(IsClosed(l_submesh));
    // The buffers and normals are rebuilt from the new faces.
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 16u * 9u);
    EXPECT_EQ(l_submesh.GetRenderer()->GetLines()->GetFilled(), 16u * 18u);
    for (const Submesh::FacePtr& l_pFace : FacesOf(l_submesh))
    {
        EXPECT_FALSE(l_pFace->corners[0].smoothNormal.null());
    }
}

// The working set files every edge once, in the order the faces meet it, and counts the edges at every
// corner. The divide step puts each middle exactly halfway along its edge, once for the two faces of
// the edge, and the four faces of a face in its place.
TEST_F(LoopTest, DivideStepSharesOneMiddleHalfwayAlongEachEdge)
{
    Submesh l_submesh(1);
    AddTetrahedron(l_submesh);
    const std::vector<Point3> l_corners = {*l_submesh.GetVertex(0), *l_submesh.GetVertex(1),
                                           *l_submesh.GetVertex(2), *l_submesh.GetVertex(3)};
    LoopWorkingSet l_set(&l_submesh);
    EXPECT_EQ(l_submesh.GetNbFaces(), 0u) << "the faces wait in the working set";
    // ab, bc, ca, then cd, da, then db.
    const std::vector<std::pair<int, int>> l_edges = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}, {3, 1}};
    ASSERT_EQ(l_set.GetEdges().size(), l_edges.size());
    for (size_t l_edge = 0; l_edge < l_edges.size(); ++l_edge)
    {
        EXPECT_EQ(l_set.GetEdges()[l_edge].GetVertex1()->index, l_edges[l_edge].first) << "edge " << l_edge;
        EXPECT_EQ(l_set.GetEdges()[l_edge].GetVertex2()->index, l_edges[l_edge].second) << "edge " << l_edge;
        EXPECT_EQ(l_set.GetEdges()[l_edge].GetUsers(), 2) << "edge " << l_edge;
    }
    ASSERT_EQ(l_set.GetFaceEdges().size(), 4u);
    EXPECT_EQ(l_set.GetFaceEdges()[3].edges, (std::array<uint32_t, 3>{5, 3, 1}));
    for (unsigned int l_corner = 0; l_corner < 4; ++l_corner)
    {
        EXPECT_EQ(l_set.GetValence(l_corner), 3) << "corner " << l_corner;
    }

    l_set.Divide();
    ASSERT_EQ(l_submesh.GetNbVertex(), 10u);
    for (size_t l_edge = 0; l_edge < l_edges.size(); ++l_edge)
    {
        const unsigned int l_middle = 4 + unsigned(l_edge);
        const Point3 l_halfway =
            (l_corners[size_t(l_edges[l_edge].first)] + l_corners[size_t(l_edges[l_edge].second)]) * 0.5f;
        const Point3& l_position = *l_submesh.GetVertex(l_middle);
        EXPECT_EQ(l_position[0], l_halfway[0]) << "middle " << l_middle;
        EXPECT_EQ(l_position[1], l_halfway[1]) << "middle " << l_middle;
        EXPECT_EQ(l_position[2], l_halfway[2]) << "middle " << l_middle;
        EXPECT_EQ(l_set.GetEdges()[l_edge].GetMiddle(), l_submesh.GetVertex(l_middle));
        EXPECT_EQ(l_set.GetValence(l_middle), 6) << "middle " << l_middle;
    }
    for (unsigned int l_corner = 0; l_corner < 4; ++l_corner)
    {
        EXPECT_EQ(l_set.GetValence(l_corner), 3) << "corner " << l_corner;
    }
    // (a, b, c) and (a, c, d) share the edge ca, whose middle is vertex 6.
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 16u);
    const std::vector<std::vector<int>> l_firstEight = {{0, 4, 6}, {4, 1, 5}, {5, 2, 6}, {4, 5, 6},
                                                        {0, 6, 8}, {6, 2, 7}, {7, 3, 8}, {6, 7, 8}};
    for (size_t l_face = 0; l_face < l_firstEight.size(); ++l_face)
    {
        EXPECT_EQ(Indices(*l_faces[l_face]), l_firstEight[l_face]) << "face " << l_face;
    }
    EXPECT_EQ(l_faces[0]->corners[2].vertex, l_faces[4]->corners[1].vertex);
}

namespace
{
struct CentreCase
{
    const char* name;
    Velmor::Math::Point<float, 3> centre;
};

void PrintTo(const CentreCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class TetrahedronSmoothing : public LoopTest, public ::testing::WithParamInterface<CentreCase>
{
};
} // namespace

// Every corner has valence 3 (weight -1/3) and the three middles of its edges for neighbours; every middle
// has valence 6 (weight 2): the ends of its edge and four middles. By hand, a = (1, 1, 1) takes
// (-a/3 + (1, 0, 0) + (0, 1, 0) + (0, 0, 1)) / (8/3) = a / 4, and the middle (1, 0, 0) of ab takes
// (2 (1, 0, 0) + a + b + (0, 0, -1) + (0, 1, 0) + (0, 0, 1) + (0, -1, 0)) / 8 = (0.5, 0, 0). The centre
// cancels out.
TEST_P(TetrahedronSmoothing, MovesCornersAndMiddlesByTheirValences)
{
    Submesh l_submesh(1);
    AddTetrahedron(l_submesh);
    l_submesh.Subdivide(eLoop, Centre(GetParam().centre));
    const std::vector<Point3> l_expected = {
        {0.25f, 0.25f, 0.25f}, {0.25f, -0.25f, -0.25f}, {-0.25f, 0.25f, -0.25f}, {-0.25f, -0.25f, 0.25f},
        {0.5f, 0.0f, 0.0f},    {0.0f, 0.0f, -0.5f},     {0.0f, 0.5f, 0.0f},      {-0.5f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.5f},    {0.0f, -0.5f, 0.0f}};
    ASSERT_EQ(l_submesh.GetNbVertex(), l_expected.size());
    for (unsigned int l_index = 0; l_index < l_expected.size(); ++l_index)
    {
        EXPECT_TRUE(Near(*l_submesh.GetVertex(l_index), l_expected[l_index])) << "vertex " << l_index;
    }
}

INSTANTIATE_TEST_SUITE_P(Loop, TetrahedronSmoothing,
                         ::testing::Values(CentreCase{"AboutTheOrigin", {0.0f, 0.0f, 0.0f}},
                                           CentreCase{"AboutAnotherCentre", {5.0f, -3.0f, 2.0f}}),
                         [](const ::testing::TestParamInfo<CentreCase>& p_info)
                         { return std::string(p_info.param.name); });

TEST_F(LoopTest, NewFacesTakeTheMiddlesOfTheTextureCoordinates)
{
    Submesh l_submesh(1);
    AddTriangle(l_submesh);
    l_submesh.Subdivide(eLoop, Centre());
    const Point3 tP(0, 0, 0), tQ(1, 0, 0), tR(0, 1, 0);
    const Point3 tPQ(0.5f, 0, 0), tQR(0.5f, 0.5f, 0), tRP(0, 0.5f, 0);
    ExpectFaces(l_submesh.GetSmoothGroup(0)->faces, {{{0, 3, 5}, {tP, tPQ, tRP}},
                                                     {{3, 1, 4}, {tPQ, tQ, tQR}},
                                                     {{4, 2, 5}, {tQR, tR, tRP}},
                                                     {{3, 4, 5}, {tPQ, tQR, tRP}}});
}

// On a boundary the rule stays as it is: a corner of valence 2 (weight -14/39) and a middle of valence 4
// (weight 0.129032) move by it. P takes (the middles (0.5, 0, 0) and (0, 0.5, 0)) × 39/64.
TEST_F(LoopTest, BoundaryVerticesMoveByTheSameRule)
{
    Submesh l_submesh(1);
    AddTriangle(l_submesh);
    l_submesh.Subdivide(eLoop, Centre());
    const float w4 = 0.129032f;
    const std::vector<Point3> l_expected = {
        {0.3046875f, 0.3046875f, 0.0f},
        {0.390625f, 0.3046875f, 0.0f},
        {0.3046875f, 0.390625f, 0.0f},
        {(w4 * 0.5f + 1.5f) / (w4 + 4.0f), 1.0f / (w4 + 4.0f), 0.0f},
        {(w4 * 0.5f + 1.5f) / (w4 + 4.0f), (w4 * 0.5f + 1.5f) / (w4 + 4.0f), 0.0f},
        {1.0f / (w4 + 4.0f), (w4 * 0.5f + 1.5f) / (w4 + 4.0f), 0.0f}};
    ASSERT_EQ(l_submesh.GetNbVertex(), l_expected.size());
    for (unsigned int l_index = 0; l_index < l_expected.size(); ++l_index)
    {
        EXPECT_TRUE(Near(*l_submesh.GetVertex(l_index), l_expected[l_index])) << "vertex " << l_index;
    }
}

TEST_F(LoopTest, ASubmeshWithoutFacesIsLeftUnchanged)
{
    Submesh l_submesh(2);
    l_submesh.AddVertex(1, 2, 3);
    l_submesh.AddVertex(4, 5, 6);
    l_submesh.Subdivide(eLoop, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 2u);
    EXPECT_EQ(l_submesh.GetNbSmoothGroups(), 2u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 0u);
    EXPECT_TRUE(Near(*l_submesh.GetVertex(0), {1, 2, 3}));
    EXPECT_TRUE(Near(*l_submesh.GetVertex(1), {4, 5, 6}));
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 0u);
}

// The second pass sees the 10 vertices, 24 edges and 16 faces of the first.
TEST_F(LoopTest, TwoPassesInARowStayClosed)
{
    Submesh l_submesh(1);
    AddTetrahedron(l_submesh);
    l_submesh.Subdivide(eLoop, Centre());
    l_submesh.Subdivide(eLoop, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 10u + 24u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 64u);
    EXPECT_TRUE(IsClosed(l_submesh));
    EXPECT_TRUE(AllFinite(l_submesh));
    for (const Submesh::VertexPtr& l_pVertex : l_submesh.GetVertices())
    {
        EXPECT_LT(l_pVertex->GetLength(), 1.0f) << "vertex " << l_pVertex->index;
    }
}

// Each group gets the four faces of each of its own, in their order; an edge between the groups has one
// middle.
TEST_F(LoopTest, EachGroupKeepsTheFacesOfItsFaces)
{
    Submesh l_submesh(2);
    AddTetrahedron(l_submesh, 1);
    l_submesh.Subdivide(eLoop, Centre());
    ASSERT_EQ(l_submesh.GetSmoothGroup(0)->faces.size(), 8u);
    ASSERT_EQ(l_submesh.GetSmoothGroup(1)->faces.size(), 8u);
    EXPECT_EQ(Indices(*l_submesh.GetSmoothGroup(0)->faces[4]), (std::vector<int>{0, 6, 8}));
    // (a, d, b) leads group 1: its edges ad and ba are da and ab, met before in group 0.
    EXPECT_EQ(Indices(*l_submesh.GetSmoothGroup(1)->faces[0]), (std::vector<int>{0, 8, 4}));
    EXPECT_EQ(l_submesh.GetNbVertex(), 10u);
    EXPECT_TRUE(IsClosed(l_submesh));
}

TEST_F(LoopTest, MeshSubdividesInLoopModeAboutItsSphereCentre)
{
    const MeshPtr l_pMesh = Create(Velmor3D::Mesh::eCube, {}, {2, 2, 2});
    ASSERT_TRUE(l_pMesh->Subdivide(0, eLoop));
    const Submesh& l_submesh = *l_pMesh->GetSubmesh(0);
    EXPECT_EQ(l_submesh.GetNbFaces(), 48u);
    EXPECT_EQ(l_submesh.GetNbVertex(), 8u + 18u);
    EXPECT_TRUE(IsClosed(l_submesh));
    // Smoothing rounds the cube off inside its box: the corners move in, the middles of the diagonals stay
    // on their sides.
    for (const Submesh::VertexPtr& l_pVertex : l_submesh.GetVertices())
    {
        for (size_t l_axis = 0; l_axis < 3; ++l_axis)
        {
            const float l_limit = l_pVertex->index < 8 ? 0.9f : 1.0f + 1e-6f;
            EXPECT_LT(std::fabs((*l_pVertex)[l_axis]), l_limit) << "vertex " << l_pVertex->index;
        }
    }
}

TEST_F(LoopTest, ASubdiviserServesOnePass)
{
    Submesh l_submesh(1);
    AddTetrahedron(l_submesh);
    LoopSubdiviser l_subdiviser(&l_submesh);
    l_subdiviser.Subdivide(Centre());
    const Point3 l_corner = *l_submesh.GetVertex(0);
    l_subdiviser.Subdivide(Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), 10u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 16u);
    EXPECT_TRUE(Near(*l_submesh.GetVertex(0), l_corner, 0.0f));
}

namespace
{
// A closed grid on a torus of 6 × 8 quads, each vertex shaken by its own amount; its vertex objects are
// made one after the other in one slab, in the order of their indices or in the opposite order, so that
// they lie in memory one way or the other.
void AddShakenTorus(Submesh& p_submesh, bool p_bMadeBackwards)
{
    const unsigned int ni = 6, ne = 8;
    std::vector<Submesh::VertexPtr> l_vertices(ni * ne);
    Velmor::Templates::SharedPool<Vertex> l_pool;
    l_pool.Reserve(l_vertices.size());
    for (unsigned int l_step = 0; l_step < l_vertices.size(); ++l_step)
    {
        const unsigned int l_index = p_bMadeBackwards ? unsigned(l_vertices.size()) - 1 - l_step : l_step;
        const float a = 6.2831853f * float(l_index % ni) / float(ni);
        const float b = 6.2831853f * float(l_index / ni) / float(ne);
        const float l_shake = 0.01f * std::sin(7.3f * float(l_index));
        const float l_radius = 2.0f + 0.5f * std::cos(a) + l_shake;
        l_vertices[l_index] = l_pool.Make(l_radius * std::cos(b), 0.5f * std::sin(a) - l_shake,
                                          l_radius * std::sin(b) + 0.3f * l_shake);
    }
    for (const Submesh::VertexPtr& l_pVertex : l_vertices)
    {
        p_submesh.AddVertex(l_pVertex);
    }
    const auto l_at = [ni, ne](unsigned int i, unsigned int e) { return (e % ne) * ni + i % ni; };
    for (unsigned int e = 0; e < ne; ++e)
    {
        for (unsigned int i = 0; i < ni; ++i)
        {
            p_submesh.AddQuadFace(l_at(i, e), l_at(i, e + 1), l_at(i + 1, e + 1), l_at(i + 1, e), 0, Point3(),
                                  Point3(1, 1, 0));
        }
    }
}
} // namespace

// Where the vertex objects lie changes nothing: the same vertices in the same order, to the last bit,
// and the same faces.
TEST_F(LoopTest, ResultDoesNotDependOnWhereTheVerticesLie)
{
    Submesh l_forwards(1);
    Submesh l_backwards(1);
    AddShakenTorus(l_forwards, false);
    AddShakenTorus(l_backwards, true);
    ASSERT_LT(l_forwards.GetVertex(0).get(), l_forwards.GetVertex(1).get());
    ASSERT_GT(l_backwards.GetVertex(0).get(), l_backwards.GetVertex(1).get());
    for (int l_pass = 0; l_pass < 2; ++l_pass)
    {
        l_forwards.Subdivide(eLoop, Centre(Point3(0.1f, 0.2f, 0.3f)));
        l_backwards.Subdivide(eLoop, Centre(Point3(0.1f, 0.2f, 0.3f)));
    }
    ASSERT_EQ(l_forwards.GetNbVertex(), l_backwards.GetNbVertex());
    for (unsigned int l_index = 0; l_index < l_forwards.GetNbVertex(); ++l_index)
    {
        EXPECT_TRUE(Near(*l_forwards.GetVertex(l_index), *l_backwards.GetVertex(l_index), 0.0f))
            << "vertex " << l_index;
    }
    const std::vector<Submesh::FacePtr> l_forwardFaces = FacesOf(l_forwards);
    const std::vector<Submesh::FacePtr> l_backwardFaces = FacesOf(l_backwards);
    ASSERT_EQ(l_forwardFaces.size(), l_backwardFaces.size());
    for (size_t l_face = 0; l_face < l_forwardFaces.size(); ++l_face)
    {
        EXPECT_EQ(Indices(*l_forwardFaces[l_face]), Indices(*l_backwardFaces[l_face])) << "face " << l_face;
    }
}

namespace
{
struct WeightCase
{
    const char* name;
    int32_t valence;
    float weight;
};

void PrintTo(const WeightCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class LoopWeight : public ::testing::TestWithParam<WeightCase>
{
};
} // namespace

// n (1 - alpha) / alpha with alpha = 5/4 - (3 + 2 cos(2 pi / n))^2 / 32, from the table up to 20.
TEST_P(LoopWeight, FollowsTheValence)
{
    EXPECT_NEAR(LoopWorkingSet::Weight(GetParam().valence), GetParam().weight, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, LoopWeight,
    ::testing::Values(WeightCase{"One", 1, 1.13333f}, WeightCase{"Two", 2, -0.358974f},
                      WeightCase{"Three", 3, -1.0f / 3.0f}, WeightCase{"Four", 4, 0.129032f},
                      WeightCase{"Six", 6, 2.0f}, WeightCase{"Twenty", 20, 20.0769f},
                      WeightCase{"TwentyOne", 21, 21.3157f}, WeightCase{"AHundred", 100, 112.7737f}),
    [](const ::testing::TestParamInfo<WeightCase>& p_info) { return std::string(p_info.param.name); });

namespace
{
struct OpenCase
{
    const char* name;
    std::function<void(Submesh&, Submesh&)> build;
    unsigned int vertices;
    unsigned int faces;
};

void PrintTo(const OpenCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class LoopOnAnOpenMesh : public LoopTest, public ::testing::WithParamInterface<OpenCase>
{
};

// The corner (0, 0, 0), (1, 0, 0) and apexes above, below and in front of that edge.
void AddThreeFacesOnOneEdge(Submesh& p_submesh)
{
    p_submesh.AddVertex(0, 0, 0);
    p_submesh.AddVertex(1, 0, 0);
    p_submesh.AddVertex(0.5f, 1, 0);
    p_submesh.AddVertex(0.5f, -1, 0);
    p_submesh.AddVertex(0.5f, 0, 1);
    p_submesh.AddFace(0, 1, 2, 0);
    p_submesh.AddFace(1, 0, 3, 0);
    p_submesh.AddFace(0, 1, 4, 0);
}
} // namespace

// Faces that are not all in closed manifold position: no crash, no endless loop, no NaN. The faces the
// divide step can build are built; a face with a corner twice, or over a vertex of another submesh, goes
// back to its group as it was.
TEST_P(LoopOnAnOpenMesh, BuildsWhatItCanWithoutANumberLost)
{
    Submesh l_other(1);
    Submesh l_submesh(1);
    GetParam().build(l_submesh, l_other);
    l_submesh.Subdivide(eLoop, Centre());
    EXPECT_EQ(l_submesh.GetNbVertex(), GetParam().vertices);
    EXPECT_EQ(l_submesh.GetNbFaces(), GetParam().faces);
    EXPECT_TRUE(AllFinite(l_submesh));
}

INSTANTIATE_TEST_SUITE_P(
    Loop, LoopOnAnOpenMesh,
    ::testing::Values(
        OpenCase{"BoundaryEdges", [](Submesh& p_submesh, Submesh&) { AddTriangle(p_submesh); }, 6, 4},
        OpenCase{"AnEdgeOfThreeFaces",
                 [](Submesh& p_submesh, Submesh&) { AddThreeFacesOnOneEdge(p_submesh); }, 5 + 7, 12},
        OpenCase{"ACornerTwice",
                 [](Submesh& p_submesh, Submesh&)
                 {
                     AddTetrahedron(p_submesh);
                     p_submesh.AddFace(0, 0, 1, 0);
                 },
                 10, 16 + 1},
        OpenCase{"AnIsolatedVertex",
                 [](Submesh& p_submesh, Submesh&)
                 {
                     AddTetrahedron(p_submesh);
                     p_submesh.AddVertex(9, 9, 9);
                 },
                 11, 16},
        OpenCase{"ACornerOfAnotherSubmesh",
                 [](Submesh& p_submesh, Submesh& p_other)
                 {
                     AddTetrahedron(p_submesh);
                     p_other.AddVertex(0, 0, 5);
                     p_submesh.GetSmoothGroup(0)->faces.push_back(Submesh::FacePtr(
                         new Face(p_submesh.GetVertex(0), p_submesh.GetVertex(1), p_other.GetVertex(0))));
                 },
                 10, 16 + 1}),
    [](const ::testing::TestParamInfo<OpenCase>& p_info) { return std::string(p_info.param.name); });

// The three faces on the edge (0, 1) share its middle; that middle has the ends and the two other
// middles of each face for neighbours: valence 8.
TEST_F(LoopTest, AnEdgeOfThreeFacesHasOneMiddleOfValenceEight)
{
    Submesh l_submesh(1);
    AddThreeFacesOnOneEdge(l_submesh);
    LoopWorkingSet l_set(&l_submesh);
    ASSERT_EQ(l_set.GetEdges().size(), 7u);
    EXPECT_EQ(l_set.GetEdges()[0].GetUsers(), 3);
    l_set.Divide();
    EXPECT_EQ(l_set.GetValence(5), 8);
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 12u);
    for (size_t l_face : {size_t(0), size_t(4), size_t(8)})
    {
        EXPECT_EQ(l_faces[l_face]->corners[1].vertex->index, 5) << "face " << l_face;
    }
    EXPECT_TRUE(Near(*l_submesh.GetVertex(5), {0.5f, 0, 0}, 0.0f));
}

// The face (a, a, b) keeps its place among the faces of the group, after the faces of those before it,
// and plays no part in the valences; the vertex outside every face stays where it was.
TEST_F(LoopTest, FacesThatCannotBeDividedStayAsTheyWere)
{
    Submesh l_submesh(1);
    l_submesh.AddVertex(9, 9, 9);
    AddTetrahedron(l_submesh);
    const Submesh::FacePtr l_pFlat = l_submesh.AddFace(1, 1, 2, 0);
    std::swap(l_submesh.GetSmoothGroup(0)->faces[1], l_submesh.GetSmoothGroup(0)->faces[4]);
    LoopWorkingSet l_set(&l_submesh);
    EXPECT_EQ(l_set.GetValence(1), 3);
    EXPECT_EQ(l_set.GetValence(0), 0);
    l_set.Divide();
    l_set.Smooth(Point3());
    const auto& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 4u * 4u + 1u);
    EXPECT_EQ(l_faces[4], l_pFlat);
    EXPECT_EQ(Indices(*l_pFlat), (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(Near(*l_submesh.GetVertex(0), {9, 9, 9}, 0.0f));
    EXPECT_TRUE(Near(*l_submesh.GetVertex(1), {0.25f, 0.25f, 0.25f}));
}

TEST_F(LoopTest, ASubdiviserGoneWithoutAPassGivesTheFacesBack)
{
    Submesh l_submesh(2);
    AddTetrahedron(l_submesh, 1);
    const std::vector<Submesh::FacePtr> l_faces = FacesOf(l_submesh);
    {
        LoopSubdiviser l_subdiviser(&l_submesh);
        EXPECT_EQ(l_submesh.GetNbFaces(), 0u);
    }
    EXPECT_EQ(FacesOf(l_submesh), l_faces);
    EXPECT_EQ(l_submesh.GetSmoothGroup(1)->faces.size(), 2u);
}
