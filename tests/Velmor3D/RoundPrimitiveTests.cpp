/*
 * Builds spheres, tori and icosahedra through the mesh engine and checks their vertices, faces,
 * texture coordinates and log lines. Two parameterised suites cover the counts: one for meshes
 * that get built, one for counts too small or too large, which give a mesh without a submesh. The
 * single tests then look at what a count can't show: winding, closure, negative radii, and
 * rebuilding through Modify. Expected vertices are given by index, so the order in which a mesh
 * stores them is part of what is checked.
 */
#include "MeshEngine.h"

#include <Velmor3D/mesh/IcosaedricMesh.h>
#include <Velmor3D/mesh/SphericMesh.h>
#include <Velmor3D/mesh/TorusMesh.h>
#include <VelmorUtils/Angle.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using Velmor3D::IcosaedricMesh;
using Velmor3D::Mesh;
using Velmor3D::SphericMesh;
using Velmor3D::TorusMesh;
using Point3 = Velmor::Math::Point<float, 3>;

namespace
{
class RoundPrimitiveTest : public MeshEngine
{
protected:
    // Vertex numbers in corner order, so a comparison sees the winding and the starting corner
    // too: {0, 1, 4} is not equal to {1, 4, 0}.
    static std::vector<int> Indices(const Velmor3D::Face& p_face)
    {
        return {p_face.corners[0].vertex->index, p_face.corners[1].vertex->index,
                p_face.corners[2].vertex->index};
    }

    // Looks only at the indices listed, in submesh 0, which must exist; an empty map checks
    // nothing.
    static void ExpectVertices(const Mesh& p_mesh, const std::map<unsigned int, Point3>& p_expected)
    {
        for (const auto& l_entry : p_expected)
        {
            EXPECT_TRUE(Near(*p_mesh.GetSubmesh(0)->GetVertex(l_entry.first), l_entry.second))
                << "vertex " << l_entry.first;
        }
    }

    // Measures from the origin, where these meshes are centred. The tolerance grows with the
    // distance, 2e-5 for a radius of 2, because float rounding does so as well.
    static void ExpectAllAtDistance(const Mesh& p_mesh, float p_distance)
    {
        for (const auto& l_pVertex : p_mesh.GetSubmesh(0)->GetVertices())
        {
            EXPECT_NEAR(l_pVertex->GetLength(), p_distance, 1e-5f * p_distance)
                << "vertex " << l_pVertex->index;
        }
    }
};

struct RoundCase
{
    const char* name;
    Mesh::eTYPE type;
    // Handed to Create as they are, and read by kind: slices for a sphere, sides of the tube then
    // slices of the ring for a torus, and one more than the number of subdivisions for an
    // icosahedron.
    std::vector<unsigned int> counts;
    // One radius for a sphere or an icosahedron; for a torus, the tube's radius, then the distance
    // from the centre to the middle of the tube.
    std::vector<float> sizes;
    unsigned int vertices;
    unsigned int faces;
    std::map<unsigned int, Point3> someVertices;
    // The whole log must be this one line.
    const char* logLine;
};

// GoogleTest finds this through the parameter's type and prints the name for a failing case, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const RoundCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class RoundPrimitive : public RoundPrimitiveTest, public ::testing::WithParamInterface<RoundCase>
{
};

struct EmptyCase
{
    const char* name;
    Mesh::eTYPE type;
    std::vector<unsigned int> counts;
    std::vector<float> sizes;
    // Empty when the mesh is left without a submesh silently, as for fewer than three slices.
    std::vector<std::string> logLines;
};

void PrintTo(const EmptyCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class EmptyRoundPrimitive : public RoundPrimitiveTest, public ::testing::WithParamInterface<EmptyCase>
{
};
} // namespace

TEST_P(RoundPrimitive, CountsVerticesAndLogLine)
{
    const RoundCase& l_case = GetParam();
    const MeshPtr l_pMesh = Create(l_case.type, l_case.counts, l_case.sizes, "r");
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 1u);
    EXPECT_EQ(l_pMesh->GetNbVertex(), l_case.vertices);
    EXPECT_EQ(l_pMesh->GetNbFaces(), l_case.faces);
    ExpectVertices(*l_pMesh, l_case.someVertices);
    EXPECT_EQ(LogLines(), std::vector<std::string>{l_case.logLine});
}

