/*
 * Builds the primitive meshes through the mesh fixture and checks their geometry, picture
 * coordinates, log lines and refusals. Table-driven tests hold the solids to being closed and
 * facing out, and the planes to facing up. The others pin down vertex order, smoothing groups and
 * edge cases for single shapes. Counts and sizes go to Create as lists whose meaning depends on
 * the mesh type, and a refused shape still gives a mesh, but one without submeshes.
 */
#include "MeshEngine.h"

#include <Velmor3D/mesh/ConicMesh.h>
#include <Velmor3D/mesh/CubicMesh.h>
#include <Velmor3D/mesh/CylindricMesh.h>
#include <Velmor3D/mesh/PlaneMesh.h>
#include <VelmorUtils/Angle.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using Velmor3D::ConicMesh;
using Velmor3D::CubicMesh;
using Velmor3D::CylindricMesh;
using Velmor3D::Mesh;
using Velmor3D::PlaneMesh;

namespace
{
class PrimitiveTest : public MeshEngine
{
protected:
    // Matches a whole log line, not a part of one, and ignores its position.
    bool Logged(const std::string& p_line) const
    {
        const std::vector<std::string> l_lines = LogLines();
        return std::find(l_lines.begin(), l_lines.end(), p_line) != l_lines.end();
    }

    // Gives the vertex numbers of the three corners in winding order, which the edge and facing
    // checks depend on.
    static std::vector<unsigned int> Indices(const Velmor3D::Face& p_face)
    {
        return {unsigned(p_face.corners[0].vertex->index), unsigned(p_face.corners[1].vertex->index),
                unsigned(p_face.corners[2].vertex->index)};
    }

    static Point3 TexCoord(const Velmor3D::Face& p_face, size_t p_corner)
    {
        return p_face.corners[p_corner].texCoord;
    }
};

// counts and sizes are passed to Create unchanged. For cones and cylinders counts holds the number
// of sides and sizes the height, then the radius; for cubes counts is empty and sizes holds three
// lengths.
struct SolidCase
{
    const char* name;
    Mesh::eTYPE type;
    std::vector<unsigned int> counts;
    std::vector<float> sizes;
    unsigned int vertices;
    unsigned int faces;
};

void PrintTo(const SolidCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class ClosedSolid : public PrimitiveTest, public ::testing::WithParamInterface<SolidCase>
{
};
} // namespace

// Closed and facing out: every edge is met once in each direction, and every flat normal points away from
// a point inside (the convex solid's box centre).
TEST_P(ClosedSolid, IsClosedAndFacesOut)
{
    const SolidCase& l_case = GetParam();
    const MeshPtr l_pMesh = Create(l_case.type, l_case.counts, l_case.sizes);
    ASSERT_FALSE(l_pMesh.null());
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 1u);
    EXPECT_EQ(l_pMesh->GetNbVertex(), l_case.vertices);
    EXPECT_EQ(l_pMesh->GetNbFaces(), l_case.faces);

    // Counts directed edges. Two neighbours that wind the same way cross their common edge in
    // opposite directions, such as 1 -> 2 and 2 -> 1. A flipped face would give one direction
    // twice, and a hole would leave an edge without its reverse.
    std::map<std::pair<unsigned int, unsigned int>, int> l_edges;
    for (const auto& l_pFace : Faces(*l_pMesh))
    {
        const std::vector<unsigned int> l_indices = Indices(*l_pFace);
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            // The remainder joins the last corner back to the first, so each triangle adds three
            // edges.
            ++l_edges[{l_indices[l_corner], l_indices[(l_corner + 1) % 3]}];
        }
    }
    for (const auto& l_edge : l_edges)
    {
        EXPECT_EQ(l_edge.second, 1) << l_edge.first.first << " -> " << l_edge.first.second;
        EXPECT_EQ(l_edges.count({l_edge.first.second, l_edge.first.first}), 1u)
            << l_edge.first.first << " -> " << l_edge.first.second << " has no reverse";
    }

    // The combo box exists only after the containers are computed, so this has to come before
    // GetComboBox.
    l_pMesh->ComputeContainers();
    const Point3 l_inside = l_pMesh->GetComboBox()->GetCenter();
    for (const auto& l_pFace : Faces(*l_pMesh))
    {
        // Negative sizes are the hard case: mirroring one axis or three reverses the winding,
        // while mirroring two restores it, so a builder must make up for the sign. A face without
        // area has a zero normal and fails here too.
        EXPECT_GT(FlatNormal(*l_pFace).DotProduct(l_pFace->GetFaceCenter() - l_inside), 0.0f)
            << "face " << Indices(*l_pFace)[0] << ", " << Indices(*l_pFace)[1] << ", "
            << Indices(*l_pFace)[2];
    }
}

