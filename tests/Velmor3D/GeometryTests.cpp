/*
 * Checks a geometry through the calls that reach the recorded renderer and through the log: when
 * its buffers are built, in what order it is drawn, what it writes to a scene file and where a ray
 * meets it. CreateBuffers or the scene's CreateList uploads the mesh first; Render then draws it,
 * rebuilding once if a subdivision came in between. The CallRecorder is shared, so calls made
 * during setup count until a test clears it or goes through Rendered(). The writer and ray tests
 * run once for each row of their tables.
 */
#include "SceneEngine.h"

#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/Ray.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Quaternion.h>

#include <cmath>
#include <sstream>

using namespace Velmor3D;
using Velmor::Math::Angle;
using Velmor::Math::PiDiv2;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;
using Point3 = Velmor::Math::Point<float, 3>;

namespace
{
class GeometryTest : public SceneEngine
{
protected:
    // A drawing of the geometry: its placement, the passes around each submesh and its removal.
    static std::vector<std::string> DrawCalls()
    {
        return CallsAndTargets({"RenderSystem::ApplyTransformations", "PassRenderer::Apply",
                                "SubmeshRenderer::Draw", "PassRenderer::Remove",
                                "RenderSystem::RemoveTransformations"});
    }

    // Draws p_geometry once and tells whether a submesh was drawn. The recorder is left holding
    // that drawing's calls, so a test can go on to inspect them.
    static bool Rendered(Geometry& p_geometry)
    {
        CallRecorder::Instance().Clear();
        p_geometry.Render(eTriangles);
        return !CallRecorder::Instance().CallsTo("SubmeshRenderer::Draw").empty();
    }
};
} // namespace

// Building and drawing reach a geometry by different ways: CreateList finds the cube without a
// parent, while Scene::Render draws it only once a node holds it.
TEST_F(GeometryTest, APrimitiveHangsOnNoNodeAndIsBuiltButDrawnByNothingUntilAttached)
{
    const GeometryPtr l_pCube =
        m_pScene->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, std::vector<float>{1.0f, 1.0f, 1.0f});
    EXPECT_EQ(l_pCube->GetParent(), nullptr);
    m_pScene->CreateList(eFlat, false);
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Initialise").size(), 1u);
    EXPECT_TRUE(l_pCube->HasListsCreated());
    CallRecorder::Instance().Clear();
    m_pScene->Render(eTriangles, 0.0f);
    EXPECT_TRUE(DrawCalls().empty());

    m_pScene->GetRootNode()->AttachGeometry(l_pCube.get());
    m_pScene->Render(eTriangles, 0.0f);
    EXPECT_EQ(DrawCalls().size(), 5u);
}

TEST_F(GeometryTest, BuildingUploadsTheNormalsOfEverySubmeshThenItsBuffersAndAddsTheCountsReadBefore)
{
    const GeometryPtr l_pCube =
        m_pScene->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, std::vector<float>{1.0f, 1.0f, 1.0f});
    // Naming the log file again starts it empty, so LogLines() below holds only what CreateBuffers
    // logs.
    Velmor3D::Log::SetFileName(m_log);
    CallRecorder::Instance().Clear();
    // CreateBuffers adds to these counters instead of setting them: 1 + 12 faces gives 13, and 2 +
    // 8 vertices gives 10.
    unsigned int l_nbFaces = 1;
    unsigned int l_nbVertex = 2;
    l_pCube->CreateBuffers(eSmooth, l_nbFaces, l_nbVertex);
    EXPECT_EQ(l_nbFaces, 13u);
    EXPECT_EQ(l_nbVertex, 10u);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Buffer3D::Initialise", "Buffer3D::Initialise",
                                                     "Buffer3D::Initialise", "SubmeshRenderer::Initialise"}));
    // 12 triangles have 36 corners, and 36 normals of 3 floats make 108 values.
    EXPECT_EQ(CallRecorder::Instance().CallsTo("Buffer3D::Initialise")[0].m_arguments, "108 ")
        << "the normals of the 36 corners";
    EXPECT_TRUE(l_pCube->HasListsCreated());
    EXPECT_TRUE(l_pCube->GetMesh()->IsOk());
    EXPECT_EQ(l_pCube->GetMesh()->GetNormalsMode(), eSmooth);
    // The 1 says that there is a mesh; a geometry without one logs 0. The second line gives the
    // mesh's own counts, not the running totals 10 and 13.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Geometry :: CreateBuffers - 1",
                                        "Geometry :: CreateBuffers - NbVertex : 8, NbFaces : 12"}));
}