// A sphere of n slices has (n - 1) / 2 rings, rounded down, of n vertices, then two poles on the x
// axis: five slices give 2 * 5 + 2 = 12 vertices and 2 * 2 * 5 = 20 faces. With an odd n the
// second pole lies in the plane of the last ring, so it sits at cos 144 = -0.809 and not at -1. A
// torus has sides times slices vertices and twice as many faces. Each icosahedron pass splits a
// face into four: 20, 80, 320, and 5120 after four passes.
INSTANTIATE_TEST_SUITE_P(
    Primitives, RoundPrimitive,
    ::testing::Values(RoundCase{"SphereThreeSlices",
                                Mesh::eSphere,
                                {3},
                                {1},
                                5,
                                6,
                                {{4, {-0.5f, 0, 0}}},
                                "SphericMesh - r - NbFaces : 6 - NbVertex : 5"},
                      RoundCase{"SphereFiveSlices",
                                Mesh::eSphere,
                                {5},
                                {1},
                                12,
                                20,
                                {{10, {1, 0, 0}}, {11, {-0.809017f, 0, 0}}},
                                "SphericMesh - r - NbFaces : 20 - NbVertex : 12"},
                      RoundCase{"SphereSixSlices",
                                Mesh::eSphere,
                                {6},
                                {-2},
                                14,
                                24,
                                {{12, {2, 0, 0}}, {13, {-2, 0, 0}}},
                                "SphericMesh - r - NbFaces : 24 - NbVertex : 14"},
                      RoundCase{"Torus",
                                Mesh::eTorus,
                                {3, 4},
                                {1, 3},
                                12,
                                24,
                                {{0, {2.5f, 0.8660254f, 0}}, {2, {4, 0, 0}}, {3, {0, 0.8660254f, 2.5f}}},
                                "TorusMesh - r - NbFaces : 24 - NbVertex : 12"},
                      RoundCase{"IcosahedronNoPass",
                                Mesh::eIcosaedron,
                                {1},
                                {1},
                                12,
                                20,
                                {{0, {-0.5257311f, 0, 0.8506508f}}},
                                "Icosaedre - r - NbFaces : 20 - NbVertex : 12"},
                      RoundCase{"IcosahedronZeroCount",
                                Mesh::eIcosaedron,
                                {0},
                                {1},
                                12,
                                20,
                                {{0, {-0.5257311f, 0, 0.8506508f}}},
                                "Icosaedre - r - NbFaces : 20 - NbVertex : 12"},
                      RoundCase{"IcosahedronOnePass",
                                Mesh::eIcosaedron,
                                {2},
                                {1},
                                42,
                                80,
                                {},
                                "Icosaedre - r - NbFaces : 80 - NbVertex : 42"},
                      RoundCase{"IcosahedronTwoPasses",
                                Mesh::eIcosaedron,
                                {3},
                                {1},
                                162,
                                320,
                                {},
                                "Icosaedre - r - NbFaces : 320 - NbVertex : 162"},
                      RoundCase{"IcosahedronFourPasses",
                                Mesh::eIcosaedron,
                                {5},
                                {1},
                                2562,
                                5120,
                                {},
                                "Icosaedre - r - NbFaces : 5120 - NbVertex : 2562"}),
    [](const ::testing::TestParamInfo<RoundCase>& p_info) { return std::string(p_info.param.name); });

TEST_P(EmptyRoundPrimitive, HasNoSubmesh)
{
    const EmptyCase& l_case = GetParam();
    const MeshPtr l_pMesh = Create(l_case.type, l_case.counts, l_case.sizes, "e");
    // A refused count still gives a mesh object, so callers have to look at the number of
    // submeshes and not at the pointer.
    ASSERT_FALSE(l_pMesh.null());
    EXPECT_EQ(l_pMesh->GetNbSubmeshes(), 0u);
    EXPECT_EQ(LogLines(), l_case.logLines);
}

// Fewer than three slices or sides enclose nothing and are dropped without a log line. Counts that
// are too large are logged with the numbers asked for, not the triangles they would make: 100000
// slices would need 49999 rings, about 5 thousand million vertices, and 4294967295 x 3 does not
// fit in 32 bits either.
INSTANTIATE_TEST_SUITE_P(
    Primitives, EmptyRoundPrimitive,
    ::testing::Values(EmptyCase{"SphereTwoSlices", Mesh::eSphere, {2}, {1}, {}},
                      EmptyCase{"SphereNoSlice", Mesh::eSphere, {0}, {1}, {}},
                      EmptyCase{"TorusTwoSides", Mesh::eTorus, {2, 8}, {1, 3}, {}},
                      EmptyCase{"TorusTwoSlices", Mesh::eTorus, {8, 2}, {1, 3}, {}},
                      EmptyCase{"SphereBeyondASubmesh",
                                Mesh::eSphere,
                                {100000},
                                {1},
                                {"SphericMesh - e - NbFaces : 100000, more than a submesh holds"}},
                      EmptyCase{"TorusBeyondASubmesh",
                                Mesh::eTorus,
                                {4294967295u, 3},
                                {1, 3},
                                {"TorusMesh - e - NbFaces : 4294967295 x 3, more than a submesh holds"}},
                      EmptyCase{"IcosahedronNinePasses",
                                Mesh::eIcosaedron,
                                {10},
                                {1},
                                {"Icosaedre - e - NbFaces : 10, at most 9"}}),
    [](const ::testing::TestParamInfo<EmptyCase>& p_info) { return std::string(p_info.param.name); });