// The expected counts follow from the shape. A cylinder of n sides has 2n + 2 vertices and 4n
// faces, a cone n + 2 and 2n. A sphere of n slices has n(n/2 - 1) + 2 vertices and 2n(n/2 - 1)
// faces: 6 slices give 14 and 24. An icosahedron starts with 12 and 20, and each step of its count
// above 1 splits a face into four, so 4 gives 20 * 64 = 1280 faces and 10 * 64 + 2 = 642 vertices.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClosedSolid,
    ::testing::Values(SolidCase{"Cube", Mesh::eCube, {}, {2, 2, 2}, 8, 12},
                      SolidCase{"CubeFlat", Mesh::eCube, {}, {4, 1, 0.5f}, 8, 12},
                      SolidCase{"CubeMirroredWidth", Mesh::eCube, {}, {-2, 2, 2}, 8, 12},
                      SolidCase{"CubeTwoNegativeSizes", Mesh::eCube, {}, {-2, -3, 4}, 8, 12},
                      SolidCase{"CubeAllNegative", Mesh::eCube, {}, {-1, -2, -3}, 8, 12},
                      SolidCase{"CylinderThreeSides", Mesh::eCylinder, {3}, {1, 1}, 8, 12},
                      SolidCase{"CylinderManySides", Mesh::eCylinder, {32}, {2, 0.5f}, 66, 128},
                      SolidCase{"CylinderDownwards", Mesh::eCylinder, {5}, {-2, 1}, 12, 20},
                      SolidCase{"ConeFourSides", Mesh::eCone, {4}, {2, 1}, 6, 8},
                      SolidCase{"ConeManySides", Mesh::eCone, {17}, {1, 3}, 19, 34},
                      SolidCase{"ConeDownwards", Mesh::eCone, {4}, {-2, 1}, 6, 8},
                      SolidCase{"ConeNegativeRadius", Mesh::eCone, {5}, {2, -1}, 7, 10},
                      SolidCase{"SphereOctahedron", Mesh::eSphere, {4}, {1}, 6, 8},
                      SolidCase{"SphereSixSlices", Mesh::eSphere, {6}, {-2}, 14, 24},
                      SolidCase{"SphereManySlices", Mesh::eSphere, {24}, {3}, 266, 528},
                      SolidCase{"Icosahedron", Mesh::eIcosaedron, {1}, {1}, 12, 20},
                      SolidCase{"IcosahedronOnePass", Mesh::eIcosaedron, {2}, {1}, 42, 80},
                      SolidCase{"IcosahedronThreePasses", Mesh::eIcosaedron, {4}, {2}, 642, 1280}),
    [](const ::testing::TestParamInfo<SolidCase>& p_info) { return std::string(p_info.param.name); });

