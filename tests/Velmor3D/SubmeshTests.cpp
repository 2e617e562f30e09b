/*
 * Tests a submesh from construction to its file record by reading back what it leaves behind: its
 * renderer's buffers, the calls the recorder saw and the lines of the log. Many tests build one
 * triangle with AddOneFace, run one operation, and compare floats through Contents and
 * ExpectFloats. Two kinds of process-wide state steer the results: the shader switch, and the open
 * render windows, which decide whether edge lines are built together with the triangles. Where
 * calls are counted after a set-up, the recorder is cleared first. The record tests write real
 * files, read them back, and then feed the reader damaged ones.
 */
#include "MaterialEngine.h"
#include "SceneEngine.h"

#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <VelmorUtils/File.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Velmor3D;
using Velmor::String;
using Velmor::Math::Point;
using Velmor::Math::Vertex;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace
{
using Point3 = Point<float, 3>;
using Floats = std::vector<float>;

// Never instantiated: it only reaches the render system's protected switch.
struct ShaderSwitch : RenderSystem
{
    // The switch is static, so a value set here outlives the test that set it, and every submesh
    // built afterwards sizes its tangent buffer by it.
    static void Set(bool p_use) { sm_useShaders = p_use; }
};

Floats Contents(const SharedPtr<Buffer3D<float>>& p_pBuffer)
{
    // Copies the filled part, not the capacity: a buffer of size 9 with nothing filled gives an
    // empty vector. Being a copy, it stays as it was when the buffer is refilled.
    return Floats(p_pBuffer->GetBuffer(), p_pBuffer->GetBuffer() + p_pBuffer->GetFilled());
}

void ExpectFloats(const Floats& p_actual, const Floats& p_expected)
{
    // ASSERT_EQ returns from this helper only. On a length mismatch the loop never indexes past
    // the shorter vector, while the calling test goes on to its next check.
    ASSERT_EQ(p_actual.size(), p_expected.size());
    for (size_t l_index = 0; l_index < p_actual.size(); ++l_index)
    {
        EXPECT_NEAR(p_actual[l_index], p_expected[l_index], 1e-6f) << "float " << l_index;
    }
}

// Spells out values shared by several corners: Repeat({0, 0, 1}, 3) is the nine floats of one flat
// face. Zero times gives an empty vector.
Floats Repeat(const Floats& p_values, size_t p_times)
{
    Floats l_result;
    for (size_t l_time = 0; l_time < p_times; ++l_time)
    {
        l_result.insert(l_result.end(), p_values.begin(), p_values.end());
    }
    return l_result;
}

class SubmeshTest : public MaterialEngine
{
protected:
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so a test that stops while shaders are off
        // does not pass that setting on to the next one.
        ShaderSwitch::Set(true);
        MaterialEngine::TearDown();
    }

    // The face (0, 0, 0), (0, 1, 0), (1, 0, 0) with the texture coordinates (0, 0), (0, 1), (1, 0).
    static SharedPtr<Face> AddOneFace(Submesh& p_submesh)
    {
        // The submesh must have no vertices yet and at least one group, since the face below names
        // indices 0, 1 and 2 in group 0. By the right-hand rule this corner order points to -z,
        // yet the tests expect the normal (0, 0, 1): a face normal is (third - first) x (second -
        // first). Swapping two corners would flip every expected normal.
        p_submesh.AddVertex(0, 0, 0);
        p_submesh.AddVertex(0, 1, 0);
        p_submesh.AddVertex(1, 0, 0);
        const SharedPtr<Face> l_pFace = p_submesh.AddFace(0, 1, 2, 0);
        // The first corner is not set because a new face starts it at (0, 0). With these values u
        // grows along x, which is where the expected tangent (1, 0, 0) comes from.
        l_pFace->SetTexCoordV2(0, 1);
        l_pFace->SetTexCoordV3(1, 0);
        return l_pFace;
    }

    static bool LogHas(const std::vector<std::string>& p_lines, const std::string& p_line)
    {
        // Matches a whole log line, so a message with any extra prefix or ending does not count.
        return std::find(p_lines.begin(), p_lines.end(), p_line) != p_lines.end();
    }
};
} // namespace

TEST_F(SubmeshTest, ConstructionObtainsItsRendererAndNumbersItsGroups)
{
    Submesh l_submesh(2);
    // The full list is compared, so construction may make this one recorded call and no other.
    EXPECT_EQ(Functions(), std::vector<std::string>{"RenderSystem::_createSubmeshRenderer"});
    EXPECT_EQ(l_submesh.GetRenderer()->GetTarget(), &l_submesh);
    ASSERT_EQ(l_submesh.GetNbSmoothGroups(), 2u);
    EXPECT_EQ(l_submesh.GetSmoothGroup(0)->number, 1u);
    EXPECT_EQ(l_submesh.GetSmoothGroup(1)->number, 2u);
    EXPECT_TRUE(l_submesh.GetSmoothGroup(2).null());
    // A group made by the submesh is numbered one past the current count, here 3. A group handed
    // in keeps its own number, so group 3 carries 9: number and position are separate things.
    EXPECT_EQ(l_submesh.AddSmoothingGroup()->number, 3u);
    l_submesh.AddSmoothGroup(SharedPtr<SmoothingGroup>(new SmoothingGroup(9)));
    EXPECT_EQ(l_submesh.GetSmoothGroup(3)->number, 9u);
}

TEST_F(SubmeshTest, VerticesTakeTheirIndexAndCopiesShareEverything)
{
    Submesh l_submesh(1);
    const float l_xyz[3] = {7, 8, 9};
    EXPECT_EQ(l_submesh.AddVertex(1, 2, 3)->index, 0);
    EXPECT_EQ(l_submesh.AddVertex(Vertex(4, 5, 6, 42))->index, 1);
    EXPECT_EQ(l_submesh.AddVertex(l_xyz)->index, 2);
    EXPECT_EQ(l_submesh.AddVertex(SharedPtr<Vertex>(new Vertex(1, 2, 3)))->index, 3);
    EXPECT_EQ(l_submesh.GetNbVertex(), 4u);
    EXPECT_TRUE(l_submesh.GetVertex(4).null());
    // Vertices 0 and 3 both lie at (1, 2, 3), and the first match wins. No match gives -1; the
    // second search misses by 0.5 in z.
    EXPECT_EQ(l_submesh.IsInMyVertex(Vertex(1, 2, 3)), 0);
    EXPECT_EQ(l_submesh.IsInMyVertex(Vertex(4, 5, 6.5f)), -1);

    const Submesh l_copy(l_submesh);
    EXPECT_EQ(l_copy.GetRenderer(), l_submesh.GetRenderer());
    EXPECT_EQ(l_copy.GetVertex(0), l_submesh.GetVertex(0));
    EXPECT_EQ(l_copy.GetSmoothGroup(0), l_submesh.GetSmoothGroup(0));

    // The copy shares the vertex and group objects but has lists of its own, so emptying this
    // submesh leaves the copy's four vertices in place.
    l_submesh.Cleanup();
    EXPECT_EQ(l_submesh.GetNbVertex(), 0u);
    EXPECT_EQ(l_submesh.GetNbSmoothGroups(), 0u);
    EXPECT_EQ(l_copy.GetNbVertex(), 4u);
}

