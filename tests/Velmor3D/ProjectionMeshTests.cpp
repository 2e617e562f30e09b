/*
 * Checks the mesh made by sweeping a closed outline along z, and the pattern of vertices that
 * holds such an outline. The sweep tests get a mesh from Create, which takes the number of steps
 * and the depth, then read its submesh back by vertex index, face index and smooth group. They
 * compare it with two shared tables, the outline's points and their v coordinates, so a change in
 * the order of vertices or faces shows up as a wrong index. The pattern tests fill patterns of
 * their own and look at insertion, reversal, closure and display.
 */
#include "MeshEngine.h"

#include <CallRecorder.h>

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/mesh/Pattern.h>
#include <Velmor3D/mesh/ProjectionMesh.h>

#include <sstream>
#include <string>
#include <vector>

using Velmor::Math::Vertex;
using Velmor::Templates::MakeShared;
using Velmor::Templates::SharedPtr;
using Velmor3D::Mesh;
using Velmor3D::MeshManager;
using Velmor3D::Pattern;
using Velmor3D::Submesh;

namespace
{
using ProjectionTest = MeshEngine;

// The profile the manager sweeps, as its pattern holds it once closed: (2, 4, 0) again in front.
const std::vector<Velmor::Math::Point<float, 3>> g_outline = {{2, 4, 0}, {0, 0, 0}, {0, 1, 0},
                                                              {1, 1, 0}, {0, 2, 0}, {2, 4, 0}};
// The sums of the squared segment lengths 20, 1, 1, 2 and 8, over their total 32.
const float g_v[6] = {0.0f, 0.625f, 0.65625f, 0.6875f, 0.75f, 1.0f};
} // namespace

// Depth 2 in 4 steps of (0, 0, 0.5). Ring 0, the pattern's five vertex objects, comes first; then each
// ring of the six entries of the closed outline, 24 vertices. The 4 × 5 quads make 40 faces, all in the
// last of the 7 groups.
TEST_F(ProjectionTest, ManagerSweepsItsClosedOutlineAlongZ)
{
    const MeshPtr l_pMesh = Create(Mesh::eProjection, {4}, {2});
    ASSERT_FALSE(l_pMesh.null());
    // The type value alone does not prove which class was built, so the object's own class is
    // checked too.
    EXPECT_NE(dynamic_cast<Velmor3D::ProjectionMesh*>(l_pMesh.get()), nullptr);
    EXPECT_EQ(l_pMesh->GetMeshType(), Mesh::eProjection);
    EXPECT_EQ(MeshManager::GetElementByName("m"), l_pMesh);
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 1u);
    const Submesh& l_submesh = *l_pMesh->GetSubmesh(0);
    ASSERT_EQ(l_submesh.GetNbSmoothGroups(), 7u);
    for (unsigned int l_group = 0; l_group < 6; ++l_group)
    {
        EXPECT_TRUE(l_submesh.GetSmoothGroup(l_group)->faces.empty()) << "group " << l_group;
    }
    EXPECT_EQ(l_submesh.GetSmoothGroup(6)->faces.size(), 40u);
    ASSERT_EQ(l_submesh.GetNbVertex(), 5u + 24u);
    for (unsigned int l_index = 0; l_index < 5; ++l_index)
    {
        EXPECT_TRUE(Near(*l_submesh.GetVertex(l_index), g_outline[l_index])) << "vertex " << l_index;
    }
    for (unsigned int l_ring = 1; l_ring <= 4; ++l_ring)
    {
        for (unsigned int k = 0; k < 6; ++k)
        {
            // Ring 0 holds 5 vertices and each later ring 6, so ring 2, entry 3 is vertex 5 + 6 +
            // 3 = 14, expected at (1, 1, 1). The last one, ring 4, entry 5, is vertex 28.
            const unsigned int l_index = 5 + 6 * (l_ring - 1) + k;
            EXPECT_TRUE(
                Near(*l_submesh.GetVertex(l_index), g_outline[k] + Point3(0, 0, 0.5f * float(l_ring))))
                << "ring " << l_ring << " vertex " << k;
        }
    }
    // The renderer's triangles take 9 values for each face, 360 in all.
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 40u * 9u);
}