TEST_F(PrimitiveTest, ConeOfFourSides)
{
    const MeshPtr l_pMesh = Create(Mesh::eCone, {4}, {2, 1}, "c");
    const auto& l_pSubmesh = l_pMesh->GetSubmesh(0);
    // The circle points come first, a quarter turn apart from +x towards +z. The base centre
    // follows at index n and the tip at n + 1, here 4 and 5.
    const std::vector<Point3> l_vertices = {{1, 0, 0},  {0, 0, 1}, {-1, 0, 0},
                                            {0, 0, -1}, {0, 0, 0}, {0, 2, 0}};
    ASSERT_EQ(l_pSubmesh->GetNbVertex(), l_vertices.size());
    for (unsigned int l_index = 0; l_index < l_vertices.size(); ++l_index)
    {
        EXPECT_TRUE(Near(*l_pSubmesh->GetVertex(l_index), l_vertices[l_index])) << "vertex " << l_index;
    }
    ASSERT_EQ(l_pSubmesh->GetNbSmoothGroups(), 2u);
    // Base and side lie in separate smoothing groups, base first.
    const auto& l_base = l_pSubmesh->GetSmoothGroup(0)->faces;
    const auto& l_side = l_pSubmesh->GetSmoothGroup(1)->faces;
    ASSERT_EQ(l_base.size(), 4u);
    ASSERT_EQ(l_side.size(), 4u);
    EXPECT_EQ(Indices(*l_base[0]), (std::vector<unsigned int>{1, 0, 4}));
    // The base is mapped as a flat disc: u = 0.5 + x / 2r and v = 0.5 + z / 2r. Vertex 1 at (0, 0,
    // 1) gives (0.5, 1), and the centre gives (0.5, 0.5).
    EXPECT_TRUE(Near(TexCoord(*l_base[0], 0), {0.5f, 1, 0}));
    EXPECT_TRUE(Near(TexCoord(*l_base[0], 1), {1, 0.5f, 0}));
    EXPECT_TRUE(Near(TexCoord(*l_base[0], 2), {0.5f, 0.5f, 0}));
    // Round the side u falls from 1 to 0, so face i spans 1 - i/4 to 1 - (i + 1)/4, and the tip
    // takes the second value. Coordinates belong to face corners, not to vertices, which lets the
    // closing point have u = 1 in the first face and 0 in the last.
    const float l_u[4] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (size_t l_face = 0; l_face < 4; ++l_face)
    {
        EXPECT_FLOAT_EQ(TexCoord(*l_side[l_face], 0)[0], l_face == 0 ? 1.0f : l_u[l_face - 1]);
        EXPECT_FLOAT_EQ(TexCoord(*l_side[l_face], 1)[0], l_u[l_face]);
        EXPECT_TRUE(Near(TexCoord(*l_side[l_face], 2), {l_u[l_face], 1, 0}));
    }
    EXPECT_TRUE(Logged("Cone - c - Nb Vertex : 6, Nb Faces : 8"));
}

TEST_F(PrimitiveTest, NegativeHeightsBuildDownwardsAndAreStoredPositive)
{
    const MeshPtr l_pCone = Create(Mesh::eCone, {4}, {-2, 1});
    // The sign gives the direction of building: the tip lies at y = -2, while the getter returns
    // the height 2.
    EXPECT_TRUE(Near(*l_pCone->GetSubmesh(0)->GetVertex(5), {0, -2, 0}));
    EXPECT_FLOAT_EQ(static_cast<ConicMesh&>(*l_pCone).GetHeight(), 2.0f);
    const MeshPtr l_pCylinder = Create(Mesh::eCylinder, {4}, {-3, 1}, "y");
    // A cylinder stores each circle point as a pair, first at y = 0 and then at the height. After
    // the 2n circle vertices come the centre at the height, index 8 for four sides, and the centre
    // at y = 0.
    EXPECT_TRUE(Near(*l_pCylinder->GetSubmesh(0)->GetVertex(1), {1, -3, 0}));
    EXPECT_TRUE(Near(*l_pCylinder->GetSubmesh(0)->GetVertex(8), {0, -3, 0}));
    EXPECT_FLOAT_EQ(static_cast<CylindricMesh&>(*l_pCylinder).GetHeight(), 3.0f);
}

// A cone is refused below three sides, with its line; a cylinder stays empty below two, without one.
TEST_F(PrimitiveTest, TooFewSidesBuildNothing)
{
    const std::pair<Mesh::eTYPE, unsigned int> l_fewest[] = {{Mesh::eCone, 3}, {Mesh::eCylinder, 2}};
    for (const auto& [l_eType, l_fewestSides] : l_fewest)
    {
        for (unsigned int l_sides = 0; l_sides < l_fewestSides; ++l_sides)
        {
            const MeshPtr l_pMesh = Create(l_eType, {l_sides}, {1, 1}, "few");
            ASSERT_FALSE(l_pMesh.null());
            EXPECT_EQ(l_pMesh->GetNbSubmeshes(), 0u) << l_sides << " sides";
            // The same name is used in the next round, so the manager is emptied first.
            Velmor3D::MeshManager::Clear();
        }
    }
    // Three lines for cones of 0, 1 and 2 sides; the cylinders of 0 and 1 side add nothing.
    const std::vector<std::string> l_expected = {"Cone - few - Nb Faces : 0, at least 3 needed",
                                                 "Cone - few - Nb Faces : 1, at least 3 needed",
                                                 "Cone - few - Nb Faces : 2, at least 3 needed"};
    EXPECT_EQ(LogLines(), l_expected);
}