TEST_F(SubmeshTest, OneFaceFillsTheBuffersFaceByFaceAndEdgeByEdge)
{
    Submesh l_submesh(1);
    AddOneFace(l_submesh);
    l_submesh.GenerateBuffers();
    const SharedPtr<SubmeshRenderer> l_pRenderer = l_submesh.GetRenderer();
    ExpectFloats(Contents(l_pRenderer->GetTriangles()), {0, 0, 0, 0, 1, 0, 1, 0, 0});
    ExpectFloats(Contents(l_pRenderer->GetTrianglesTexCoords()), {0, 0, 0, 1, 1, 0});
    // Lines are stored as separate edges, corner 0 to 1, 1 to 2 and 2 to 0, with both ends written
    // out. One face therefore needs 3 * 2 * 3 = 18 position floats and 3 * 2 * 2 = 12 texture
    // floats.
    ExpectFloats(Contents(l_pRenderer->GetLines()), {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0});
    ExpectFloats(Contents(l_pRenderer->GetLinesTexCoords()), {0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0});

    l_submesh.SetNormals();
    l_submesh.CreateNormalsBuffer(eFlat);
    EXPECT_EQ(l_submesh.GetNormalsMode(), eFlat);
    ExpectFloats(Contents(l_pRenderer->GetTrianglesNormals()), Repeat({0, 0, 1}, 3));
    ExpectFloats(Contents(l_pRenderer->GetTrianglesTangents()), Repeat({1, 0, 0}, 3));
    EXPECT_EQ(Contents(l_pRenderer->GetLinesNormals()), Floats());

    l_submesh.GenerateBuffers();
    EXPECT_EQ(l_pRenderer->GetTriangles()->GetFilled(), 9u) << "refilled, not appended";

    // Mode 5 writes neither normals nor tangents, but the earlier fill is still dropped: the
    // capacity stays at 9 while the filled count goes to 0, so the flat normals do not linger.
    l_submesh.CreateNormalsBuffer(NormalsMode(5));
    EXPECT_EQ(l_pRenderer->GetTrianglesNormals()->GetSize(), 9u);
    EXPECT_EQ(l_pRenderer->GetTrianglesNormals()->GetFilled(), 0u);
    EXPECT_EQ(l_pRenderer->GetTrianglesTangents()->GetFilled(), 0u);
}

TEST_F(SubmeshTest, TheSmoothModeCarriesEachCornersVertexNormal)
{
    // Two faces folded along the edge from a to b: (0, 0, 1) and (-1, 0, 0) with right angles at a and
    // angles of pi/4 at b, so both get the normal halfway between.
    Submesh l_submesh(1);
    l_submesh.AddVertex(0, 0, 0);
    l_submesh.AddVertex(0, 1, 0);
    l_submesh.AddVertex(1, 0, 0);
    l_submesh.AddVertex(0, 0, -1);
    l_submesh.AddFace(0, 1, 2, 0);
    l_submesh.AddFace(0, 3, 1, 0);
    l_submesh.GenerateBuffers();
    l_submesh.SetNormals();
    // One SetNormals serves both modes. Flat repeats the face normal at its three corners and
    // ignores the shared edge.
    l_submesh.CreateNormalsBuffer(eFlat);
    ExpectFloats(Contents(l_submesh.GetRenderer()->GetTrianglesNormals()),
                 {0, 0, 1, 0, 0, 1, 0, 0, 1, -1, 0, 0, -1, 0, 0, -1, 0, 0});
    l_submesh.CreateNormalsBuffer(eSmooth);
    const float l_half = std::sqrt(0.5f);
    // At a and at b the two faces have equal angles, so (0, 0, 1) + (-1, 0, 0) normalises to
    // (-0.7071, 0, 0.7071). Vertex 2 belongs to the first face alone and keeps (0, 0, 1); vertex 3
    // belongs to the second alone and keeps (-1, 0, 0). The second face lists its corners as a, 3,
    // b, which is why the lone normal stands in the middle.
    ExpectFloats(
        Contents(l_submesh.GetRenderer()->GetTrianglesNormals()),
        {-l_half, 0, l_half, -l_half, 0, l_half, 0, 0, 1, -l_half, 0, l_half, -1, 0, 0, -l_half, 0, l_half});
}

TEST_F(SubmeshTest, EachFaceGrowsTheBuffersByWhatItWillWrite)
{
    for (const bool l_bShaders : {true, false})
    {
        // Must come before the submesh is built and given faces, because the tangent capacity is
        // decided as faces are added.
        ShaderSwitch::Set(l_bShaders);
        Submesh l_submesh(1);
        AddOneFace(l_submesh);
        l_submesh.AddFace(0, 2, 1, 0);
        l_submesh.AddFace(1, 2, 0, 0);
        const SharedPtr<SubmeshRenderer> l_pRenderer = l_submesh.GetRenderer();
        // The buffers are not indexed: three faces over the same three vertices still take 3 * 9
        // position floats, and likewise 3 * 6, 3 * 18 and 3 * 12 for the others. Room for lines is
        // included because no window is open.
        EXPECT_EQ(l_pRenderer->GetTriangles()->GetSize(), 27u);
        EXPECT_EQ(l_pRenderer->GetTrianglesTexCoords()->GetSize(), 18u);
        EXPECT_EQ(l_pRenderer->GetLines()->GetSize(), 54u);
        EXPECT_EQ(l_pRenderer->GetLinesTexCoords()->GetSize(), 36u);
        EXPECT_EQ(l_pRenderer->GetTrianglesTangents()->GetSize(), l_bShaders ? 27u : 0u);
        l_submesh.GenerateBuffers();
        l_submesh.SetNormals();
        l_submesh.CreateNormalsBuffer(eSmooth);
        EXPECT_EQ(l_pRenderer->GetTrianglesNormals()->GetFilled(), 27u);
        EXPECT_EQ(l_pRenderer->GetTrianglesTangents()->GetFilled(), l_bShaders ? 27u : 0u);
    }
}