namespace
{
// One quad of the sweep and the vertex indices of its two faces. Steps count from 0 but segments
// from 1, because segment h ends at entry h of the outline.
struct QuadCase
{
    const char* name;
    unsigned int step;
    unsigned int segment;
    // The order counts in the comparison: the same three vertices wound the other way would fail.
    std::vector<int> first;
    std::vector<int> second;
};

// GoogleTest finds this overload through the namespace of QuadCase, and so must stay beside it; a
// failure then shows the case's name instead of its raw bytes.
void PrintTo(const QuadCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

// The mesh fixture is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class ProjectionQuad : public ProjectionTest, public ::testing::WithParamInterface<QuadCase>
{
};
} // namespace

// The quad of a step j and a segment h joins entries h - 1 and h of ring j to those of ring j + 1: the
// faces (a, b, c) and (c, d, a), u from j / 4 to (j + 1) / 4 and v along the outline. The outline's
// first and last entries are one vertex in ring 0, two in the later rings.
TEST_P(ProjectionQuad, JoinsTwoRingsOverOneSegment)
{
    const QuadCase& l_case = GetParam();
    const MeshPtr l_pMesh = Create(Mesh::eProjection, {4}, {2});
    const auto& l_faces = l_pMesh->GetSubmesh(0)->GetSmoothGroup(6)->faces;
    // Faces are stored step by step, 5 quads to a step and 2 faces to a quad. Step 3, segment 1 is
    // quad 15, faces 30 and 31.
    const size_t l_quad = 5 * size_t(l_case.step) + (l_case.segment - 1);
    const Velmor3D::Face& l_first = *l_faces[2 * l_quad];
    const Velmor3D::Face& l_second = *l_faces[2 * l_quad + 1];
    EXPECT_EQ(Indices(l_first), l_case.first);
    EXPECT_EQ(Indices(l_second), l_case.second);
    const float l_u0 = float(l_case.step) / 4.0f;
    const float l_u1 = float(l_case.step + 1) / 4.0f;
    // The table has one more entry than there are segments: segment 5 runs from g_v[4] = 0.75 to
    // g_v[5] = 1.
    const float l_v0 = g_v[l_case.segment - 1];
    const float l_v1 = g_v[l_case.segment];
    EXPECT_TRUE(Near(l_first.corners[0].texCoord, {l_u0, l_v0, 0}));
    EXPECT_TRUE(Near(l_first.corners[1].texCoord, {l_u1, l_v0, 0}));
    EXPECT_TRUE(Near(l_first.corners[2].texCoord, {l_u1, l_v1, 0}));
    EXPECT_TRUE(Near(l_second.corners[1].texCoord, {l_u0, l_v1, 0}));
}

// The four cases are the corners of the grid. In the first step, segment 5 ends on vertex 0 again,
// as ring 0 has no vertex of its own for the closing entry, while ring 1 has vertex 10 there. In
// the last step, ring 3 starts at vertex 17 and ring 4 at 23, so the same segment ends on 22 and
// 28.
INSTANTIATE_TEST_SUITE_P(Projection, ProjectionQuad,
                         ::testing::Values(QuadCase{"FirstOfTheFirstStep", 0, 1, {0, 1, 6}, {6, 5, 0}},
                                           QuadCase{"LastOfTheFirstStep", 0, 5, {4, 0, 10}, {10, 9, 4}},
                                           QuadCase{"FirstOfTheLastStep", 3, 1, {17, 18, 24}, {24, 23, 17}},
                                           QuadCase{"LastOfTheLastStep", 3, 5, {21, 22, 28}, {28, 27, 21}}),
                         [](const ::testing::TestParamInfo<QuadCase>& p_info)
                         { return std::string(p_info.param.name); });

// The outline now starts and ends on one vertex object: generating again does not extend it, and gives a
// second submesh like the first.
TEST_F(ProjectionTest, AnOutlineClosedOnOneVertexIsNotExtended)
{
    const MeshPtr l_pMesh = Create(Mesh::eProjection, {4}, {2});
    l_pMesh->GeneratePoints();
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 2u);
    // A seventh entry in the outline would give 5 + 28 vertices and 48 faces instead.
    EXPECT_EQ(l_pMesh->GetSubmesh(1)->GetNbVertex(), 5u + 24u);
    EXPECT_EQ(l_pMesh->GetSubmesh(1)->GetNbFaces(), 40u);
}