// An empty mesh becomes valid when built, yet the geometry does not count as having lists, and
// Render sends nothing, not even the placement.
TEST_F(GeometryTest, AMeshWithoutSubmeshIsBuiltButNeverDrawn)
{
    const GeometryPtr l_pEmpty = Geometry::Create(MeshManager::CreateMesh("Empty", {}, {}, Mesh::eCustom),
                                                  m_pScene->GetRootNode(), "Empty");
    unsigned int l_nbFaces = 4;
    unsigned int l_nbVertex = 5;
    l_pEmpty->CreateBuffers(eFlat, l_nbFaces, l_nbVertex);
    EXPECT_EQ(l_nbFaces, 4u);
    EXPECT_EQ(l_nbVertex, 5u);
    EXPECT_FALSE(l_pEmpty->HasListsCreated());
    EXPECT_TRUE(l_pEmpty->GetMesh()->IsOk());
    CallRecorder::Instance().Clear();
    l_pEmpty->Render(eTriangles);
    EXPECT_TRUE(Functions().empty());
}

// A null mesh is allowed: building, subdividing and drawing must all return without using it and
// leave the counters as they were.
TEST_F(GeometryTest, WithoutMeshNothingIsBuiltDrawnOrSubdivided)
{
    const GeometryPtr l_pBare = Geometry::Create(Geometry::MeshPtr(), m_pScene->GetRootNode(), "Bare");
    unsigned int l_nbFaces = 4;
    unsigned int l_nbVertex = 5;
    l_pBare->CreateBuffers(eFlat, l_nbFaces, l_nbVertex);
    l_pBare->Subdivide(0, eLoop);
    l_pBare->Render(eTriangles);
    EXPECT_EQ(l_nbFaces, 4u);
    EXPECT_EQ(l_nbVertex, 5u);
    EXPECT_FALSE(l_pBare->HasListsCreated());
    EXPECT_TRUE(Functions().empty());
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Geometry :: CreateBuffers - 0"}));
}

TEST_F(GeometryTest, DrawsItsSubmeshesBetweenItsPlacementAndItsRemoval)
{
    const GeometryPtr l_pCube = BuiltCube();
    l_pCube->SetPosition(Point3(0.5f, 1.0f, 2.0f));
    l_pCube->SetOrientation(Quaternion(Point3(0.0f, 0.0f, 1.0f), Angle(PiDiv2)));
    // Compares addresses: position and centre are one stored point, not two equal copies.
    EXPECT_EQ(&l_pCube->GetPosition(), &l_pCube->GetCenter());
    ASSERT_TRUE(Rendered(*l_pCube));

    const std::string l_pass = Address(MaterialManager::GetDefaultMaterial()->GetPass(0).get());
    const std::string l_submesh = Address(l_pCube->GetMesh()->GetSubmesh(0).get());
    // After the @ stands the call's first argument: the position's x for the placement, an address
    // for the pass and the submesh, nothing for the removal.
    EXPECT_EQ(DrawCalls(), (std::vector<std::string>{
                               "RenderSystem::ApplyTransformations@0.5", "PassRenderer::Apply@" + l_pass,
                               "SubmeshRenderer::Draw@" + l_submesh, "PassRenderer::Remove@" + l_pass,
                               "RenderSystem::RemoveTransformations@"}));
    // The placement carries the position, then the 16 matrix values. The matrix comes from the
    // geometry itself, so the check is that it is passed on whole, not how a quaternion becomes a
    // matrix.
    float l_matrix[16];
    l_pCube->GetOrientation().ToRotationMatrix(l_matrix);
    std::ostringstream l_expected;
    l_expected << "0.5 1 2 ";
    for (float l_value : l_matrix)
    {
        l_expected << l_value << ' ';
    }
    EXPECT_EQ(CallRecorder::Instance().CallsTo("RenderSystem::ApplyTransformations")[0].m_arguments,
              l_expected.str());
}

TEST_F(GeometryTest, AHiddenGeometryIsNotDrawnAndKeepsItsBuffers)
{
    const GeometryPtr l_pCube = BuiltCube();
    l_pCube->SetVisible(false);
    EXPECT_FALSE(Rendered(*l_pCube));
    EXPECT_TRUE(Functions().empty());
    l_pCube->SetVisible(true);
    EXPECT_TRUE(Rendered(*l_pCube));
    // Rendered() cleared the recorder before this second drawing, so showing the cube again must
    // not upload its submesh anew.
    EXPECT_TRUE(CallRecorder::Instance().CallsTo("SubmeshRenderer::Initialise").empty());
}