TEST_F(SubmeshTest, AFaceOutsideTheSubmeshIsRefusedAndGrowsNothing)
{
    Submesh l_submesh(1);
    for (int l_index = 0; l_index < 5; ++l_index)
    {
        l_submesh.AddVertex(float(l_index), 0, 0);
    }
    Submesh l_other(1);
    const SharedPtr<Vertex> l_pForeign = l_other.AddVertex(0, 0, 0);
    // Index 5 is the first one past the five vertices, and group 1 the first past the single
    // group, so both calls test the exact bound.
    EXPECT_TRUE(l_submesh.AddFace(0, 1, 5, 0).null());
    EXPECT_TRUE(l_submesh.AddFace(0, 1, 2, 1).null());
    // The foreign vertex has index 0, which would be valid here. It can be refused only by
    // comparing the vertex itself, not its index.
    EXPECT_TRUE(l_submesh.AddFace(l_pForeign, l_submesh.GetVertex(1), l_submesh.GetVertex(2), 0).null());
    EXPECT_TRUE(
        l_submesh.AddFace(SharedPtr<Vertex>(), l_submesh.GetVertex(1), l_submesh.GetVertex(2), 0).null());
    EXPECT_EQ(l_submesh.GetNbFaces(), 0u);
    // Refusal has to come before the buffers grow; otherwise the capacities would no longer match
    // the faces held.
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetSize(), 0u);
    EXPECT_EQ(l_submesh.GetRenderer()->GetLines()->GetSize(), 0u);
}

TEST_F(SubmeshTest, AQuadIsTwoFacesSpanningTheTextureRectangle)
{
    Submesh l_submesh(1);
    for (int l_index = 0; l_index < 4; ++l_index)
    {
        l_submesh.AddVertex(float(l_index), 0, 0);
    }
    l_submesh.AddQuadFace(0, 1, 2, 3, 0, Point3(0, 0, 0), Point3(1, 1, 0));
    // The two halves are added independently: (0, 1, 2) is accepted, while (2, 9, 0) is refused. A
    // quad with one bad index thus leaves half of itself behind.
    l_submesh.AddQuadFace(0, 1, 2, 9, 0, Point3(0, 0, 0), Point3(1, 1, 0));
    const std::vector<SharedPtr<Face>>& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 3u) << "the face over vertex 9 is left out";
    const int l_indices[2][3] = {{0, 1, 2}, {2, 3, 0}};
    // The first two corners run along the lower side of the rectangle and the third is its far
    // corner. The second face starts at that far corner and returns to the first, so the halves
    // agree along the diagonal.
    const float l_texCoords[2][6] = {{0, 0, 1, 0, 1, 1}, {1, 1, 0, 1, 0, 0}};
    for (size_t l_face = 0; l_face < 2; ++l_face)
    {
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            const Face::Corner& l_actual = l_faces[l_face]->corners[l_corner];
            EXPECT_EQ(l_actual.vertex->index, l_indices[l_face][l_corner]);
            EXPECT_FLOAT_EQ(l_actual.texCoord[0], l_texCoords[l_face][2 * l_corner]);
            EXPECT_FLOAT_EQ(l_actual.texCoord[1], l_texCoords[l_face][2 * l_corner + 1]);
        }
    }
}

TEST_F(SubmeshTest, APolygonBecomesAFanInTheFirstGroup)
{
    Submesh l_submesh(1);
    l_submesh.AddVertex(0, 0, 0);
    l_submesh.AddVertex(1, 0, 0);
    l_submesh.ComputeFacesFromPolygonVertex();
    EXPECT_EQ(l_submesh.GetNbFaces(), 0u) << "two vertices make no fan";
    l_submesh.AddVertex(2, 1, 0);
    l_submesh.AddVertex(1, 2, 0);
    l_submesh.AddVertex(0, 1, 0);
    // The fan uses all vertices held, so n vertices give n - 2 faces: five give (0, 1, 2), (0, 2,
    // 3) and (0, 3, 4). The earlier call added none, so nothing is doubled here.
    l_submesh.ComputeFacesFromPolygonVertex();
    const std::vector<SharedPtr<Face>>& l_faces = l_submesh.GetSmoothGroup(0)->faces;
    ASSERT_EQ(l_faces.size(), 3u);
    for (size_t l_face = 0; l_face < 3; ++l_face)
    {
        EXPECT_EQ(l_faces[l_face]->corners[0].vertex->index, 0);
        EXPECT_EQ(l_faces[l_face]->corners[1].vertex->index, int(l_face) + 1);
        EXPECT_EQ(l_faces[l_face]->corners[2].vertex->index, int(l_face) + 2);
    }
    // No GenerateBuffers call is needed, as building the fan fills the buffers too. The texture
    // coordinates stay zero: 3 faces * 6 floats.
    ExpectFloats(Contents(l_submesh.GetRenderer()->GetTriangles()),
                 {0, 0, 0, 1, 0, 0, 2, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 1, 0});
    EXPECT_EQ(Contents(l_submesh.GetRenderer()->GetTrianglesTexCoords()), Floats(18, 0.0f));
}

TEST_F(SubmeshTest, ContainersBoundTheVertices)
{
    Submesh l_submesh;
    // Without vertices there is nothing to bound, and both containers stay null rather than
    // collapsing to a point at the origin.
    l_submesh.ComputeContainers();
    EXPECT_TRUE(l_submesh.GetComboBox().null());
    EXPECT_TRUE(l_submesh.GetSphere().null());
    l_submesh.AddVertex(1, 2, 3);
    l_submesh.AddVertex(-1, 5, 0);
    l_submesh.AddVertex(0, 0, 9);
    l_submesh.ComputeContainers();
    ASSERT_FALSE(l_submesh.GetComboBox().null());
    // The bounds are taken per coordinate, so neither corner need be a vertex: the smallest x
    // comes from the second vertex and the smallest y from the third.
    EXPECT_EQ(l_submesh.GetComboBox()->GetMin(), Point3(-1, 0, 0));
    EXPECT_EQ(l_submesh.GetComboBox()->GetMax(), Point3(1, 5, 9));
    // The sphere is centred on the box, and its radius is half the box diagonal: sqrt(1 + 6.25 +
    // 20.25), about 5.24. It encloses the box, though a tighter sphere around the vertices may
    // exist.
    EXPECT_EQ(l_submesh.GetSphere()->GetCenter(), Point3(0, 2.5f, 4.5f));
    EXPECT_FLOAT_EQ(l_submesh.GetSphere()->GetRadius(), Point3(1, 2.5f, 4.5f).GetLength());
}