TEST_F(RoundPrimitiveTest, SphereOfFourSlicesIsAnOctahedron)
{
    const MeshPtr l_pMesh = Create(Mesh::eSphere, {4}, {1}, "s");
    ASSERT_EQ(l_pMesh->GetNbVertex(), 6u);
    // The single ring lies in the plane x = 0 and starts on +z; the poles come after it, +x before
    // -x.
    ExpectVertices(
        *l_pMesh,
        {{0, {0, 0, 1}}, {1, {0, 1, 0}}, {2, {0, 0, -1}}, {3, {0, -1, 0}}, {4, {1, 0, 0}}, {5, {-1, 0, 0}}});
    // Two faces for each slice, one to each pole. The last two join vertex 3 back to vertex 0 and
    // start from 0, unlike the slices before them.
    const std::vector<std::vector<int>> l_expected = {{0, 1, 4}, {0, 5, 1}, {1, 2, 4}, {1, 5, 2},
                                                      {2, 3, 4}, {2, 5, 3}, {0, 4, 3}, {0, 3, 5}};
    const auto l_faces = Faces(*l_pMesh);
    ASSERT_EQ(l_faces.size(), l_expected.size());
    for (size_t l_face = 0; l_face < l_faces.size(); ++l_face)
    {
        EXPECT_EQ(Indices(*l_faces[l_face]), l_expected[l_face]) << "face " << l_face;
    }
    // The first texture coordinate moves by 1 / 4 from vertex 0 to vertex 1, one slice out of
    // four.
    EXPECT_TRUE(Near(l_faces[0]->corners[0].texCoord, {0, 1, 0}));
    EXPECT_TRUE(Near(l_faces[0]->corners[1].texCoord, {0.25f, 1, 0}));
    EXPECT_TRUE(Near(l_faces[0]->corners[2].texCoord, {0.25f, 0, 0}));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"SphericMesh - s - NbFaces : 8 - NbVertex : 6"});
}

TEST_F(RoundPrimitiveTest, NegativeRadiusIsStoredPositive)
{
    const MeshPtr l_pMesh = Create(Mesh::eSphere, {6}, {-2});
    EXPECT_FLOAT_EQ(static_cast<SphericMesh&>(*l_pMesh).GetRadius(), 2.0f);
    ExpectAllAtDistance(*l_pMesh, 2.0f);
    // Two passes, so this covers subdivided vertices too. The middle of an edge lies inside the
    // sphere, at about 0.85 of the radius for the first pass, and has to be pushed out to it.
    const MeshPtr l_pIcosahedron = Create(Mesh::eIcosaedron, {3}, {-3}, "i");
    EXPECT_FLOAT_EQ(static_cast<IcosaedricMesh&>(*l_pIcosahedron).GetRadius(), 3.0f);
    ExpectAllAtDistance(*l_pIcosahedron, 3.0f);
}

TEST_F(RoundPrimitiveTest, OddSphereFacesInwardsWithoutTextureCoordinates)
{
    const MeshPtr l_pMesh = Create(Mesh::eSphere, {5}, {1});
    // Comes before GetComboBox, whose centre is used below.
    l_pMesh->ComputeContainers();
    const Point3 l_inside = l_pMesh->GetComboBox()->GetCenter();
    for (const auto& l_pFace : Faces(*l_pMesh))
    {
        // A negative product means the normal points towards the inside point. That point is taken
        // from the box since an odd sphere is not symmetrical about the origin: with five slices x
        // runs from -0.809 to 1.
        EXPECT_LT(FlatNormal(*l_pFace).DotProduct(l_pFace->GetFaceCenter() - l_inside), 0.0f);
        for (const auto& l_corner : l_pFace->corners)
        {
            EXPECT_EQ(l_corner.texCoord, Point3());
        }
    }
}

