/*
 * Parses scene and material texts and checks the values that arrive in the objects: nodes, lights,
 * primitives, hand-built meshes, passes, texture units and shader variables. The SceneFormat
 * helpers wrap a piece of text in a file, parse it and hand back the geometry or the pass, which
 * the tests then compare field by field. Scene objects are read from MainScene after the merge,
 * while materials and shader programs come from managers shared by all parses of a test. The last
 * tests go the other way too: they write a material library and read it back.
 */
#include "SceneFileEngine.h"

#include <Velmor3D/mesh/ConicMesh.h>
#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/mesh/PlaneMesh.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/mesh/TorusMesh.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/UniformVariable.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/PointLight.h>
#include <Velmor3D/scene/SceneNode.h>
#include <Velmor3D/scene/SpotLight.h>
#include <Velmor3D/scene/TextureUnit.h>

#include <algorithm>
#include <string>
#include <vector>

using Velmor3D::Material;
using Velmor3D::MaterialManager;
using Velmor3D::Mesh;
using Velmor3D::Pass;
using Velmor3D::Submesh;
using Velmor3D::TextureUnit;
using Point2 = Velmor::Math::Point<float, 2>;
using Point3 = Velmor::Math::Point<float, 3>;
using Point4 = Velmor::Math::Point<float, 4>;

namespace
{
// Makes a comparable point of the first three floats of an array, which must hold at least three.
// A fourth component, such as the alpha of a light colour, is left out of the comparison.
Point3 Three(const float* p_values)
{
    return Point3(p_values[0], p_values[1], p_values[2]);
}

// As Three, for colours whose fourth value counts; the array must hold at least four floats.
Point4 Four(const float* p_values)
{
    return Point4(p_values[0], p_values[1], p_values[2], p_values[3]);
}

// The first two texture coordinates of one corner of a triangle, p_corner being 0 to 2.
Point2 UV(const Velmor3D::Face& p_face, size_t p_corner)
{
    return Point2(p_face.corners[p_corner].texCoord[0], p_face.corners[p_corner].texCoord[1]);
}

// Adds to the scene fixture two helpers that parse a text and return the one object a test is
// about.
class SceneFormat : public SceneFileEngine
{
protected:
    Velmor3D::Scene::GeometryPtr ParsedGeometry(const std::string& p_text, const std::string& p_name)
    {
        // EXPECT and not ASSERT, because the fatal checks of googletest can only be used in
        // functions that return void. After a failed parse the lookup still runs, so callers test
        // the result for null.
        EXPECT_TRUE(Parse(p_text));
        return m_pMainScene->GetGeometry(p_name);
    }

    // The first pass of a material described by p_passLines.
    Velmor::Templates::SharedPtr<Pass> ParsedPass(const std::string& p_passLines)
    {
        EXPECT_TRUE(Parse("material M\n{\npass\n{\n" + p_passLines + "}\n}\n"));
        const Velmor::Templates::SharedPtr<Material> l_pMaterial = MaterialManager::GetElementByName("M");
        EXPECT_FALSE(l_pMaterial.null());
        return l_pMaterial.null() ? Velmor::Templates::SharedPtr<Pass>() : l_pMaterial->GetPass(0);
    }
};
} // namespace