TEST_F(SubmeshTest, MaterialsByNameAndTheDefaultOne)
{
    Submesh l_before;
    EXPECT_TRUE(l_before.GetMaterial().null()) << "no default material yet";
    EXPECT_EQ(l_before.GetMaterialName(), "");

    MaterialManager::Initialise();
    // Built after Initialise, so this submesh picks up the default material that the one above had
    // to do without.
    Submesh l_submesh;
    EXPECT_EQ(l_submesh.GetMaterial(), MaterialManager::GetDefaultMaterial());
    EXPECT_EQ(l_submesh.GetMaterialName(), "DefaultMaterial");
    const SharedPtr<Material> l_pBrick = MaterialManager::CreateMaterial("Brick", 1);
    l_submesh.SetMaterial("Brick");
    EXPECT_EQ(l_submesh.GetMaterial(), l_pBrick);
    EXPECT_EQ(l_submesh.GetMaterialName(), "Brick");
    l_submesh.SetMaterial("DefaultMaterial");
    EXPECT_EQ(l_submesh.GetMaterial(), MaterialManager::GetDefaultMaterial());

    // An unknown name clears the current material instead of keeping it. Reading a record behaves
    // differently: there an unknown name leaves the material as it was.
    l_submesh.SetMaterial("Missing");
    EXPECT_TRUE(LogHas(LogLines(), "Material null"));
    EXPECT_TRUE(l_submesh.GetMaterial().null());
    EXPECT_EQ(l_submesh.GetMaterialName(), "");
    l_submesh.SetMaterial(l_pBrick);
    EXPECT_EQ(l_submesh.GetMaterialName(), "Brick");
    ASSERT_TRUE(l_pBrick->SetName("Clay"));
    EXPECT_EQ(l_submesh.GetMaterialName(), "Clay") << "the name follows the material";
}

TEST_F(SubmeshTest, ApplyDrawsOncePerPassBetweenItsApplyAndRemove)
{
    Submesh l_submesh(1);
    AddOneFace(l_submesh);
    const SharedPtr<Material> l_pMaterial = MaterialManager::CreateMaterial("TwoPasses", 2);
    l_submesh.SetMaterial(l_pMaterial);
    CallRecorder::Instance().Clear();
    l_submesh.Apply(eLines);
    const std::string l_submeshAddress = Address(&l_submesh);
    std::vector<std::string> l_expected;
    // Each pass is closed before the next one opens. The expected list is built from the
    // material's own pass order, with addresses to tell the two passes apart.
    for (const SharedPtr<Pass>& l_pPass : l_pMaterial->GetPasses())
    {
        const std::string l_passAddress = Address(l_pPass.get());
        l_expected.push_back("PassRenderer::Apply@" + l_passAddress);
        l_expected.push_back("SubmeshRenderer::Draw@" + l_submeshAddress);
        l_expected.push_back("PassRenderer::Remove@" + l_passAddress);
    }
    EXPECT_EQ(CallsAndTargets({"PassRenderer::Apply", "SubmeshRenderer::Draw", "PassRenderer::Remove"}),
              l_expected);
    const std::vector<RecordedCall> l_draws = CallRecorder::Instance().CallsTo("SubmeshRenderer::Draw");
    ASSERT_EQ(l_draws.size(), 2u);
    for (size_t l_pass = 0; l_pass < 2; ++l_pass)
    {
        // The recorder joins the arguments with a space after each one: the submesh, the draw type
        // as a number (1 for eLines) and the pass.
        EXPECT_EQ(l_draws[l_pass].m_arguments,
                  l_submeshAddress + " 1 " + Address(l_pMaterial->GetPass(unsigned(l_pass)).get()) + " ");
    }
}

TEST_F(SubmeshTest, WithoutMaterialNothingIsDrawn)
{
    Submesh l_submesh(1);
    AddOneFace(l_submesh);
    // The pointer returned by CreateMaterial is not kept, so once the manager lets go nothing owns
    // the material. The null result below shows that a submesh refers to its material without
    // keeping it alive.
    l_submesh.SetMaterial(MaterialManager::CreateMaterial("Gone", 1));
    MaterialManager::Update();
    MaterialManager::RemoveElement(String("Gone"));
    EXPECT_TRUE(l_submesh.GetMaterial().null()) << "the material died with its last owner";
    l_submesh.SetMaterial("AlsoMissing");
    CallRecorder::Instance().Clear();
    l_submesh.Apply(eTriangles);
    EXPECT_TRUE(Functions().empty());
}

namespace
{
// Tied to AddOneFace: if its corners or texture coordinates change, these two lists must change
// with them.
const Floats g_oneFaceLines = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
const Floats g_oneFaceLineTexCoords = {0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0};

std::vector<std::string> InitialisedCounts()
{
    std::vector<std::string> l_counts;
    for (const RecordedCall& l_call : CallRecorder::Instance().CallsTo("Buffer3D::Initialise"))
    {
        // Each entry is the float count of one upload followed by a space, in upload order, so "18
        // " then "12 " means line positions first and their texture coordinates second.
        l_counts.push_back(l_call.m_arguments);
    }
    return l_counts;
}
} // namespace

// A 3D view draws no lines: while only such windows are open, a submesh builds the lines of its faces
// when it is first drawn as lines, and has them uploaded then.
TEST_F(SubmeshTest, UnderThreeDimensionalViewsTheLinesWaitForTheFirstDrawAsLines)
{
    int l_handle = 0;
    const SharedPtr<RenderWindow> l_pView =
        m_pRoot->CreateRenderWindow({}, &l_handle, 64, 64, Viewport::e3DView, eLookFront);
    // Must hold before the face is added, since AddFace already decides whether to reserve room
    // for lines.
    EXPECT_FALSE(RenderWindow::AreLinesWanted());
    Submesh l_submesh(1);
    AddOneFace(l_submesh);
    l_submesh.SetMaterial(MaterialManager::CreateMaterial("OnePass", 1));
    l_submesh.GenerateBuffers();
    const SharedPtr<SubmeshRenderer> l_pRenderer = l_submesh.GetRenderer();
    ExpectFloats(Contents(l_pRenderer->GetTriangles()), {0, 0, 0, 0, 1, 0, 1, 0, 0});
    ExpectFloats(Contents(l_pRenderer->GetTrianglesTexCoords()), {0, 0, 0, 1, 1, 0});
    EXPECT_EQ(l_pRenderer->GetLines()->GetSize(), 0u) << "no room is kept for them either";
    EXPECT_EQ(l_pRenderer->GetLinesTexCoords()->GetSize(), 0u);

    CallRecorder::Instance().Clear();
    // Drawing as triangles must not set off the delayed build; it would cost the memory and upload
    // that the delay saves.
    l_submesh.Apply(eTriangles);
    EXPECT_EQ(l_pRenderer->GetLines()->GetFilled(), 0u);
    EXPECT_TRUE(InitialisedCounts().empty());

    l_submesh.Apply(eLines);
    ExpectFloats(Contents(l_pRenderer->GetLines()), g_oneFaceLines);
    ExpectFloats(Contents(l_pRenderer->GetLinesTexCoords()), g_oneFaceLineTexCoords);
    EXPECT_EQ(InitialisedCounts(), (std::vector<std::string>{"18 ", "12 "}));
    EXPECT_EQ(Functions().back(), "PassRenderer::Remove") << "uploaded before the draw";
    CallRecorder::Instance().Clear();
    // A line strip reads the same line buffers, so it finds them ready and uploads nothing more.
    l_submesh.Apply(eLineStrip);
    EXPECT_TRUE(InitialisedCounts().empty()) << "built once";
    EXPECT_EQ(m_pRoot->RemoveRenderWindow(l_pView), true);
}

