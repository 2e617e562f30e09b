/*
 * Checks how a face gets its flat normal and tangent, how a smoothing group blends them into the
 * normals and tangents of shared vertices, and how a face is written to and read from a file. The
 * flat cases come from a table, while the group tests build their faces through VertexLists, whose
 * normal and tangent objects the corners end up pointing to. A face needs its texture coordinates
 * and flat normal before its group's SetNormals runs. Comparisons go through ExpectPoint, which
 * also rejects values that are not finite.
 */
#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <VelmorUtils/File.h>

#include <TemporaryFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using Velmor::Math::Point;
using Velmor::Math::Vertex;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;
using Velmor3D::Face;
using Velmor3D::SmoothingGroup;

namespace
{
using Point3 = Point<float, 3>;
using Point3Ptr = SharedPtr<Point3>;
using VertexPtr = SharedPtr<Vertex>;

constexpr float g_pi = 3.14159265358979f;

// Finiteness is checked apart from nearness, so a NaN or an infinity is reported as such. Both
// checks are non-fatal: a failure on one axis still lets the others be tested.
void ExpectPoint(const Point3& p_actual, const Point3& p_expected)
{
    for (size_t l_axis = 0; l_axis < 3; ++l_axis)
    {
        EXPECT_TRUE(std::isfinite(p_actual[l_axis])) << "component " << l_axis;
        EXPECT_NEAR(p_actual[l_axis], p_expected[l_axis], 1e-6f) << "component " << l_axis;
    }
}

// Vertices with their indices and the per-vertex normal and tangent objects, as a submesh holds them.
struct VertexLists
{
    explicit VertexLists(const std::vector<Point3>& p_positions)
    {
        for (const Point3& l_position : p_positions)
        {
            // The index is taken before the push, so it equals the vertex's place in all three
            // lists: the first vertex gets 0.
            vertices.push_back(VertexPtr(new Vertex(l_position, int32_t(vertices.size()))));
            normals.push_back(Point3Ptr(new Point3));
            tangents.push_back(Point3Ptr(new Point3));
        }
    }

    // Faces made from one list share its vertex objects. The first corner keeps the texture
    // coordinate (0, 0), so u grows from the first corner to the third and the tangent points
    // along that edge.
    SharedPtr<Face> MakeFace(size_t p_a, size_t p_b, size_t p_c) const
    {
        SharedPtr<Face> l_pFace(new Face(vertices[p_a], vertices[p_b], vertices[p_c]));
        l_pFace->SetTexCoordV2(0.0f, 1.0f);
        l_pFace->SetTexCoordV3(1.0f, 0.0f);
        // Comes last, because the tangent is worked out from the texture coordinates set above.
        l_pFace->SetFlatNormal();
        return l_pFace;
    }

    // Can be const although the points change: the lists hold shared pointers, and a const one
    // still leads to a writable point.
    void SetNormals(SmoothingGroup& p_group) const
    {
        p_group.SetNormals(unsigned(vertices.size()), normals, tangents);
    }