TEST_F(GeometryTest, ASubdivisionRebuildsTheBuffersAtTheNextDrawingWithTheModeOfTheLastBuild)
{
    const GeometryPtr l_pCube = BuiltCube();
    unsigned int l_nbFaces = 0;
    unsigned int l_nbVertex = 0;
    l_pCube->CreateBuffers(eSmooth, l_nbFaces, l_nbVertex);

    // Valid indices end at GetNbSubmeshes() - 1, so this is the first one past the end; it must
    // not cause a rebuild.
    l_pCube->Subdivide(l_pCube->GetMesh()->GetNbSubmeshes(), eLoop);
    Velmor3D::Log::SetFileName(m_log);
    EXPECT_TRUE(Rendered(*l_pCube));
    EXPECT_TRUE(LogLines().empty()) << "an index out of range subdivides nothing";

    l_pCube->Subdivide(0, eLoop);
    EXPECT_TRUE(l_pCube->IsVisible());
    // The log restarts after Subdivide, so the build line found below can only come from the
    // drawing.
    Velmor3D::Log::SetFileName(m_log);
    EXPECT_TRUE(Rendered(*l_pCube));
    EXPECT_EQ(LogLines().front(), "Geometry :: CreateBuffers - 1");
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Initialise").size(), 1u);
    Velmor3D::Log::SetFileName(m_log);
    EXPECT_TRUE(Rendered(*l_pCube));
    EXPECT_TRUE(LogLines().empty()) << "rebuilt once";
}