// While a window draws lines, or before any window is open, the lines are built with the triangles.
TEST_F(SubmeshTest, LinesAreBuiltWithTheTrianglesWhileAWindowMayDrawThem)
{
    EXPECT_TRUE(RenderWindow::AreLinesWanted()) << "no window yet";
    int l_handle = 0;
    const SharedPtr<RenderWindow> l_pView =
        m_pRoot->CreateRenderWindow({}, &l_handle, 64, 64, Viewport::e3DView, eLookFront);
    const SharedPtr<RenderWindow> l_pPlan =
        m_pRoot->CreateRenderWindow({}, &l_handle, 64, 64, Viewport::e2DView, eLookTop);
    EXPECT_TRUE(RenderWindow::AreLinesWanted());
    Submesh l_submesh(1);
    AddOneFace(l_submesh);
    // The room is reserved when the face is added, before GenerateBuffers writes into it.
    EXPECT_EQ(l_submesh.GetRenderer()->GetLines()->GetSize(), 18u);
    l_submesh.GenerateBuffers();
    ExpectFloats(Contents(l_submesh.GetRenderer()->GetLines()), g_oneFaceLines);
    ExpectFloats(Contents(l_submesh.GetRenderer()->GetLinesTexCoords()), g_oneFaceLineTexCoords);

    const RenderWindow l_copy(*l_pPlan);
    EXPECT_TRUE(m_pRoot->RemoveRenderWindow(l_pPlan));
    EXPECT_TRUE(RenderWindow::AreLinesWanted()) << "a copy of the 2D window is still open";
    EXPECT_EQ(l_copy.GeteDRAW_TYPE(), eLines);
}

TEST_F(SubmeshTest, OnlyThreeDimensionalViewsLeftWantNoLines)
{
    int l_handle = 0;
    const SharedPtr<RenderWindow> l_pView =
        m_pRoot->CreateRenderWindow({}, &l_handle, 64, 64, Viewport::e3DView, eLookFront);
    {
        const SharedPtr<RenderWindow> l_pPlan =
            m_pRoot->CreateRenderWindow({}, &l_handle, 64, 64, Viewport::e2DView, eLookTop);
        RenderWindow l_assigned(*l_pView);
        // Assignment has to carry over the wish for lines too: l_assigned began as a copy of the
        // 3D window, which wants none.
        l_assigned = *l_pPlan;
        EXPECT_TRUE(m_pRoot->RemoveRenderWindow(l_pPlan));
        EXPECT_TRUE(RenderWindow::AreLinesWanted()) << "assigned the 2D window, the copy draws lines";
    }
    // The answer turns false only once the block has ended and l_pPlan and l_assigned are gone.
    // Removing the window from the root was not enough while those objects lived.
    EXPECT_FALSE(RenderWindow::AreLinesWanted());
    m_pRoot->RemoveAllRenderWindows();
}

TEST_F(SubmeshTest, SubdivisionWithoutASubdividerOnlyRebuildsBuffersAndNormals)
{
    Submesh l_submesh(1);
    AddOneFace(l_submesh);
    CallRecorder::Instance().Clear();
    // Mode 7 has no subdivider, so the single face stays. The buffers and normals are still
    // rebuilt, which is why neither GenerateBuffers nor SetNormals is called in this test.
    l_submesh.Subdivide(SubdivisionMode(7), SharedPtr<Point3>(new Point3));
    EXPECT_EQ(l_submesh.GetNbFaces(), 1u);
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 9u);
    const SharedPtr<Face> l_pFace = l_submesh.GetSmoothGroup(0)->faces[0];
    EXPECT_EQ(l_pFace->faceNormal, Point3(0, 0, 1));
    ASSERT_FALSE(l_pFace->corners[0].smoothNormal.null());
    EXPECT_EQ(*l_pFace->corners[0].smoothNormal, Point3(0, 0, 1));
    // Uploads are recorded as calls, so an empty list shows that the rebuild touched only the
    // buffers in memory and did not clean up the renderer.
    EXPECT_TRUE(Functions().empty());
}