// Its two circle points face each other across the axis: the caps and the side lie flat in the xy plane.
TEST_F(PrimitiveTest, CylinderOfTwoSidesBuildsFlat)
{
    const MeshPtr l_pMesh = Create(Mesh::eCylinder, {2}, {1, 1}, "y");
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 1u);
    const auto& l_pSubmesh = l_pMesh->GetSubmesh(0);
    const std::vector<Point3> l_vertices = {{1, 0, 0},  {1, 1, 0}, {-1, 0, 0},
                                            {-1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    ASSERT_EQ(l_pSubmesh->GetNbVertex(), l_vertices.size());
    for (unsigned int l_index = 0; l_index < l_vertices.size(); ++l_index)
    {
        // The tolerance is needed because the sine of a half turn is not exactly 0 in floats.
        EXPECT_TRUE(Near(*l_pSubmesh->GetVertex(l_index), l_vertices[l_index], 1e-6f))
            << "vertex " << l_index;
    }
    ASSERT_EQ(l_pSubmesh->GetNbSmoothGroups(), 3u);
    // Group 0 is the cap at y = 0 with n faces, group 1 the side with 2n, and group 2 the cap at
    // the height with n.
    EXPECT_EQ(l_pSubmesh->GetSmoothGroup(0)->faces.size(), 2u);
    EXPECT_EQ(l_pSubmesh->GetSmoothGroup(1)->faces.size(), 4u);
    EXPECT_EQ(l_pSubmesh->GetSmoothGroup(2)->faces.size(), 2u);
    EXPECT_EQ(Indices(*l_pSubmesh->GetSmoothGroup(0)->faces[0]), (std::vector<unsigned int>{2, 0, 5}));
    // The second side starts at circle point 1, index 2, and must wrap round to point 0, whose two
    // vertices are 0 and 1.
    EXPECT_EQ(Indices(*l_pSubmesh->GetSmoothGroup(1)->faces[2]), (std::vector<unsigned int>{2, 0, 1}));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Cylindre - y - NbVertex : 6"});
}

TEST_F(PrimitiveTest, CountsBeyondWhatASubmeshHoldsBuildNothing)
{
    // With this largest 32-bit value, sides + 2 would wrap to 1 and subdivisions + 1 to 0, so a
    // check made after such sums would let it pass.
    const unsigned int l_all = 0xFFFFFFFFu;
    EXPECT_EQ(Create(Mesh::eCone, {l_all}, {1, 1}, "c")->GetNbSubmeshes(), 0u);
    // Here 2n + 2 = 120000002 vertices and 4n = 240000000 faces still fit in 32 bits, so the
    // refusal does not hang on these counts wrapping.
    EXPECT_EQ(Create(Mesh::eCylinder, {60000000}, {1, 1}, "y")->GetNbSubmeshes(), 0u);
    // One zero count does not make the plane small enough: each count is one less than the cells
    // in its direction, so the other still decides.
    EXPECT_EQ(Create(Mesh::ePlane, {l_all, 0}, {1, 1}, "p")->GetNbSubmeshes(), 0u);
    EXPECT_EQ(Create(Mesh::ePlane, {l_all, l_all}, {1, 1}, "q")->GetNbSubmeshes(), 0u);
    const std::vector<std::string> l_expected = {
        "Cone - c - Nb Faces : 4294967295, more than a submesh holds",
        "Cylindre - y - Nb Faces : 60000000, more than a submesh holds",
        "Plane - p - SubDivisions : 4294967295 x 0, more than a submesh holds",
        "Plane - q - SubDivisions : 4294967295 x 4294967295, more than a "
        "submesh holds"};
    EXPECT_EQ(LogLines(), l_expected);
}

TEST_F(PrimitiveTest, CylinderOfThreeSides)
{
    const MeshPtr l_pMesh = Create(Mesh::eCylinder, {3}, {1, 1}, "y");
    const auto& l_pSubmesh = l_pMesh->GetSubmesh(0);
    // Three sides are the fewest that enclose a volume: 2 * 3 + 2 = 8 vertices, with 3, 6 and 3
    // faces in the groups.
    EXPECT_EQ(l_pSubmesh->GetNbVertex(), 8u);
    ASSERT_EQ(l_pSubmesh->GetNbSmoothGroups(), 3u);
    EXPECT_EQ(l_pSubmesh->GetSmoothGroup(0)->faces.size(), 3u);
    EXPECT_EQ(l_pSubmesh->GetSmoothGroup(1)->faces.size(), 6u);
    EXPECT_EQ(l_pSubmesh->GetSmoothGroup(2)->faces.size(), 3u);
    EXPECT_TRUE(Logged("Cylindre - y - NbVertex : 8"));
}

TEST_F(PrimitiveTest, FirstSideFaceOfACylinder)
{
    const MeshPtr l_pMesh = Create(Mesh::eCylinder, {4}, {1, 1});
    const Velmor3D::Face& l_face = *l_pMesh->GetSubmesh(0)->GetSmoothGroup(1)->faces[0];
    const std::vector<Point3> l_corners = Corners(l_face);
    // Each side is a rectangle cut into two triangles. The first takes this point and the next at
    // y = 0, then the next at the height, so u goes from 1 to 0.75 and v rises from 0 to 1.
    EXPECT_TRUE(Near(l_corners[0], {1, 0, 0}));
    EXPECT_TRUE(Near(l_corners[1], {0, 0, 1}));
    EXPECT_TRUE(Near(l_corners[2], {0, 1, 1}));
    EXPECT_TRUE(Near(TexCoord(l_face, 0), {1, 0, 0}));
    EXPECT_TRUE(Near(TexCoord(l_face, 1), {0.75f, 0, 0}));
    EXPECT_TRUE(Near(TexCoord(l_face, 2), {0.75f, 1, 0}));
    // Both vectors are brought to length 1 because the flat normal's length need not be 1. The
    // side between +x and +z faces halfway between them.
    EXPECT_TRUE(Near(FlatNormal(l_face).GetNormalised(), Point3(1, 0, 1).GetNormalised()));
}

TEST_F(PrimitiveTest, CirclePointsDoNotDriftWithManySides)
{
    // Adding up a rounded step 20000 times would build up an error that is largest at the last
    // point. That point must lie one step, about 0.000314 radians, short of a full turn, and the
    // tolerance of 0.00001 is a small part of that step.
    const unsigned int l_sides = 20000;
    const MeshPtr l_pMesh = Create(Mesh::eCone, {l_sides}, {1, 1});
    ASSERT_EQ(l_pMesh->GetNbVertex(), l_sides + 2);
    const float l_lastAngle = -Velmor::Math::PiMult2 / float(l_sides);
    EXPECT_TRUE(Near(*l_pMesh->GetSubmesh(0)->GetVertex(l_sides - 1),
                     {std::cos(l_lastAngle), 0.0f, std::sin(l_lastAngle)}, 1e-5f));
}

TEST_F(PrimitiveTest, DiscsWithoutRadiusMapToTheCentreOfThePicture)
{
    for (const Mesh::eTYPE l_eType : {Mesh::eCone, Mesh::eCylinder})
    {
        // The sizes are height 1 and radius 0. A disc mapping that divides by the radius meets 0 /
        // 0 here, which gives NaN, so the corners of each face are checked.
        const MeshPtr l_pMesh = Create(l_eType, {5}, {1, 0}, l_eType == Mesh::eCone ? "c" : "y");
        for (const auto& l_pFace : Faces(*l_pMesh))
        {
            for (size_t l_corner = 0; l_corner < 3; ++l_corner)
            {
                EXPECT_FALSE(std::isnan(TexCoord(*l_pFace, l_corner)[0]) ||
                             std::isnan(TexCoord(*l_pFace, l_corner)[1]));
            }
        }
        const auto& l_cap = *l_pMesh->GetSubmesh(0)->GetSmoothGroup(0)->faces[0];
        // Without a radius, the rim corners take the centre's coordinates.
        EXPECT_TRUE(Near(TexCoord(l_cap, 0), {0.5f, 0.5f, 0}));
        EXPECT_TRUE(Near(TexCoord(l_cap, 1), {0.5f, 0.5f, 0}));
    }
}

TEST_F(PrimitiveTest, CubeFirstFaceLooksDown)
{
    const MeshPtr l_pMesh = Create(Mesh::eCube, {}, {2, 2, 2}, "box");
    // The stored face normal is read below, so the normals have to be set first.
    l_pMesh->SetNormals(false);
    const Velmor3D::Face& l_face = *l_pMesh->GetSubmesh(0)->GetSmoothGroup(0)->faces[0];
    EXPECT_EQ(Indices(l_face), (std::vector<unsigned int>{3, 2, 1}));
    const std::vector<Point3> l_corners = Corners(l_face);
    // Seen from outside, the corners run clockwise. By the right-hand rule the edges (2, 0, 0) and
    // (2, 0, -2) give (0, 4, 0), which points into the cube, and the stored normal is the opposite
    // direction. New faces must keep this winding to face out.
    EXPECT_TRUE(Near(l_corners[0], {-1, -1, 1}));
    EXPECT_TRUE(Near(l_corners[1], {1, -1, 1}));
    EXPECT_TRUE(Near(l_corners[2], {1, -1, -1}));
    EXPECT_TRUE(Near(l_face.faceNormal, {0, -1, 0}));
    EXPECT_TRUE(Logged("CubicMesh - box - NbVertex : 8"));
    const CubicMesh& l_cube = static_cast<CubicMesh&>(*Create(Mesh::eCube, {}, {-2, 3, 4}, "mirrored"));
    // A cube keeps the sign of its width, unlike the heights of cones and cylinders and the width
    // of a plane.
    EXPECT_FLOAT_EQ(l_cube.GetWidth(), -2.0f);
}

namespace
{
// Subdivisions are the cuts inside the plane, so 0 is valid and means a single cell in that
// direction.
struct PlaneCase
{
    const char* name;
    float width;
    float length;
    unsigned int subDivisionsX;
    unsigned int subDivisionsY;
    unsigned int vertices;
};

void PrintTo(const PlaneCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class PlaneFacing : public PrimitiveTest, public ::testing::WithParamInterface<PlaneCase>
{
};
} // namespace

TEST_P(PlaneFacing, EveryFaceLooksUp)
{
    const PlaneCase& l_case = GetParam();
    const MeshPtr l_pMesh =
        Create(Mesh::ePlane, {l_case.subDivisionsX, l_case.subDivisionsY}, {l_case.width, l_case.length});
    EXPECT_EQ(l_pMesh->GetNbVertex(), l_case.vertices);
    // n subdivisions make n + 1 cells, and each cell has two triangles: 3 and 2 give 2 * 4 * 3 =
    // 24 faces.
    EXPECT_EQ(l_pMesh->GetNbFaces(), 2 * (l_case.subDivisionsX + 1) * (l_case.subDivisionsY + 1));
    for (const auto& l_pFace : Faces(*l_pMesh))
    {
        EXPECT_TRUE(Near(FlatNormal(*l_pFace).GetNormalised(), {0, 1, 0}));
    }
    l_pMesh->ComputeContainers();
    // The plane reaches from the origin to positive x and z even for negative sizes: width -3 ends
    // at x = 3. Otherwise one negative size would mirror the plane and turn its faces down.
    EXPECT_TRUE(
        Near(l_pMesh->GetComboBox()->GetMax(), {std::fabs(l_case.width), 0, std::fabs(l_case.length)}));
}

// The vertex counts are (x + 2) * (y + 2), since n cuts leave n + 2 grid lines: 3 and 2 give 5 * 4
// = 20.
INSTANTIATE_TEST_SUITE_P(Primitives, PlaneFacing,
                         ::testing::Values(PlaneCase{"OneByOne", 2, 4, 1, 1, 9},
                                           PlaneCase{"ColumnsOnly", 2, 4, 2, 0, 8},
                                           PlaneCase{"NegativeWidth", -3, 1, 0, 0, 4},
                                           PlaneCase{"NegativeLength", 1, -1, 3, 2, 20}),
                         [](const ::testing::TestParamInfo<PlaneCase>& p_info)
                         { return std::string(p_info.param.name); });

TEST_F(PrimitiveTest, PlaneCells)
{
    const MeshPtr l_pMesh = Create(Mesh::ePlane, {1, 1}, {2, 4}, "p");
    const auto& l_pSubmesh = l_pMesh->GetSubmesh(0);
    // Vertices are numbered along z first and then along x, three to a column here, so index 4 = 1
    // * 3 + 1 is the middle of the 2 by 4 plane.
    EXPECT_TRUE(Near(*l_pSubmesh->GetVertex(4), {1, 0, 2}));
    const auto& l_faces = l_pSubmesh->GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 8u);
    // The two triangles of a cell share the diagonal from 0 to 4, and the second starts where the
    // first ended.
    EXPECT_EQ(Indices(*l_faces[0]), (std::vector<unsigned int>{0, 3, 4}));
    EXPECT_EQ(Indices(*l_faces[1]), (std::vector<unsigned int>{4, 1, 0}));
    const std::vector<Point3> l_first = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}};
    const std::vector<Point3> l_second = {{0.5f, 0.5f, 0}, {0, 0.5f, 0}, {0, 0, 0}};
    for (size_t l_corner = 0; l_corner < 3; ++l_corner)
    {
        EXPECT_TRUE(Near(TexCoord(*l_faces[0], l_corner), l_first[l_corner]));
        EXPECT_TRUE(Near(TexCoord(*l_faces[1], l_corner), l_second[l_corner]));
    }
    // The second column's first cell.
    EXPECT_FLOAT_EQ(TexCoord(*l_faces[4], 0)[1], 1.0f);
    // v does not start again at 0 in a new column. It carries on after the two cells of 0.5 in the
    // first one, so this cell runs from 1 to 1.5.
    EXPECT_FLOAT_EQ(TexCoord(*l_faces[4], 2)[1], 1.5f);
    EXPECT_TRUE(Logged("Plane - p - NbVertex : 9"));

    const MeshPtr l_pColumns = Create(Mesh::ePlane, {2, 0}, {2, 4}, "q");
    const auto& l_columns = l_pColumns->GetSubmesh(0)->GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_columns.size(), 6u);
    // Without cuts along z a column has two vertices and one cell, so face 4 opens the third
    // column: its corners are 4 and 5 on one side, 6 and 7 on the other.
    EXPECT_EQ(Indices(*l_columns[4]), (std::vector<unsigned int>{4, 6, 7}));
    EXPECT_EQ(Indices(*l_columns[5]), (std::vector<unsigned int>{7, 5, 4}));

    const PlaneMesh& l_plane = static_cast<PlaneMesh&>(*Create(Mesh::ePlane, {0, 0}, {-3, 1}, "r"));
    EXPECT_FLOAT_EQ(l_plane.GetWidth(), 3.0f);
}