    std::vector<VertexPtr> vertices;
    std::vector<Point3Ptr> normals;
    std::vector<Point3Ptr> tangents;
};

struct FlatCase
{
    const char* name;
    Point3 positions[3];
    Point3 texCoords[3];
    // Put into the face before the computation, so that a case can tell a kept tangent from a
    // computed one.
    Point3 tangentBefore;
    Point3 normal;
    Point3 tangent;
};

// GoogleTest finds this through the argument's type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FlatCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class FlatNormal : public ::testing::TestWithParam<FlatCase>
{
};

// With edges a and b from the first corner to the second and third, the normal is b x a
// normalised: a = (0, 1, 0) and b = (1, 0, 0) give (0, 0, 1), and swapping them flips it. The
// tangent points where u grows, and stays as it was when the texture determinant is almost zero,
// as with 1e-20 * 1e-20 = 1e-40. The two are independent: EqualCornersHaveNoNormal still gets the
// tangent (1, 0, 0) from its edge (3, 0, 0).
const FlatCase g_flatCases[] = {
    {"ClockwiseCornersFaceUp",
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
     {},
     {0, 0, 1},
     {1, 0, 0}},
    {"CounterClockwiseCornersFaceDown",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     {},
     {0, 0, -1},
     {1, 0, 0}},
    {"TextureSpanningTheOtherWayTurnsTheTangent",
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
     {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}},
     {},
     {0, 0, 1},
     {-1, 0, 0}},
    {"EqualTexCoordsKeepTheTangent",
     {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}},
     {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
     {0, 0, 7},
     {0, 0, 1},
     {0, 0, 7}},
    {"NearNullDeterminantKeepsTheTangent",
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
     {{0, 0, 0}, {0, 1e-20f, 0}, {1e-20f, 0, 0}},
     {0, 1, 0},
     {0, 0, 1},
     {0, 1, 0}},
    {"EqualCornersHaveNoNormal",
     {{1, 2, 3}, {1, 2, 3}, {4, 2, 3}},
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
     {},
     {0, 0, 0},
     {1, 0, 0}},
    {"AlignedCornersHaveNoNormal",
     {{1, 1, 1}, {2, 3, 4}, {4, 7, 10}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
     {},
     {0, 0, 0},
     {0, 0, 0}},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Face, FlatNormal, ::testing::ValuesIn(g_flatCases),
                         [](const ::testing::TestParamInfo<FlatCase>& p_info) { return p_info.param.name; });
} // namespace

TEST_P(FlatNormal, FromCornerPositionsAndTexCoords)
{
    const FlatCase& l_case = GetParam();
    Face l_face(VertexPtr(new Vertex(l_case.positions[0])), VertexPtr(new Vertex(l_case.positions[1])),
                VertexPtr(new Vertex(l_case.positions[2])));
    for (size_t l_corner = 0; l_corner < 3; ++l_corner)
    {
        l_face.corners[l_corner].texCoord = l_case.texCoords[l_corner];
    }
    l_face.faceTangent = l_case.tangentBefore;
    l_face.SetFlatNormal();
    ExpectPoint(l_face.faceNormal, l_case.normal);
    ExpectPoint(l_face.faceTangent, l_case.tangent);
}

TEST(Face, TexCoordSettersKeepTheThirdComponentAndTheCentreIsTheMean)
{
    Face l_face(VertexPtr(new Vertex(0, 0, 0)), VertexPtr(new Vertex(3, 0, 0)),
                VertexPtr(new Vertex(0, 6, 9)));
    // The setters take only u and v, so this 5 has to survive the next call.
    l_face.corners[0].texCoord[2] = 5.0f;
    l_face.SetTexCoordV1(0.25f, 0.75f);
    l_face.SetTexCoordV3(Point<float, 2>(0.5f, 1.0f));
    ExpectPoint(l_face.corners[0].texCoord, {0.25f, 0.75f, 5.0f});
    ExpectPoint(l_face.corners[2].texCoord, {0.5f, 1.0f, 0.0f});
    // The mean of the three positions: 3 / 3, 6 / 3 and 9 / 3.
    ExpectPoint(l_face.GetFaceCenter(), {1, 2, 3});
}

TEST(Face, TheLiveFaceCountFollowsConstructionsCopiesAndDestructions)
{
    // The counter is shared by all faces of the program, so the checks are relative to its value
    // at the start.
    const unsigned long l_before = Face::s_faceNumber;
    {
        Face l_face;
        EXPECT_EQ(Face::s_faceNumber, l_before + 1);
        Face l_copy(l_face);
        EXPECT_EQ(Face::s_faceNumber, l_before + 2);
        // Assignment overwrites a face that is already counted, so the number stays.
        l_copy = l_face;
        EXPECT_EQ(Face::s_faceNumber, l_before + 2);
    }
    EXPECT_EQ(Face::s_faceNumber, l_before);
}