TEST_F(SubmeshTest, ACloneIsADeepCopyOnTheDefaultMaterial)
{
    Submesh l_submesh(2);
    AddOneFace(l_submesh);
    l_submesh.AddVertex(0, 0, 5);
    l_submesh.GetSmoothGroup(1)->number = 8;
    l_submesh.AddFace(3, 1, 0, 1)->SetTexCoordV1(0.5f, 0.25f);
    l_submesh.SetMaterial(MaterialManager::CreateMaterial("Brick", 1));
    l_submesh.SetNormals();
    l_submesh.GenerateBuffers();

    const SharedPtr<Submesh> l_pClone = l_submesh.Clone();
    // A clone does not take over Brick. It gets the default material, which is null here because
    // the manager has not been initialised.
    EXPECT_TRUE(l_pClone->GetMaterial().null()) << "the default material, not made yet";
    ASSERT_EQ(l_pClone->GetNbVertex(), 4u);
    for (unsigned int l_index = 0; l_index < 4; ++l_index)
    {
        EXPECT_NE(l_pClone->GetVertex(l_index), l_submesh.GetVertex(l_index));
        EXPECT_EQ(*l_pClone->GetVertex(l_index), *l_submesh.GetVertex(l_index));
        EXPECT_EQ(l_pClone->GetVertex(l_index)->index, int(l_index));
    }
    ASSERT_EQ(l_pClone->GetNbSmoothGroups(), 2u);
    EXPECT_EQ(l_pClone->GetSmoothGroup(1)->number, 8u);
    for (unsigned int l_group = 0; l_group < 2; ++l_group)
    {
        ASSERT_EQ(l_pClone->GetSmoothGroup(l_group)->faces.size(), 1u);
        const Face& l_source = *l_submesh.GetSmoothGroup(l_group)->faces[0];
        const Face& l_copy = *l_pClone->GetSmoothGroup(l_group)->faces[0];
        EXPECT_EQ(l_copy.faceNormal, l_source.faceNormal);
        EXPECT_EQ(l_copy.faceTangent, l_source.faceTangent);
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            const unsigned int l_index = unsigned(l_source.corners[l_corner].vertex->index);
            // Corners must point at the clone's own vertex of the same index. Pointing at the
            // source's vertices would compare equal in value, but moving the clone would then
            // deform the source.
            EXPECT_EQ(l_copy.corners[l_corner].vertex, l_pClone->GetVertex(l_index));
            EXPECT_EQ(l_copy.corners[l_corner].texCoord, l_source.corners[l_corner].texCoord);
            // Face normals and tangents are copied but smooth normals are not, although the source
            // has them. They stay null until the clone's normals are set anew.
            EXPECT_TRUE(l_copy.corners[l_corner].smoothNormal.null());
        }
    }
    l_pClone->GenerateBuffers();
    EXPECT_EQ(Contents(l_pClone->GetRenderer()->GetTriangles()),
              Contents(l_submesh.GetRenderer()->GetTriangles()));
    EXPECT_EQ(Contents(l_pClone->GetRenderer()->GetLinesTexCoords()),
              Contents(l_submesh.GetRenderer()->GetLinesTexCoords()));
    (*l_pClone->GetVertex(0))[0] = 42;
    EXPECT_EQ((*l_submesh.GetVertex(0))[0], 0.0f);
}

namespace
{
// A submesh record with two groups, one of them numbered 7, its normals and texture coordinates set.
class SubmeshRecord : public SubmeshTest
{
protected:
    void SetUp() override
    {
        SubmeshTest::SetUp();
        m_pWritten.reset(new Submesh(1));
        AddOneFace(*m_pWritten);
        m_pWritten->AddVertex(0.5f, -2, 3);
        // The number 7 differs from the group's position, so a record that stored positions in
        // place of numbers would be caught. The fixture ends with four vertices, one face in the
        // first group and two in the second; the record size checked later rests on these counts.
        m_pWritten->AddSmoothingGroup()->number = 7;
        m_pWritten->AddFace(3, 2, 1, 1)->SetTexCoordV3(0.25f, 0.75f);
        m_pWritten->AddFace(0, 3, 1, 1);
        m_pWritten->SetNormals();
    }

    void TearDown() override
    {
        // Released before the base fixture shuts down, because the submesh holds a renderer
        // obtained from the render system. Left alone, the member would die only with the fixture
        // object, after TearDown.
        m_pWritten.reset();
        SubmeshTest::TearDown();
    }

    bool WriteTo(const std::string& p_path) const
    {
        // The file object ends with this call, so the callers can open the same path for reading
        // right afterwards.
        File l_file(p_path, File::eWrite | File::eBinary);
        return m_pWritten->Write(l_file);
    }

    static bool ReadFrom(const std::string& p_path, Submesh& p_submesh)
    {
        File l_file(p_path, File::eRead | File::eBinary);
        return p_submesh.Read(l_file);
    }

    SharedPtr<Submesh> m_pWritten;
};
} // namespace

TEST_F(SubmeshRecord, WritesFixedWidthsThatReadBackTheSameSubmesh)
{
    m_pWritten->SetMaterial(MaterialManager::CreateMaterial("Brick", 1));
    const std::string l_path = PathOf("submesh.bin");
    ASSERT_TRUE(WriteTo(l_path));
    // A name length and the five letters of Brick, a vertex count and 4 vertices of 12 bytes, a
    // group count, 2 groups of number and face count, then 3 faces of 96 bytes: 369 in all.
    EXPECT_EQ(ReadBytes(l_path).size(), size_t(4 + 5 + 4 + 4 * 12 + 4 + 2 * 8 + 3 * 96));

    // Starts with three groups and a face of its own, so the read has to replace what is there,
    // not add to it.
    Submesh l_read(3);
    AddOneFace(l_read);
    ASSERT_TRUE(ReadFrom(l_path, l_read));
    EXPECT_EQ(l_read.GetMaterialName(), "Brick");
    ASSERT_EQ(l_read.GetNbVertex(), 4u);
    for (unsigned int l_index = 0; l_index < 4; ++l_index)
    {
        EXPECT_EQ(*l_read.GetVertex(l_index), *m_pWritten->GetVertex(l_index));
    }
    ASSERT_EQ(l_read.GetNbSmoothGroups(), 2u);
    for (unsigned int l_group = 0; l_group < 2; ++l_group)
    {
        const SmoothingGroup& l_expected = *m_pWritten->GetSmoothGroup(l_group);
        const SmoothingGroup& l_actual = *l_read.GetSmoothGroup(l_group);
        EXPECT_EQ(l_actual.number, l_expected.number);
        ASSERT_EQ(l_actual.faces.size(), l_expected.faces.size());
        for (size_t l_face = 0; l_face < l_actual.faces.size(); ++l_face)
        {
            EXPECT_EQ(l_actual.faces[l_face]->faceNormal, l_expected.faces[l_face]->faceNormal);
            for (size_t l_corner = 0; l_corner < 3; ++l_corner)
            {
                const Face::Corner& l_readCorner = l_actual.faces[l_face]->corners[l_corner];
                const Face::Corner& l_writtenCorner = l_expected.faces[l_face]->corners[l_corner];
                // Compares pointers, not positions: each corner must be tied to the vertex object
                // of the submesh just read.
                EXPECT_EQ(l_readCorner.vertex, l_read.GetVertex(unsigned(l_writtenCorner.vertex->index)));
                EXPECT_EQ(*l_readCorner.smoothNormal, *l_writtenCorner.smoothNormal);
                EXPECT_EQ(l_readCorner.texCoord, l_writtenCorner.texCoord);
            }
        }
    }
    m_pWritten->GenerateBuffers();
    // Only the written submesh is told to generate its buffers; Read has already done so for the
    // other.
    EXPECT_EQ(Contents(l_read.GetRenderer()->GetTriangles()),
              Contents(m_pWritten->GetRenderer()->GetTriangles()));
    // Three faces read give 3 * 9 = 27. Had the face present before the read still counted, the
    // capacity would be 36.
    EXPECT_EQ(l_read.GetRenderer()->GetTriangles()->GetSize(), 27u) << "capacities start over";
}