TEST_F(PrimitiveTest, ModifyRebuildsFromScratch)
{
    ConicMesh& l_cone = static_cast<ConicMesh&>(*Create(Mesh::eCone, {4}, {2, 1}, "c"));
    // The containers are computed first so that the null box below shows that Modify discards them
    // with the old geometry.
    l_cone.ComputeContainers();
    // Modify takes the radius before the height, the opposite of the size list given to Create.
    l_cone.Modify(3.0f, 5.0f, 6);
    EXPECT_FLOAT_EQ(l_cone.GetRadius(), 3.0f);
    EXPECT_FLOAT_EQ(l_cone.GetHeight(), 5.0f);
    // A count of 1 shows that the old submesh was replaced, not joined by a second; six sides give
    // 6 + 2 = 8 vertices.
    EXPECT_EQ(l_cone.GetNbSubmeshes(), 1u);
    EXPECT_EQ(l_cone.GetNbVertex(), 8u);
    EXPECT_TRUE(l_cone.GetComboBox().null());

    // One side is too few, so this mesh starts empty; Modify must be able to fill it afterwards.
    CylindricMesh& l_cylinder = static_cast<CylindricMesh&>(*Create(Mesh::eCylinder, {1}, {1, 1}, "y"));
    ASSERT_EQ(l_cylinder.GetNbSubmeshes(), 0u);
    l_cylinder.Modify(1.0f, 2.0f, 3);
    EXPECT_EQ(l_cylinder.GetNbVertex(), 8u);

    PlaneMesh& l_plane = static_cast<PlaneMesh&>(*Create(Mesh::ePlane, {0, 0}, {1, 1}, "p"));
    // Two cuts by none give (2 + 2) * (0 + 2) = 8 vertices.
    l_plane.Modify(2.0f, 4.0f, 2, 0);
    EXPECT_EQ(l_plane.GetSubDivisionsX(), 2u);
    EXPECT_EQ(l_plane.GetSubDivisionsY(), 0u);
    EXPECT_EQ(l_plane.GetNbVertex(), 8u);

    CubicMesh& l_cube = static_cast<CubicMesh&>(*Create(Mesh::eCube, {}, {1, 1, 1}, "b"));
    l_cube.Modify(2.0f, 4.0f, 6.0f);
    l_cube.ComputeContainers();
    // The cube is centred on the origin, so the sizes 2, 4 and 6 reach to 1, 2 and 3.
    EXPECT_TRUE(Near(l_cube.GetComboBox()->GetMax(), {1, 2, 3}));
    EXPECT_EQ(l_cube.GetNbFaces(), 12u);
}