TEST(SmoothingGroup, AFaceAloneGivesItsNormalAndTangentToItsVertices)
{
    const VertexLists l_lists({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    SmoothingGroup l_group;
    l_group.faces.push_back(l_lists.MakeFace(0, 1, 2));
    l_lists.SetNormals(l_group);
    for (const Face::Corner& l_corner : l_group.faces[0]->corners)
    {
        ExpectPoint(*l_corner.smoothNormal, {0, 0, 1});
        ExpectPoint(*l_corner.smoothTangent, {1, 0, 0});
    }
}

TEST(SmoothingGroup, CornerAnglesWeightTheFaceNormals)
{
    // At the origin the first face has the angle pi/2 and the normal (0, 0, 1), the second the angle pi/4
    // and the normal (0, 1, 0).
    const VertexLists l_lists({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    SmoothingGroup l_group;
    l_group.faces.push_back(l_lists.MakeFace(0, 1, 2));
    l_group.faces.push_back(l_lists.MakeFace(0, 3, 4));
    ExpectPoint(l_group.faces[1]->faceNormal, {0, 1, 0});
    l_lists.SetNormals(l_group);
    // This is (0, 0.785, 1.571) normalised, about (0, 0.447, 0.894): the wider corner pulls twice
    // as hard.
    const Point3 l_expected = (Point3(0, 0, 1) * (g_pi / 2) + Point3(0, 1, 0) * (g_pi / 4)).GetNormalised();
    ExpectPoint(*l_lists.normals[0], l_expected);
    ExpectPoint(*l_group.faces[1]->corners[0].smoothNormal, l_expected);
    ExpectPoint(*l_lists.normals[4], {0, 1, 0});
}

TEST(SmoothingGroup, CornersShareTheSubmeshObjectsAndTheLastGroupWins)
{
    const VertexLists l_lists({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}});
    SmoothingGroup l_first(1);
    SmoothingGroup l_second(2);
    l_first.faces.push_back(l_lists.MakeFace(0, 1, 2));
    l_first.faces.push_back(l_lists.MakeFace(0, 1, 2));
    l_second.faces.push_back(l_lists.MakeFace(0, 2, 3));
    l_lists.SetNormals(l_first);
    l_lists.SetNormals(l_second);
    for (const SharedPtr<Face>& l_pFace : {l_first.faces[0], l_first.faces[1], l_second.faces[0]})
    {
        EXPECT_EQ(l_pFace->corners[0].smoothNormal, l_lists.normals[0]);
        EXPECT_EQ(l_pFace->corners[0].smoothTangent, l_lists.tangents[0]);
    }
    // The second group has written vertex 0 anew in the shared object, so the first group's faces
    // see its normal too. Vertex 1 is not used by the second group and keeps its value.
    ExpectPoint(*l_first.faces[0]->corners[0].smoothNormal, {0, 1, 0});
    ExpectPoint(*l_lists.normals[1], {0, 0, 1});
    *l_lists.normals[0] = Point3(1, 0, 0);
    ExpectPoint(*l_first.faces[1]->corners[0].smoothNormal, {1, 0, 0});
}

// The face (0, 0, 3) has two equal corners and so a zero normal, though its texture coordinates
// give it a tangent along z. Neither reaches vertex 3, which stays zero.
TEST(SmoothingGroup, ADegenerateFaceAddsNothingAndSpreadsNoNaN)
{
    const VertexLists l_lists({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 2}});
    SmoothingGroup l_group;
    l_group.faces.push_back(l_lists.MakeFace(0, 1, 2));
    l_group.faces.push_back(l_lists.MakeFace(0, 0, 3));
    l_lists.SetNormals(l_group);
    ExpectPoint(*l_lists.normals[0], {0, 0, 1});
    ExpectPoint(*l_lists.normals[3], {0, 0, 0});
    ExpectPoint(*l_lists.tangents[3], {0, 0, 0});
}

TEST(SmoothingGroup, AFaceOverVerticesBeyondTheListsIsLeftOut)
{
    const VertexLists l_lists({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    SmoothingGroup l_group;
    l_group.faces.push_back(l_lists.MakeFace(0, 1, 2));
    // A count of 2 admits the indices 0 and 1. The face also uses index 2 and is left out whole:
    // even its corner 0 gets no normal object.
    l_group.SetNormals(2, l_lists.normals, l_lists.tangents);
    EXPECT_TRUE(l_group.faces[0]->corners[0].smoothNormal.null());
    ExpectPoint(*l_lists.normals[0], {0, 0, 0});
}

namespace
{
class FaceRecord : public TemporaryFolder
{
protected:
    // Values differ between corners and fields, so a mixed-up order would show on reading. The 9
    // checks that the third texture component is stored as well.
    static Face MakeFace()
    {
        Face l_face(VertexPtr(new Vertex(0, 0, 0)), VertexPtr(new Vertex(0, 1, 0)),
                    VertexPtr(new Vertex(1, 0, 0)));
        l_face.faceNormal = Point3(0, 0, 1);
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            l_face.corners[l_corner].smoothNormal.reset(new Point3(float(l_corner), 1, 2));
            l_face.corners[l_corner].texCoord = Point3(0.5f, float(l_corner), 9);
        }
        return l_face;
    }
};
} // namespace

TEST_F(FaceRecord, WritesEightyFourBytesThatReadBackIntoFreshObjects)
{
    const std::string l_path = PathOf("face.bin");
    const Face l_written = MakeFace();
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        ASSERT_TRUE(l_written.Write(l_file));
    }
    // 21 floats of 4 bytes: 3 for the face normal and, for each of the three corners, 3 for the
    // smooth normal and 3 for the texture coordinate. Tangents are not part of the record.
    EXPECT_EQ(ReadBytes(l_path).size(), 84u);
    Face l_read;
    {
        File l_file(l_path, File::eRead | File::eBinary);
        ASSERT_TRUE(l_read.Read(l_file));
    }
    ExpectPoint(l_read.faceNormal, l_written.faceNormal);
    for (size_t l_corner = 0; l_corner < 3; ++l_corner)
    {
        ASSERT_FALSE(l_read.corners[l_corner].smoothNormal.null());
        // Compares the pointers: reading has to make its own points.
        EXPECT_NE(l_read.corners[l_corner].smoothNormal, l_written.corners[l_corner].smoothNormal);
        ExpectPoint(*l_read.corners[l_corner].smoothNormal, *l_written.corners[l_corner].smoothNormal);
        ExpectPoint(l_read.corners[l_corner].texCoord, l_written.corners[l_corner].texCoord);
    }
}

TEST_F(FaceRecord, NormalsNeverComputedAreWrittenAsZero)
{
    const std::string l_path = PathOf("face.bin");
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        ASSERT_TRUE(Face().Write(l_file));
    }
    // Missing smooth normals do not shorten the record; zeros take their place.
    EXPECT_EQ(ReadBytes(l_path), std::string(84, '\0'));
}

TEST_F(FaceRecord, AShortRecordFailsKeepingWhatWasRead)
{
    const std::string l_path = PathOf("truncated-face-record.bin");
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        ASSERT_TRUE(MakeFace().Write(l_file));
    }
    // 30 bytes hold the face normal (12), the smooth normal of corner 0 (12) and 6 bytes of the
    // next point, which is not taken over in part.
    WriteBytes(l_path, ReadBytes(l_path).substr(0, 30));
    Face l_read;
    File l_file(l_path, File::eRead | File::eBinary);
    EXPECT_FALSE(l_read.Read(l_file));
    ExpectPoint(l_read.faceNormal, {0, 0, 1});
    ExpectPoint(*l_read.corners[0].smoothNormal, {0, 1, 2});
    // Dereferenced, so this object has to exist although its value never arrived in full.
    ExpectPoint(*l_read.corners[1].smoothNormal, {0, 0, 0});
    ExpectPoint(l_read.corners[0].texCoord, {0, 0, 0});
}