// Vertices and faces are read thousands at a time: a record of more, in two groups, reads back whole.
TEST_F(SubmeshRecord, ARecordOfThousandsOfFacesReadsBackWhole)
{
    Submesh l_written(2);
    const unsigned int l_columns = 4500;
    for (unsigned int l_column = 0; l_column < l_columns; ++l_column)
    {
        // The differing remainders make the surface uneven, so neighbouring faces have different
        // normals and a block of faces read at the wrong place would show.
        l_written.AddVertex(float(l_column), 0, float(l_column % 7));
        l_written.AddVertex(float(l_column), 1, float(l_column % 5));
    }
    for (unsigned int l_column = 0; l_column + 1 < l_columns; ++l_column)
    {
        const unsigned int l_corner = 2 * l_column;
        // 4500 columns make 4499 quads, or 8998 faces. Every third quad goes to group 1, giving it
        // 3000 faces and group 0 the other 5998, so both groups run into the thousands.
        l_written.AddQuadFace(l_corner, l_corner + 1, l_corner + 3, l_corner + 2, l_column % 3 == 0 ? 1 : 0,
                              Point3(0, 0, 0), Point3(float(l_column) / l_columns, 1, 0));
    }
    l_written.SetNormals();
    const std::string l_path = PathOf("large.bin");
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        ASSERT_TRUE(l_written.Write(l_file));
    }
    Submesh l_read;
    ASSERT_TRUE(ReadFrom(l_path, l_read));
    ASSERT_EQ(l_read.GetNbVertex(), 2 * l_columns);
    for (unsigned int l_index = 0; l_index < 2 * l_columns; ++l_index)
    {
        // ASSERT rather than EXPECT: a shift in the data would otherwise report thousands of
        // failures instead of the first one.
        ASSERT_EQ(*l_read.GetVertex(l_index), *l_written.GetVertex(l_index)) << "vertex " << l_index;
    }
    ASSERT_EQ(l_read.GetNbSmoothGroups(), 2u);
    std::set<const Point3*> l_cornerNormals;
    for (unsigned int l_group = 0; l_group < 2; ++l_group)
    {
        const SmoothingGroup::FacePtrArray& l_expected = l_written.GetSmoothGroup(l_group)->faces;
        const SmoothingGroup::FacePtrArray& l_actual = l_read.GetSmoothGroup(l_group)->faces;
        ASSERT_EQ(l_actual.size(), l_expected.size());
        for (size_t l_face = 0; l_face < l_actual.size(); ++l_face)
        {
            ASSERT_EQ(l_actual[l_face]->faceNormal, l_expected[l_face]->faceNormal) << "face " << l_face;
            for (size_t l_corner = 0; l_corner < 3; ++l_corner)
            {
                const Face::Corner& l_readCorner = l_actual[l_face]->corners[l_corner];
                const Face::Corner& l_writtenCorner = l_expected[l_face]->corners[l_corner];
                ASSERT_EQ(l_readCorner.vertex->index, l_writtenCorner.vertex->index);
                ASSERT_EQ(*l_readCorner.smoothNormal, *l_writtenCorner.smoothNormal);
                // Collects addresses, not values. Two corners sharing one normal object would
                // leave the set smaller than 3 * 8998 = 26994, even with all the values equal.
                l_cornerNormals.insert(l_readCorner.smoothNormal.get());
                ASSERT_EQ(l_readCorner.texCoord, l_writtenCorner.texCoord);
            }
        }
    }
    EXPECT_EQ(l_cornerNormals.size(), 3 * size_t(l_read.GetNbFaces()))
        << "each corner has a normal of its own";
    EXPECT_EQ(l_read.GetRenderer()->GetTriangles()->GetFilled(), 9 * l_read.GetNbFaces());
}

TEST_F(SubmeshRecord, AMaterialNameTheManagerDoesNotHoldKeepsTheCurrentMaterial)
{
    m_pWritten->SetMaterial(MaterialManager::CreateMaterial("Brick", 1));
    const std::string l_path = PathOf("submesh.bin");
    ASSERT_TRUE(WriteTo(l_path));
    MaterialManager::Update();
    MaterialManager::RemoveElement(String("Brick"));
    Submesh l_read;
    l_read.SetMaterial(MaterialManager::CreateMaterial("Stone", 1));
    ASSERT_TRUE(ReadFrom(l_path, l_read));
    // Neither the name Brick, no longer held by the manager, nor the failed search for it makes
    // Read fail or clears the material.
    EXPECT_EQ(l_read.GetMaterialName(), "Stone");
}

TEST_F(SubmeshRecord, AFileThatTakesNoWriteFailsIt)
{
    const std::string l_path = PathOf("read-only.bin");
    WriteBytes(l_path, "x");
    // The file exists and opens, but for reading only. Write must report the failure in its
    // result, and the single byte must survive.
    File l_file(l_path, File::eRead | File::eBinary);
    EXPECT_FALSE(m_pWritten->Write(l_file));
    EXPECT_EQ(ReadBytes(l_path), "x");
}