TEST_F(SceneFormat, NodesLightsAndObjectsReachTheMainScene)
{
    ASSERT_TRUE(
        Parse("ambient_light 0.1 0.2 0.3 1\n"
              "scene_node Parent\n{\nattach_to RootNode\nposition 1 2 3\n}\n"
              "scene_node Child\n{\nattach_to Parent\norientation 0 0.7071068 0 0.7071068\nscale 2 2 2\n}\n"
              "light Sun\n{\ntype directional\nposition 0 1 0\ndiffuse 0.5 0.6 0.7 0.9\n}\n"
              "light Bulb\n{\ntype point_light\nattenuation 1 0.5 0.25\nambient 0.1 0.1 0.1\n}\n"
              "light Torch\n{\ntype spot_light\ncut_off 30\nexponent 4\nattenuation 2 0 0\n"
              "specular 1 0.5 0.25\norientation 0 0.7071068 0 0.7071068\n}\n"
              "object Box\n{\nparent Child\nmesh\n{\ntype cube 1 2 3\n}\n}\n"
              "object Loose\n{\n}\n"));
    EXPECT_EQ(FaultLines(), std::vector<std::string>{"Warning Line #17 / More arguments than needed"});
    EXPECT_EQ(Four(m_pMainScene->GetAmbientLight().GetConstPtr()), Point4(0.1f, 0.2f, 0.3f, 1.0f));

    const Velmor3D::Scene::NodePtr l_pParent = m_pMainScene->GetNode("Parent");
    const Velmor3D::Scene::NodePtr l_pChild = m_pMainScene->GetNode("Child");
    ASSERT_FALSE(l_pParent.null());
    ASSERT_FALSE(l_pChild.null());
    EXPECT_EQ(l_pParent->GetParent(), m_pMainScene->GetRootNode().get());
    EXPECT_EQ(l_pChild->GetParent(), l_pParent.get());
    EXPECT_EQ(l_pParent->GetPosition(), Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(l_pChild->GetScale(), Point3(2.0f, 2.0f, 2.0f));
    // 0.7071068 is the sine and the cosine of 45 degrees, a quarter turn about y. The tolerance
    // leaves room for rounding in the last digits.
    EXPECT_NEAR(l_pChild->GetOrientation()[1], 0.7071068f, 1e-6f);

    // Held in a variable that is not const, since operator[] of a map may insert. A missing name
    // would yield a null pointer there, so the size is checked first.
    Velmor3D::Scene::LightMap l_lights = m_pMainScene->GetLights();
    ASSERT_EQ(l_lights.size(), 3u);
    EXPECT_EQ(l_lights["Sun"]->GetLightType(), Velmor3D::Light::eDirectional);
    EXPECT_EQ(Three(l_lights["Sun"]->GetPosition()), Point3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Three(l_lights["Sun"]->GetDiffuse()), Point3(0.5f, 0.6f, 0.7f));
    // The cast checks that the type line made a light of the right class, besides giving access to
    // its attenuation.
    const auto* l_pBulb = dynamic_cast<const Velmor3D::PointLight*>(l_lights["Bulb"].get());
    ASSERT_NE(l_pBulb, nullptr);
    EXPECT_EQ(Three(l_pBulb->GetAttenuation()), Point3(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(Three(l_pBulb->GetAmbient()), Point3(0.1f, 0.1f, 0.1f));
    auto* l_pTorch = dynamic_cast<Velmor3D::SpotLight*>(l_lights["Torch"].get());
    ASSERT_NE(l_pTorch, nullptr);
    EXPECT_EQ(l_pTorch->GetCutOff(), 30.0f);
    EXPECT_EQ(l_pTorch->GetExponent(), 4.0f);
    EXPECT_EQ(Three(l_pTorch->GetAttenuation()), Point3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Three(l_pTorch->GetSpecular()), Point3(1.0f, 0.5f, 0.25f));
    // A quarter turn about y: the first axis no longer lies along x.
    EXPECT_NEAR(l_pTorch->Get4x4RotationMatrix()[0], 0.0f, 1e-5f);

    const Velmor3D::Scene::GeometryPtr l_pBox = m_pMainScene->GetGeometry("Box");
    ASSERT_FALSE(l_pBox.null());
    EXPECT_EQ(l_pBox->GetParent(), l_pChild.get());
    ASSERT_FALSE(l_pBox->GetMesh().null());
    // The mesh block has no name of its own: the mesh takes the name of its object.
    EXPECT_EQ(l_pBox->GetMesh()->GetName(), "Box");
    EXPECT_EQ(l_pBox->GetMesh()->GetMeshType(), Mesh::eCube);
    // Six sides of two triangles each.
    EXPECT_EQ(l_pBox->GetMesh()->GetNbFaces(), 12u);
    const Velmor3D::Scene::GeometryPtr l_pLoose = m_pMainScene->GetGeometry("Loose");
    ASSERT_FALSE(l_pLoose.null());
    // Without a parent line an object is kept in the scene but hangs on no node, not even on the
    // root.
    EXPECT_EQ(l_pLoose->GetParent(), nullptr);
    EXPECT_TRUE(l_pLoose->GetMesh().null());
}

namespace
{
// A type line that must be refused, with its complete fault. The line number in m_fault is 9
// because the type line is the ninth of the text that the test builds around it.
struct RefusedPrimitive
{
    const char* m_name;
    const char* m_typeLine;
    const char* m_fault;
};

void PrintTo(const RefusedPrimitive& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// A separate class, as a parameterised suite cannot share its name with the plain tests of
// SceneFormat.
class SceneFormatRefusedPrimitive : public SceneFormat, public ::testing::WithParamInterface<RefusedPrimitive>
{
};
} // namespace

// An object whose primitive the file's bounds refuse is left out, hung on its node or not: no geometry
// without a mesh stays behind, for what walks the geometries. An object without a mesh block is kept, and
// a frame of the window draws what has a mesh.
TEST_P(SceneFormatRefusedPrimitive, LeavesItsObjectOutOfTheScene)
{
    ASSERT_TRUE(Parse("scene_node N\n{\n}\n"
                      "object Refused\n{\nparent N\nmesh\n{\n" +
                      std::string(GetParam().m_typeLine) +
                      "\nmaterial DefaultMaterial\n}\n}\n"
                      "object Kept\n{\nparent N\nmesh\n{\ntype cube 1 1 1\n}\n}\n"
                      "object Loose\n{\nparent N\n}\n"));
    EXPECT_EQ(FaultLines(),
              (std::vector<std::string>{GetParam().m_fault, "Error Line #10 / Mesh not initialised"}));
    EXPECT_TRUE(m_pMainScene->GetGeometry("Refused").null());
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 2u);
    const Velmor3D::Scene::NodePtr l_pNode = m_pMainScene->GetNode("N");
    ASSERT_FALSE(l_pNode.null());
    // The node keeps a map of its own, so the refused object must be missing there as well as in
    // the scene. The two left are Kept and Loose.
    EXPECT_EQ(l_pNode->GetAttachedGeometries().size(), 2u);
    EXPECT_EQ(l_pNode->GetAttachedGeometries().count("Refused"), 0u);
    EXPECT_TRUE(m_pMainScene->GetGeometry("Loose")->GetMesh().null());

    int l_handle = 0;
    const auto l_pWindow = m_pRoot->CreateRenderWindow(m_pMainScene, &l_handle, 64, 64);
    // Cleared after the window is made, so that only the calls of the one frame are counted.
    CallRecorder::Instance().Clear();
    m_pRoot->RenderOneFrame();
    // The one draw is the cube of Kept; Loose hangs on the same node, and the frame has to pass
    // over its missing mesh.
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Draw").size(), 1u);
    // The window goes while the handle it was given the address of is still in scope, and before
    // TearDown drops the scene.
    EXPECT_TRUE(m_pRoot->RemoveRenderWindow(l_pWindow));
}

// The three lines fail for different reasons: too few values, a count below zero, and more faces
// than a file may ask for. All of them must leave the scene in the same state.
INSTANTIATE_TEST_SUITE_P(
    Lines, SceneFormatRefusedPrimitive,
    ::testing::Values(
        RefusedPrimitive{"TooFewParameters", "type cube 1 2", "Error Line #9 / Wrong number of args"},
        RefusedPrimitive{"NegativeCount", "type sphere -5 1", "Error Line #9 / Wrong count : -5"},
        RefusedPrimitive{"BeyondTheBudget", "type sphere 100000 1",
                         "Error Line #9 / Too many faces asked for a sphere, at most 524288 in a file"}),
    [](const ::testing::TestParamInfo<RefusedPrimitive>& p_info)
    { return std::string(p_info.param.m_name); });

// Eight lights are the most a scene takes, and a name in use is not taken over. Neither refusal is
// reported at its type line; a fault appears only when a later line needs the light.
TEST_F(SceneFormat, NinthLightAndSecondNameGetNoLight)
{
    std::string l_text;
    for (int l_index = 0; l_index < 9; ++l_index)
    {
        l_text += "light L" + std::to_string(l_index) + "\n{\ntype point_light\n}\n";
    }
    l_text += "light L0\n{\ntype spot_light\nposition 1 1 1\n}\n";
    ASSERT_TRUE(Parse(l_text));
    EXPECT_EQ(m_pMainScene->GetLights().size(), 8u);
    EXPECT_EQ(FaultLines(),
              std::vector<std::string>{"Error Line #40 / Light not initialised. Have you set it's type ?"});
}

TEST_F(SceneFormat, HandBuiltMeshTakesFacesAndTextureCoordinates)
{
    // Four vertices allow the indices 0 to 3. A face line with four indices gives two triangles,
    // one with three gives one, and a uv line applies to the face line just before it.
    const Velmor3D::Scene::GeometryPtr l_pQuad = ParsedGeometry(
        "material Red\n{\npass\n{\n}\n}\n"
        "object Quad\n{\nmesh\n{\ntype custom\nmaterial Red\nsubmesh\n{\n"
        "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 1 1 0\n"
        "smoothing_group\n{\nface 0 1 2 3\nuv 0 0 1 0 0 1 1 1\nface 0 1 2\nuv 0.5 0.5 0.25 0.25 0.75 0.75\n"
        "face 0 1 4\nuv 9 9 9 9 9 9\nuv 1 2 3 4 5\n}\n}\n"
        "submesh\n{\n}\nmaterial Red\n}\n}\n",
        "Quad");
    // The bad index and the short uv line leave no fault in the log, so the checks below are the
    // only way to see that they were ignored.
    EXPECT_TRUE(FaultLines().empty());
    ASSERT_FALSE(l_pQuad.null());
    const Velmor3D::MeshManager::MeshPtr l_pMesh = l_pQuad->GetMesh();
    ASSERT_FALSE(l_pMesh.null());
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 2u);
    const Velmor::Templates::SharedPtr<Submesh> l_pSubmesh = l_pMesh->GetSubmesh(0);
    EXPECT_EQ(l_pSubmesh->GetNbVertex(), 4u);
    ASSERT_EQ(l_pSubmesh->GetNbSmoothGroups(), 1u);
    const auto& l_faces = l_pSubmesh->GetSmoothGroup(0)->faces;
    // Two triangles from the quad and one from the second face line; the line with index 4 adds
    // none.
    ASSERT_EQ(l_faces.size(), 3u);
    // The quad a b c d is cut along b-c; corner b has the same coordinates in both halves.
    EXPECT_EQ(l_faces[1]->corners[0].vertex, l_pSubmesh->GetVertex(1));
    EXPECT_EQ(l_faces[1]->corners[1].vertex, l_pSubmesh->GetVertex(3));
    EXPECT_EQ(l_faces[1]->corners[2].vertex, l_pSubmesh->GetVertex(2));
    // The uv pairs belong to the corners a b c d in the order written: 0 0, 1 0, 0 1, 1 1. The
    // second half runs b d c, so its corners must have 1 0, then 1 1, then 0 1.
    EXPECT_EQ(UV(*l_faces[0], 1), Point2(1.0f, 0.0f));
    EXPECT_EQ(UV(*l_faces[1], 0), Point2(1.0f, 0.0f));
    EXPECT_EQ(UV(*l_faces[1], 1), Point2(1.0f, 1.0f));
    EXPECT_EQ(UV(*l_faces[1], 2), Point2(0.0f, 1.0f));
    // The face of index 4 was never made: its uv line and the short one changed nothing.
    EXPECT_EQ(UV(*l_faces[2], 2), Point2(0.75f, 0.75f));
    // The first material line came before any submesh; the last one reaches both.
    EXPECT_EQ(l_pSubmesh->GetMaterialName(), "Red");
    EXPECT_EQ(l_pMesh->GetSubmesh(1)->GetMaterialName(), "Red");
}

TEST_F(SceneFormat, MeshFileIsReadBesideTheSceneAndCustomReplacesIt)
{
    const Velmor3D::MeshManager::MeshPtr l_pSource =
        Velmor3D::MeshManager::CreateMesh("Wedge", {6}, {1.0f, 2.0f}, Mesh::eCone);
    std::filesystem::create_directories(m_folder / "meshes");
    ASSERT_TRUE(Velmor3D::MeshLoader().SaveToFile(PathOf("meshes"), l_pSource));
    // With the manager emptied, the mesh named Wedge has to come from the file just saved.
    Velmor3D::MeshManager::Clear();

    // The mesh path is relative to the folder of the scene file, here the scratch folder. The
    // second object goes on to ask for a custom mesh after its file line.
    const Velmor3D::Scene::GeometryPtr l_pLoaded =
        ParsedGeometry("object Wedge\n{\nmesh\n{\nfile meshes/Wedge.vmsh\n}\n}\n"
                       "object Other\n{\nmesh\n{\nfile meshes/Wedge.vmsh\ntype custom\n}\n}\n",
                       "Wedge");
    EXPECT_TRUE(FaultLines().empty());
    ASSERT_FALSE(l_pLoaded.null());
    ASSERT_FALSE(l_pLoaded->GetMesh().null());
    EXPECT_EQ(l_pLoaded->GetMesh()->GetMeshType(), Mesh::eCone);
    EXPECT_EQ(l_pLoaded->GetMesh()->GetNbFaces(), 12u);
    const Velmor3D::MeshManager::MeshPtr l_pOther = m_pMainScene->GetGeometry("Other")->GetMesh();
    ASSERT_FALSE(l_pOther.null());
    EXPECT_EQ(l_pOther->GetName(), "Other");
    EXPECT_EQ(l_pOther->GetMeshType(), Mesh::eCustom);
    // The custom type after a file line starts over with an empty mesh under the object's name,
    // whereas a second primitive type line is refused as already initialised.
    EXPECT_EQ(l_pOther->GetNbSubmeshes(), 0u);
}

TEST_F(SceneFormat, PrimitivesTakeTheirParametersInOrder)
{
    ASSERT_TRUE(Parse("object A\n{\nmesh\n{\ntype torus 8 6 0.5 2\n}\n}\n"
                      "object B\n{\nmesh\n{\ntype plane 2 3 4 5\n}\n}\n"
                      "object C\n{\nmesh\n{\ntype icosaedron 2 1\n}\n}\n"
                      "object D\n{\nmesh\n{\ntype cone 1 2 1\n}\n}\n"));
    EXPECT_TRUE(FaultLines().empty());
    // Two triangles for each cell of an 8 by 6 grid, 96 in all. This product would be the same
    // with the counts swapped, so their order is checked separately below.
    EXPECT_EQ(m_pMainScene->GetGeometry("A")->GetMesh()->GetNbFaces(), 2u * 8u * 6u);
    // The counts come first, then the sizes, each in the order the primitive's constructor names them.
    const auto* l_pTorus =
        dynamic_cast<const Velmor3D::TorusMesh*>(m_pMainScene->GetGeometry("A")->GetMesh().get());
    ASSERT_NE(l_pTorus, nullptr);
    EXPECT_EQ(l_pTorus->GetInternalNbFaces(), 8u);
    EXPECT_EQ(l_pTorus->GetExternalNbFaces(), 6u);
    EXPECT_FLOAT_EQ(l_pTorus->GetInternalRadius(), 0.5f);
    EXPECT_FLOAT_EQ(l_pTorus->GetExternalRadius(), 2.0f);
    const auto* l_pPlane =
        dynamic_cast<const Velmor3D::PlaneMesh*>(m_pMainScene->GetGeometry("B")->GetMesh().get());
    ASSERT_NE(l_pPlane, nullptr);
    EXPECT_EQ(l_pPlane->GetSubDivisionsX(), 2u);
    EXPECT_EQ(l_pPlane->GetSubDivisionsY(), 3u);
    EXPECT_FLOAT_EQ(l_pPlane->GetWidth(), 4.0f);
    EXPECT_FLOAT_EQ(l_pPlane->GetLength(), 5.0f);
    // An icosahedron has 20 faces, and one split of each into four makes 80: the count 2 stands
    // for a single split.
    EXPECT_EQ(m_pMainScene->GetGeometry("C")->GetMesh()->GetNbFaces(), 80u);
    const auto* l_pCone =
        dynamic_cast<const Velmor3D::ConicMesh*>(m_pMainScene->GetGeometry("D")->GetMesh().get());
    ASSERT_NE(l_pCone, nullptr);
    // The sizes are readable even though the cone was not built, which lets the order of its
    // parameters be checked on the refused one.
    EXPECT_FLOAT_EQ(l_pCone->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(l_pCone->GetRadius(), 1.0f);
    // A cone of one side is refused by the cone itself: an empty mesh, and its line in the log.
    EXPECT_EQ(m_pMainScene->GetGeometry("D")->GetMesh()->GetNbFaces(), 0u);
    // The message comes from the mesh and not from the parser, so FaultLines does not pick it up
    // and the whole log has to be searched.
    const std::vector<std::string> l_lines = LogLines();
    EXPECT_NE(std::find(l_lines.begin(), l_lines.end(), "Cone - D - Nb Faces : 1, at least 3 needed"),
              l_lines.end());
}

// A cylinder is built from two sides on, which the file's bounds let through; one of a single side is an
// empty mesh that nothing reports.
TEST_F(SceneFormat, CylindersBuildFromTwoSides)
{
    ASSERT_TRUE(Parse("object Flat\n{\nmesh\n{\ntype cylinder 2 1 1\n}\n}\n"
                      "object Thin\n{\nmesh\n{\ntype cylinder 1 1 1\n}\n}\n"));
    EXPECT_TRUE(FaultLines().empty());
    // Four faces for each of the two sides.
    EXPECT_EQ(m_pMainScene->GetGeometry("Flat")->GetMesh()->GetNbFaces(), 8u);
    EXPECT_EQ(m_pMainScene->GetGeometry("Thin")->GetMesh()->GetNbSubmeshes(), 0u);
    // Shape messages carry the object's name between dashes, as in "Cone - D - Nb Faces", so the
    // search goes through the whole log for that pattern.
    for (const std::string& l_line : LogLines())
    {
        EXPECT_EQ(l_line.find("Thin - "), std::string::npos) << l_line;
    }
}

TEST_F(SceneFormat, PassLinesSetThePass)
{
    const Velmor::Templates::SharedPtr<Pass> l_pPass =
        ParsedPass("alpha 0.5\nambient 0.1 0.2 0.3 0.4\ndiffuse 0.5 0.6 0.7 0.8 0.9\nspecular 1 1 1 "
                   "1\nemissive 0 0.5 0 1\n"
                   "ambient 1 1 1\nshininess 40\ndouble_face true\n"
                   "tex_base 0.2 0.4 0.6 0.8\ntexture_unit\n{\nmap_type 2\n}\n"
                   "texture_unit\n{\ncolour 0 0 1 1\n}\n");
    EXPECT_EQ(FaultLines(), (std::vector<std::string>{"Warning Line #7 / More arguments than needed",
                                                      "Error Line #10 / Wrong number of args"}));
    ASSERT_FALSE(l_pPass.null());
    // The later ambient line has only three numbers. It is refused as a whole and the earlier
    // colour stays: a pass colour needs four, unlike that of a light.
    EXPECT_EQ(Four(l_pPass->GetAmbient()), Point4(0.1f, 0.2f, 0.3f, 0.4f));
    // With a fifth number the line is still used: the first four count and the rest is only warned
    // about.
    EXPECT_EQ(Four(l_pPass->GetDiffuse()), Point4(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(Four(l_pPass->GetEmissive()), Point4(0.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(l_pPass->GetShininess(), 40.0f);
    EXPECT_EQ(l_pPass->GetAlpha(), 0.5f);
    EXPECT_TRUE(l_pPass->IsDoubleFace());
    ASSERT_EQ(l_pPass->GetNbTexUnits(), 2u);
    // A unit takes the base colour in force when it is added; its own colour line overrides it.
    EXPECT_EQ(Four(l_pPass->GetTextureUnit(0)->GetPrimaryColour()), Point4(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(l_pPass->GetTextureUnit(0)->GetTextureMapMode(), TextureUnit::eSphereMap);
    EXPECT_EQ(Four(l_pPass->GetTextureUnit(1)->GetPrimaryColour()), Point4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(l_pPass->GetTextureUnit(1)->GetIndex(), 1u);
}

TEST_F(SceneFormat, DoubleFaceOnlyForTrue)
{
    // The comparison with "true" is exact: another case or a number does not count as true.
    for (const char* l_value : {"True", "1", ""})
    {
        // A second block named M would add a pass to the existing material, and GetPass(0) would
        // go on returning the pass of the round before.
        MaterialManager::DeleteAll();
        const Velmor::Templates::SharedPtr<Pass> l_pPass =
            ParsedPass(std::string("double_face true\ndouble_face ") + l_value + "\n");
        ASSERT_FALSE(l_pPass.null());
        EXPECT_FALSE(l_pPass->IsDoubleFace()) << l_value;
    }
}

TEST_F(SceneFormat, ImagesAreLookedForBesideTheFileThenAsWritten)
{
    // The scene lies in a subfolder, so a path taken from the scratch folder itself would miss
    // near.png.
    std::filesystem::create_directories(m_folder / "scenes" / "images");
    WritePicture("scenes/images/near.png");
    const std::string l_absolute = WritePicture("far.png");
    const std::string l_scene = "scenes/scene.vscn";
    ASSERT_TRUE(Parse("material M\n{\npass\n{\ntexture_unit\n{\nimage images/near.png\n}\n"
                      "texture_unit\n{\nimage " +
                          l_absolute + "\n}\n}\n}\n",
                      l_scene));
    EXPECT_TRUE(FaultLines().empty());
    const Velmor::Templates::SharedPtr<Pass> l_pPass = MaterialManager::GetElementByName("M")->GetPass(0);
    // The unit keeps the path that was found, not the text of the image line.
    EXPECT_EQ(l_pPass->GetTexturePath(0), PathOf("scenes/images/near.png"));
    // The width is known only once the picture itself has been read, so this checks more than the
    // path.
    EXPECT_EQ(l_pPass->GetTextureUnit(0)->GetWidth(), 2u);
    EXPECT_EQ(l_pPass->GetTexturePath(1), l_absolute);
}

TEST_F(SceneFormat, ShaderProgramsReadTheirFilesAndVariables)
{
    WriteBytes(PathOf("lit.vert"), "void main() {}\n");
    WriteBytes(PathOf("lit.frag"), "uniform float level;\n");
    // The pass gets two programs. The second also names a vertex file after giving its text
    // inline, and its variables come with the type first, with the name first and with no type at
    // all.
    const Velmor::Templates::SharedPtr<Pass> l_pPass = ParsedPass(
        "shader_program\n{\nvertex_file lit.vert\n}\n"
        "shader_program\n{\nvertex_program void main() {}\nvertex_file lit.vert\npixel_file lit.frag\n"
        "variable\n{\ntype float\nname level\nvalue 0.25\n}\n"
        "variable\n{\nname early\ntype vec3f\nvalue 1 2 3\n}\n"
        "variable\n{\nname untyped\n}\n"
        "variable\n{\ntype mat2f\nname rotation\nvalue 0 1 -1 0\n}\n}\n");
    EXPECT_EQ(FaultLines(), (std::vector<std::string>{"Error Line #22 / Variable not initialised",
                                                      "Error Line #28 / Variable not initialised"}));
    ASSERT_FALSE(l_pPass.null());
    const Velmor::Templates::SharedPtr<Velmor3D::ShaderProgram> l_pProgram = l_pPass->GetShader();
    ASSERT_FALSE(l_pProgram.null());
    EXPECT_EQ(l_pProgram->GetVertexFile(), PathOf("lit.vert"));
    // Only the second block has a pixel file, so the pass holds the program that was described
    // last.
    EXPECT_EQ(l_pProgram->GetFragmentFile(), PathOf("lit.frag"));
    // rfind with position 0 tests for a beginning, so the stored text may carry something after
    // the text of the file.
    EXPECT_EQ(l_pProgram->GetFragmentText().rfind("uniform float level;\n", 0), 0u);
    // The replaced first program is still listed by the manager, although the pass no longer uses
    // it.
    EXPECT_EQ(Velmor3D::ShaderManager::GetSingleton().GetPrograms().size(), 2u);
    const Velmor3D::ShaderProgram::UniformVariableMap l_variables = l_pProgram->GetUniformVariables();
    // level, rotation and the variable meant to be early; untyped never got a type and so made
    // none.
    ASSERT_EQ(l_variables.size(), 3u);
    const auto* l_pLevel =
        dynamic_cast<const Velmor3D::OneUniformVariable<float>*>(l_variables.at("level").get());
    ASSERT_NE(l_pLevel, nullptr);
    EXPECT_EQ(l_pLevel->GetValue(), 0.25f);
    const auto* l_pEarly =
        dynamic_cast<const Velmor3D::PointUniformVariable<float, 3>*>(l_variables.at("").get());
    // Its name line was refused, so it is not found as early, but the type and value lines after
    // it did take effect.
    ASSERT_NE(l_pEarly, nullptr);
    EXPECT_EQ(l_pEarly->GetValue(), Point3(1.0f, 2.0f, 3.0f));
    using Rotation = Velmor3D::MatrixUniformVariable<float, 2>;
    EXPECT_NE(dynamic_cast<const Rotation*>(l_variables.at("rotation").get()), nullptr);
}

TEST_F(SceneFormat, SecondBlockOfOneNameAddsPasses)
{
    // The same name in a library and then in a scene: the passes add up in the order of parsing,
    // and neither block replaces the other.
    ASSERT_TRUE(Parse("material M\n{\npass\n{\nshininess 1\n}\n}\n", "scene.vmtl"));
    ASSERT_TRUE(Parse("material M\n{\npass\n{\nshininess 2\n}\n}\n"));
    const Velmor::Templates::SharedPtr<Material> l_pMaterial = MaterialManager::GetElementByName("M");
    ASSERT_EQ(l_pMaterial->GetNbPasses(), 2u);
    EXPECT_EQ(l_pMaterial->GetPass(0)->GetShininess(), 1.0f);
    EXPECT_EQ(l_pMaterial->GetPass(1)->GetShininess(), 2.0f);
}

TEST_F(SceneFormat, LibraryWrittenByTheManagerReadsBackTheSame)
{
    WritePicture("wood.png");
    ASSERT_TRUE(Parse("material Wood\n{\npass\n{\nambient 0.1 0.2 0.3 1\ndiffuse 0.4 0.5 0.6 1\n"
                      "specular 0.7 0.8 0.9 1\nemissive 0 0 0.1 1\nshininess 12.5\ndouble_face true\n"
                      "tex_base 0.5 0.5 0.5 1\ntexture_unit\n{\nimage wood.png\nmap_type 1\n}\n}\n"
                      "pass\n{\ndiffuse 1 0 0 1\n}\n}\n"
                      "material Glass\n{\npass\n{\nshininess 90\n}\n}\n",
                      "source.vmtl"));
    const std::string l_scene = PathOf("copy.vscn");
    // Write is given the path of a scene and puts the library beside it, under the same name with
    // the extension vmtl.
    ASSERT_TRUE(MaterialManager::Write(l_scene));
    const std::string l_written = ReadBytes(PathOf("copy.vmtl"));
    // The materials must be gone before the library is read, or its blocks would add their passes
    // to those still there and the second file would come out longer.
    MaterialManager::DeleteAll();
    MaterialManager::Update();
    ASSERT_TRUE(MaterialManager::Read(l_scene));
    EXPECT_TRUE(FaultLines().empty());
    std::vector<Velmor::String> l_names;
    MaterialManager::GetMaterialNames(l_names);
    // In alphabetical order, although Wood was described first; a fixed order is what lets the two
    // written files be compared.
    EXPECT_EQ(l_names, (std::vector<Velmor::String>{"Glass", "Wood"}));
    ASSERT_TRUE(MaterialManager::Write(PathOf("again.vscn")));
    // Writing what was read must give the same bytes. This also covers the values that are not
    // checked one by one, such as the colours and the second pass of Wood.
    EXPECT_EQ(ReadBytes(PathOf("again.vmtl")), l_written);
    const Velmor::Templates::SharedPtr<Pass> l_pPass = MaterialManager::GetElementByName("Wood")->GetPass(0);
    // map_type 1 in the source text; the value 2 is the sphere map.
    EXPECT_EQ(l_pPass->GetTextureUnit(0)->GetTextureMapMode(), TextureUnit::eReflexionMap);
    EXPECT_EQ(l_pPass->GetTexturePath(0), PathOf("wood.png"));
}

TEST_F(SceneFormat, ReadWithoutLibraryIsFalse)
{
    // The dot in the folder name checks that only the extension of the file is exchanged. Cutting
    // the path at its first dot would lead to dotted.vmtl, and neither that nor none.vmtl may be
    // created by a read.
    std::filesystem::create_directories(m_folder / "dotted.folder");
    EXPECT_FALSE(MaterialManager::Read(PathOf("dotted.folder/none.vscn")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("dotted.folder/none.vmtl")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("dotted.vmtl")));
}