// With no step only ring 0 is left. The submesh still exists, with its 7 groups and the pattern's
// 5 vertices, but no quad joins anything.
TEST_F(ProjectionTest, NoStepLeavesThePatternAlone)
{
    const MeshPtr l_pMesh = Create(Mesh::eProjection, {0}, {2});
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 1u);
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetNbSmoothGroups(), 7u);
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetNbVertex(), 5u);
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetNbFaces(), 0u);
}

// The step count itself fits 32 bits, but 2 x 4000000000 x 5 is 40000000000 faces and does not.
// The product has to be refused before it wraps round to a small count; the mesh object is still
// returned, without a submesh, and one line is logged.
TEST_F(ProjectionTest, MoreStepsThanASubmeshHoldsBuildNothing)
{
    const MeshPtr l_pMesh = Create(Mesh::eProjection, {4000000000u}, {2});
    ASSERT_FALSE(l_pMesh.null());
    EXPECT_EQ(l_pMesh->GetNbSubmeshes(), 0u);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{
                  "ProjectionMesh - m - NbFaces : 2 x 4000000000 x 5, more than a submesh holds"});
}

namespace
{
class PatternTest : public MeshEngine
{
protected:
    // a, b and c at (0, 0, 0), (1, 0, 0), (1, 1, 0).
    void SetUp() override
    {
        MeshEngine::SetUp();
        for (const Point3& l_point : {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0)})
        {
            // Adding at the current count puts the vertex at the end, which keeps the points in
            // the order of the list.
            m_pattern.AddVertex(MakeShared<Vertex>(l_point), m_pattern.GetNumVertex());
        }
    }

    // The vertices are given as addresses, so that comparing two lists tells shared objects from
    // equal copies. The pointers own nothing and serve only while a pattern still holds the
    // vertices.
    std::vector<Vertex*> Objects(const Pattern& p_pattern) const
    {
        std::vector<Vertex*> l_objects;
        for (unsigned int l_index = 0; l_index < p_pattern.GetNumVertex(); ++l_index)
        {
            l_objects.push_back(p_pattern.GetVertex(l_index).get());
        }
        return l_objects;
    }

    Pattern m_pattern;
};
} // namespace

TEST_F(PatternTest, AddsBeforeAPositionOrAtTheEnd)
{
    const Pattern::VertexPtr l_pLast = MakeShared<Vertex>(5, 5, 5);
    // Position 7 is past the 3 vertices held, so the vertex goes to the end, at index 3, without
    // leaving a gap.
    m_pattern.AddVertex(l_pLast, 7);
    EXPECT_EQ(m_pattern.GetNumVertex(), 4u);
    EXPECT_EQ(m_pattern.GetVertex(3), l_pLast);
    // Reading past the end gives a null pointer.
    EXPECT_TRUE(m_pattern.GetVertex(4).null());
    const Pattern::VertexPtr l_pFirst = MakeShared<Vertex>(6, 6, 6);
    m_pattern.AddVertex(l_pFirst, 0);
    EXPECT_EQ(m_pattern.GetVertex(0), l_pFirst);
    const Pattern::VertexPtr l_pSecond = MakeShared<Vertex>(7, 7, 7);
    m_pattern.AddVertex(l_pSecond, 1);
    EXPECT_EQ(m_pattern.GetVertex(1), l_pSecond);
    // The two insertions moved the old first vertex from index 0 to index 2.
    EXPECT_TRUE(Near(*m_pattern.GetVertex(2), {0, 0, 0}));
    // A null vertex is ignored: the count stays at 3 + 3 = 6.
    m_pattern.AddVertex(Pattern::VertexPtr(), 0);
    EXPECT_EQ(m_pattern.GetNumVertex(), 6u);
}