namespace
{
struct WriteCase
{
    // Also becomes the suffix of the test's name, so it may hold no spaces or punctuation.
    const char* m_name;
    bool m_hasParent;
    bool m_hasMesh;
    std::string m_text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the raw bytes.
void PrintTo(const WriteCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class GeometryWriter : public GeometryTest, public ::testing::WithParamInterface<WriteCase>
{
protected:
    // Geometry, mesh and node get three different names, so that one written in the wrong place
    // shows in the text. A false flag gives a null pointer.
    GeometryPtr Make()
    {
        const Geometry::MeshPtr l_pMesh = GetParam().m_hasMesh
                                              ? MeshManager::CreateMesh("Crate", {}, {}, Mesh::eCustom)
                                              : Geometry::MeshPtr();
        const NodePtr l_pNode = GetParam().m_hasParent ? m_pScene->CreateSceneNode("Shelf") : NodePtr();
        return Geometry::Create(l_pMesh, l_pNode, "Box");
    }
};
} // namespace

TEST_P(GeometryWriter, WritesTheObjectBlock)
{
    const GeometryPtr l_pGeometry = Make();
    EXPECT_EQ(TextWritten([&l_pGeometry](File& p_file) { return l_pGeometry->Write(p_file); }),
              GetParam().m_text);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Writing Geometry Box"}));
}

TEST_P(GeometryWriter, FailsOnAFileItCannotWrite)
{
    const GeometryPtr l_pGeometry = Make();
    ExpectFailureOnReadOnlyFile([&l_pGeometry](File& p_file) { return l_pGeometry->Write(p_file); });
}

// The parent line depends on the node alone and the mesh block on the mesh alone. The file is the
// mesh's name, not the geometry's, with .vmsh added.
INSTANTIATE_TEST_SUITE_P(
    Geometry, GeometryWriter,
    ::testing::Values(WriteCase{"OnANode", true, true,
                                "object Box\n{\n"
                                "\tparent Shelf\n"
                                "\tmesh\n\t{\n\t\ttype custom\n\t\tfile Crate.vmsh\n\t}\n"
                                "}\n"},
                      WriteCase{"OnNoNode", false, true,
                                "object Box\n{\n"
                                "\tmesh\n\t{\n\t\ttype custom\n\t\tfile Crate.vmsh\n\t}\n"
                                "}\n"},
                      WriteCase{"WithoutMesh", true, false,
                                "object Box\n{\n"
                                "\tparent Shelf\n"
                                "}\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& p_info) { return std::string(p_info.param.m_name); });

namespace
{
struct RayCase
{
    const char* m_name;
    Point3 m_nodePosition;
    float m_nodeYaw;
    Point3 m_centre;
    float m_geometryYaw;
    Point3 m_origin;
    // Counted in lengths of the ray's direction; negative for a miss.
    float m_distance;
};

void PrintTo(const RayCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class GeometryRay : public GeometryTest, public ::testing::WithParamInterface<RayCase>
{
};
} // namespace

TEST_P(GeometryRay, MeasuresTheNearestFaceOfTheMeshWhereItIsDrawn)
{
    const GeometryPtr l_pCube = BuiltCube();
    const NodePtr l_pNode = m_pScene->CreateSceneNode("Holder");
    l_pNode->SetPosition(GetParam().m_nodePosition);
    l_pNode->SetOrientation(Quaternion(Point3(0.0f, 1.0f, 0.0f), Angle(GetParam().m_nodeYaw)));
    l_pNode->AttachGeometry(l_pCube.get());
    l_pCube->SetPosition(GetParam().m_centre);
    l_pCube->SetOrientation(Quaternion(Point3(0.0f, 1.0f, 0.0f), Angle(GetParam().m_geometryYaw)));

    // With a direction of length 2, the near face at z -0.5 is 9.5 away from z -10 and must be
    // measured as 4.75.
    const Ray l_ray(GetParam().m_origin, Point3(0.0f, 0.0f, 2.0f));
    SharedPtr<Face> l_pFace;
    SharedPtr<Submesh> l_pSubmesh;
    EXPECT_NEAR(Intersects(l_ray, l_pCube, &l_pFace, &l_pSubmesh), GetParam().m_distance, 1e-5f);
    // A miss leaves both output pointers null, and the checks further down need a hit.
    if (GetParam().m_distance < 0.0f)
    {
        EXPECT_TRUE(l_pFace.null());
        EXPECT_TRUE(l_pSubmesh.null());
        return;
    }
    ASSERT_EQ(l_pSubmesh, l_pCube->GetMesh()->GetSubmesh(0));
    ASSERT_FALSE(l_pFace.null());
    // Each corner must point to the very vertex the submesh holds at that index, so the face is
    // the mesh's own and not a moved copy.
    for (const Face::Corner& l_corner : l_pFace->corners)
    {
        EXPECT_EQ(l_pSubmesh->GetVertex(l_corner.vertex->index), l_corner.vertex);
    }
}

// A node at z 4 puts the near face at 3.5, so 13.5 / 2 = 6.75; a centre at z -4 gives 5.5 / 2 =
// 2.75. In CentreTurnedByTheNode the offset (0, 0, 2) turns to (-2, 0, 0), and 3 - 2 = 1 is the
// ray's x. Turned by 45 degrees, the cube has its near edge at z -sqrt(0.5), and at x 0.1 the face
// lies 0.1 farther. Aside passes the cube, whose side is at x 0.5, and Behind starts beyond it.
INSTANTIATE_TEST_SUITE_P(
    Geometry, GeometryRay,
    ::testing::Values(RayCase{"AtTheOrigin", Point3(), 0.0f, Point3(), 0.0f, Point3(0.0f, 0.0f, -10.0f),
                              4.75f},
                      RayCase{"MovedByItsNode", Point3(0.0f, 0.0f, 4.0f), 0.0f, Point3(), 0.0f,
                              Point3(0.0f, 0.0f, -10.0f), 6.75f},
                      RayCase{"MovedByItsCentre", Point3(), 0.0f, Point3(0.0f, 0.0f, -4.0f), 0.0f,
                              Point3(0.0f, 0.0f, -10.0f), 2.75f},
                      RayCase{"CentreTurnedByTheNode", Point3(3.0f, 0.0f, 0.0f), PiDiv2,
                              Point3(0.0f, 0.0f, 2.0f), 0.0f, Point3(1.0f, 0.0f, -10.0f), 4.75f},
                      RayCase{"TurnedOnItself", Point3(), 0.0f, Point3(), PiDiv2 / 2.0f,
                              Point3(0.1f, 0.0f, -10.0f), (10.0f - std::sqrt(0.5f) + 0.1f) / 2.0f},
                      RayCase{"Aside", Point3(), 0.0f, Point3(), 0.0f, Point3(2.0f, 0.0f, -10.0f), -1.0f},
                      RayCase{"Behind", Point3(), 0.0f, Point3(), 0.0f, Point3(0.0f, 0.0f, 10.0f), -1.0f}),
    [](const ::testing::TestParamInfo<RayCase>& p_info) { return std::string(p_info.param.m_name); });