namespace
{
// The count followed by three floats per vertex, 4 + 12 * p_count bytes, so three vertices take
// 40.
Bytes VertexList(uint32_t p_count)
{
    Bytes l_bytes;
    l_bytes.U32(p_count);
    for (uint32_t l_index = 0; l_index < p_count; ++l_index)
    {
        l_bytes.F32(float(l_index)).F32(1).F32(0);
    }
    return l_bytes;
}

std::string FaceRecord(uint32_t p_a, uint32_t p_b, uint32_t p_c)
{
    // Three indices and 84 zero bytes make the 96 bytes of one face. The indices are not checked,
    // so a face can name a vertex that does not exist.
    return Bytes().U32(p_a).U32(p_b).U32(p_c).Raw(std::string(84, '\0')).str();
}

// The material name and three vertices of a sound record.
const std::string g_head = Bytes().Text("DefaultMaterial").Raw(VertexList(3).str()).str();

struct HostileCase
{
    // Serves as the test's name and as the stem of its file. The cause is the exact ending of the
    // log line expected.
    const char* name;
    std::string bytes;
    const char* cause;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name on failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const HostileCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class HostileSubmeshRecord : public SubmeshTest, public ::testing::WithParamInterface<HostileCase>
{
};

// Each record is sound up to the one field it spoils, so the cause logged must be that field's.
// For example, 30 bytes of a 40-byte vertex list keep the count of 3 but only 26 of the 36 bytes
// it promises, and face index 3 is one past the vertices 0 to 2.
const HostileCase g_hostileCases[] = {
    {"empty-record", "", "the material name is cut short or longer than the file"},
    {"material-name-longer-than-the-file", Bytes().U32(0xFFFFFFF0u).Raw("abc").str(),
     "the material name is cut short or longer than the file"},
    {"vertex-count-beyond-the-file", Bytes().Text("m").U32(0xFFFFFFFFu).Raw(std::string(91, '\0')).str(),
     "the vertex count is missing or more than the file holds"},
    {"truncated-vertex-list", Bytes().Text("m").Raw(VertexList(3).str().substr(0, 30)).str(),
     "the vertex count is missing or more than the file holds"},
    {"group-count-beyond-the-file", g_head + Bytes().U32(0x10000000u).U32(1).U32(0).str(),
     "the group count is missing or more than the file holds"},
    {"face-count-beyond-the-file",
     g_head + Bytes().U32(1).U32(1).U32(0x7FFFFFFFu).str() + FaceRecord(0, 1, 2),
     "a group's face count is missing or more than the file holds"},
    {"truncated-face-record", g_head + Bytes().U32(1).U32(1).U32(1).str() + FaceRecord(0, 1, 2).substr(0, 50),
     "a group's face count is missing or more than the file holds"},
    {"face-index-equal-to-the-vertex-count",
     g_head + Bytes().U32(1).U32(1).U32(1).str() + FaceRecord(0, 1, 3),
     "a face names a vertex the submesh does not have"},
};

INSTANTIATE_TEST_SUITE_P(Submesh, HostileSubmeshRecord, ::testing::ValuesIn(g_hostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& p_info)
                         {
                             std::string l_name = p_info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. The hyphens remain in the case itself, which names the file.
                             std::replace(l_name.begin(), l_name.end(), '-', '_');
                             return l_name;
                         });
} // namespace

TEST_P(HostileSubmeshRecord, FailsAtOnceNamingTheFileAndTheCause)
{
    const HostileCase& l_case = GetParam();
    const std::string l_path = PathOf(std::string(l_case.name) + ".vsub");
    WriteBytes(l_path, l_case.bytes);
    Submesh l_submesh;
    File l_file(l_path, File::eRead | File::eBinary);
    EXPECT_FALSE(l_submesh.Read(l_file));
    EXPECT_TRUE(LogHas(LogLines(), "Submesh :: Read - " + l_path + " - " + l_case.cause)) << ReadBytes(m_log);
    // Counts must be checked against the bytes left before any memory is reserved. The longest
    // vertex list that passes the check here has three entries, so a larger capacity means a
    // claimed count was believed.
    EXPECT_LE(l_submesh.GetVertices().capacity(), 3u) << "nothing allocated beyond what the file holds";
    // One group may already exist when its faces are refused, hence at most one and not none. No
    // face may remain, even from the record whose only fault is a vertex index.
    EXPECT_LE(l_submesh.GetNbSmoothGroups(), 1u);
    EXPECT_EQ(l_submesh.GetNbFaces(), 0u);
    EXPECT_EQ(l_submesh.GetRenderer()->GetTriangles()->GetFilled(), 0u) << "the buffers are not generated";
}

namespace
{
class SubmeshInWindows : public SceneEngine
{
protected:
    SharedPtr<RenderWindow> Open(Viewport::eTYPE p_eType)
    {
        return m_pRoot->CreateRenderWindow(m_pScene, &m_handle, 64, 64, p_eType, eLookTop);
    }

    // The draw types of the submesh draws the last frames made.
    static std::vector<std::string> DrawTypes()
    {
        std::vector<std::string> l_types;
        for (const RecordedCall& l_call : CallRecorder::Instance().CallsTo("SubmeshRenderer::Draw"))
        {
            std::istringstream l_arguments(l_call.m_arguments);
            std::string l_target;
            std::string l_type;
            // The arguments read as target, draw type, pass; the second word is the type, "0" for
            // triangles and "1" for lines.
            l_arguments >> l_target >> l_type;
            l_types.push_back(l_type);
        }
        return l_types;
    }

    int m_handle = 0;
};
} // namespace

// A plan opened beside a 3D view draws the edges of a cube built while the 3D view was the only window.
TEST_F(SubmeshInWindows, APlanOpenedLaterDrawsTheEdgesOfMeshesBuiltWithoutThem)
{
    const SharedPtr<RenderWindow> l_pView = Open(Viewport::e3DView);
    const GeometryPtr l_pCube = m_pScene->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, {1, 1, 1});
    ASSERT_FALSE(l_pCube.null());
    m_pScene->GetRootNode()->AttachGeometry(l_pCube.get());
    const SharedPtr<SubmeshRenderer> l_pRenderer = l_pCube->GetMesh()->GetSubmesh(0)->GetRenderer();
    m_pRoot->RenderOneFrame();
    EXPECT_EQ(DrawTypes(), std::vector<std::string>{"0"});
    EXPECT_EQ(l_pRenderer->GetLines()->GetFilled(), 0u);

    const SharedPtr<RenderWindow> l_pPlan = Open(Viewport::e2DView);
    // Drops the first frame's draw, so the next list holds one frame: the 3D view's draw, then the
    // plan's.
    CallRecorder::Instance().Clear();
    m_pRoot->RenderOneFrame();
    EXPECT_EQ(DrawTypes(), (std::vector<std::string>{"0", "1"}));
    const Floats l_triangles = Contents(l_pRenderer->GetTriangles());
    ASSERT_EQ(l_triangles.size(), 12u * 9u);
    Floats l_edges;
    for (size_t l_face = 0; l_face < 12; ++l_face)
    {
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            // Rebuilds the expected edges from the triangle buffer: corner 2 joins ends 2 and 0.
            // For face 1 that copies floats 15 to 17, then 9 to 11. Twelve faces give 12 * 3 * 2 *
            // 3 = 216 floats, with edges shared by two faces written twice.
            for (const size_t l_end : {l_corner, (l_corner + 1) % 3})
            {
                l_edges.insert(l_edges.end(), l_triangles.begin() + long(9 * l_face + 3 * l_end),
                               l_triangles.begin() + long(9 * l_face + 3 * l_end + 3));
            }
        }
    }
    ExpectFloats(Contents(l_pRenderer->GetLines()), l_edges);
    EXPECT_EQ(l_pRenderer->GetLinesTexCoords()->GetFilled(), 12u * 12u);
}