TEST_F(PatternTest, ReversedHoldsTheSameVerticesBackwards)
{
    const std::vector<Vertex*> l_forwards = Objects(m_pattern);
    // Reversing gives a new pattern over the same vertex objects and leaves the source in its own
    // order.
    const SharedPtr<Pattern> l_pReversed = m_pattern.GetReversed();
    EXPECT_EQ(Objects(*l_pReversed), (std::vector<Vertex*>{l_forwards[2], l_forwards[1], l_forwards[0]}));
    EXPECT_EQ(Objects(m_pattern), l_forwards);
    // A copied pattern shares its vertices as well, so moving a vertex through one pattern moves
    // it in the other.
    const Pattern l_copy(m_pattern);
    EXPECT_EQ(Objects(l_copy), l_forwards);
}

namespace
{
// The points of a pattern in order, and whether it should count as closed.
struct ClosedCase
{
    const char* name;
    std::vector<Velmor::Math::Point<float, 3>> points;
    bool closed;
};

void PrintTo(const ClosedCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

// These cases need only a Pattern, so the fixture starts no engine.
class PatternClosure : public ::testing::TestWithParam<ClosedCase>
{
};
} // namespace

// By position: a last vertex of its own at the first one's place closes the pattern.
TEST_P(PatternClosure, ComparesTheEndsByPosition)
{
    Pattern l_pattern;
    for (const Velmor::Math::Point<float, 3>& l_point : GetParam().points)
    {
        // Each point gets a vertex object of its own, so no case can pass because its ends are the
        // same object.
        l_pattern.AddVertex(MakeShared<Vertex>(l_point), l_pattern.GetNumVertex());
    }
    EXPECT_EQ(l_pattern.IsClosed(), GetParam().closed);
}

// The tolerance lies between the two near cases: ends 1e-8 apart close the pattern, ends 1e-6
// apart do not. A single vertex is both first and last and so is closed, while an empty pattern
// has no ends to compare and is open.
INSTANTIATE_TEST_SUITE_P(
    Pattern, PatternClosure,
    ::testing::Values(ClosedCase{"BackToTheStart", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, true},
                      ClosedCase{"WithinTheTolerance", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1e-8f}}, true},
                      ClosedCase{"PastTheTolerance", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1e-6f}}, false},
                      ClosedCase{"Open", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false},
                      ClosedCase{"OneVertex", {{4, 5, 6}}, true}, ClosedCase{"Empty", {}, false}),
    [](const ::testing::TestParamInfo<ClosedCase>& p_info) { return std::string(p_info.param.name); });

TEST_F(PatternTest, DisplayHandsItselfToTheRenderSystem)
{
    // The recorder is shared, so earlier calls are dropped before the one under test is counted.
    CallRecorder::Instance().Clear();
    m_pattern.Display(Velmor3D::eLineStrip);
    const auto l_calls = CallRecorder::Instance().CallsTo("RenderSystem::DisplayPattern");
    ASSERT_EQ(l_calls.size(), 1u);
    std::ostringstream l_address;
    l_address << static_cast<const void*>(&m_pattern);
    // Each argument is recorded with a space after it: eLineStrip as 3, then the address, which
    // shows that the pattern itself was handed over and not a copy.
    EXPECT_EQ(l_calls[0].m_arguments, "3 " + l_address.str() + " ");
}