TEST_F(RoundPrimitiveTest, NegativeTorusRadiiBuildTheSameTorus)
{
    const MeshPtr l_pNegative = Create(Mesh::eTorus, {3, 3}, {-1, -3}, "n");
    const MeshPtr l_pPositive = Create(Mesh::eTorus, {3, 3}, {1, 3}, "p");
    const TorusMesh& l_torus = static_cast<TorusMesh&>(*l_pNegative);
    EXPECT_FLOAT_EQ(l_torus.GetInternalRadius(), 1.0f);
    EXPECT_FLOAT_EQ(l_torus.GetExternalRadius(), 3.0f);
    ASSERT_EQ(l_pNegative->GetNbVertex(), l_pPositive->GetNbVertex());
    for (unsigned int l_index = 0; l_index < l_pPositive->GetNbVertex(); ++l_index)
    {
        // Compared exactly, without a tolerance: once the signs are dropped, both meshes go
        // through the same arithmetic.
        EXPECT_EQ(*l_pNegative->GetSubmesh(0)->GetVertex(l_index),
                  *l_pPositive->GetSubmesh(0)->GetVertex(l_index));
    }
}

// Every edge of the ring is met once in each direction.
TEST_F(RoundPrimitiveTest, TorusIsClosed)
{
    const MeshPtr l_pMesh = Create(Mesh::eTorus, {5, 7}, {1, 3});
    std::map<std::pair<int, int>, int> l_edges;
    for (const auto& l_pFace : Faces(*l_pMesh))
    {
        const std::vector<int> l_indices = Indices(*l_pFace);
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            // Keyed by direction, so (a, b) and (b, a) are counted apart.
            ++l_edges[{l_indices[l_corner], l_indices[(l_corner + 1) % 3]}];
        }
    }
    // 5 * 7 * 2 = 70 triangles with three directed edges each, 210 in all.
    EXPECT_EQ(l_edges.size(), 3u * 5u * 7u * 2u);
    for (const auto& l_edge : l_edges)
    {
        EXPECT_EQ(l_edge.second, 1);
        // A hole would leave an edge without its opposite, and a face wound the other way would
        // use one direction twice.
        EXPECT_EQ(l_edges.count({l_edge.first.second, l_edge.first.first}), 1u);
    }
}

TEST_F(RoundPrimitiveTest, IcosahedronNormalsGiveSphericalTextureCoordinates)
{
    const MeshPtr l_pMesh = Create(Mesh::eIcosaedron, {2}, {1});
    // Has to come first: the coordinates checked below are worked out from the smooth normals.
    l_pMesh->SetNormals();
    for (const auto& l_pFace : Faces(*l_pMesh))
    {
        for (const auto& l_corner : l_pFace->corners)
        {
            EXPECT_GE(l_corner.texCoord[0], 0.0f);
            // The first coordinate is an angle in radians from the z axis, not a fraction: 0 for a
            // normal along +z, Pi for one along -z.
            EXPECT_LE(l_corner.texCoord[0], Velmor::Math::Pi);
            EXPECT_EQ(l_corner.texCoord[2], 0.0f);
        }
    }
    const auto l_first = Faces(*l_pMesh)[0]->corners[0];
    // Divided by the length because acos needs the cosine, which the z component is only for a
    // normal of length 1.
    EXPECT_FLOAT_EQ(l_first.texCoord[0],
                    std::acos((*l_first.smoothNormal)[2] / l_first.smoothNormal->GetLength()));
}

TEST_F(RoundPrimitiveTest, ModifyRebuildsFromScratch)
{
    const MeshPtr l_pSphere = Create(Mesh::eSphere, {6}, {1}, "s");
    static_cast<SphericMesh&>(*l_pSphere).Modify(2, 4);
    EXPECT_EQ(l_pSphere->GetNbSubmeshes(), 1u);
    // The four-slice sphere alone; the 14 vertices of the first build must be gone.
    EXPECT_EQ(l_pSphere->GetNbVertex(), 6u);
    // Through SphericMesh this name gives the slices asked for, 4, whereas through Mesh it counts
    // triangles, which would be 8.
    EXPECT_EQ(static_cast<SphericMesh&>(*l_pSphere).GetNbFaces(), 4u);
    const MeshPtr l_pTorus = Create(Mesh::eTorus, {3, 3}, {1, 3}, "t");
    static_cast<TorusMesh&>(*l_pTorus).Modify(1, 2, 4, 5);
    // Four sides by five slices; the last argument is the one GetExternalNbFaces returns.
    EXPECT_EQ(l_pTorus->GetNbVertex(), 20u);
    EXPECT_EQ(static_cast<TorusMesh&>(*l_pTorus).GetExternalNbFaces(), 5u);
    const MeshPtr l_pIcosahedron = Create(Mesh::eIcosaedron, {1}, {1}, "i");
    static_cast<IcosaedricMesh&>(*l_pIcosahedron).Modify(1, 2);
    EXPECT_EQ(l_pIcosahedron->GetNbSubmeshes(), 1u);
    EXPECT_EQ(l_pIcosahedron->GetNbVertex(), 42u);
}
