/*
 * Feeds ASE scene text to the importer and checks what arrives in the main scene, the material and
 * mesh managers and the log. The camera and light tests read stored fixtures, while the others
 * write a small file first, built from TriangleObject, a material list or both. After a successful
 * Import, the tests look objects up by the names given in the text and compare them with the
 * values written there. ImportFaults gives the messages an import left, so an empty list means
 * that it had nothing to complain about. The last test looks at type traits alone and needs no
 * engine.
 */
#include "ImportEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <Velmor3D/scene_file/AseImporter.h>
#include <VelmorUtils/Quaternion.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor3D::MaterialManager;
using Velmor3D::MeshManager;

namespace
{
// An object of one triangle, its node block holding p_transform, p_tail after its mesh.
std::string TriangleObject(const std::string& p_name, const std::string& p_transform,
                           const std::string& p_tail = std::string())
{
    // The name goes in exactly as given, so a caller who wants it quoted passes the quotes too.
    // p_transform and p_tail bring their own tabs and must end with a newline, or the closing
    // brace would land on their last line. Either may be empty.
    return "*GEOMOBJECT {\n"
           "\t*NODE_NAME " +
           p_name +
           "\n"
           "\t*NODE_TM {\n" +
           p_transform +
           "\t}\n"
           "\t*MESH {\n"
           "\t\t*MESH_VERTEX_LIST {\n"
           "\t\t\t*MESH_VERTEX 0\t0.0\t0.0\t0.0\n"
           "\t\t\t*MESH_VERTEX 1\t1.0\t0.0\t0.0\n"
           "\t\t\t*MESH_VERTEX 2\t0.0\t1.0\t0.0\n"
           "\t\t}\n"
           "\t\t*MESH_FACE_LIST {\n"
           "\t\t\t*MESH_FACE 0:\tA:\t0 B:\t1 C:\t2\n"
           "\t\t}\n"
           "\t}\n" +
           p_tail + "}\n";
}

// Compares component by component within 1e-6, so a quaternion and its negative count as different
// although they describe the same rotation. The checks are not fatal: one call reports each
// component that is off.
void ExpectSameQuaternion(const Quaternion& p_actual, const Quaternion& p_expected)
{
    for (size_t l_index = 0; l_index < 4; ++l_index)
    {
        EXPECT_NEAR(p_actual[l_index], p_expected[l_index], 1e-6f) << "component " << l_index;
    }
}

// Counts whole lines only; a line with extra text before or after p_line does not count. The cast
// turns the signed result of std::count into the unsigned type the callers compare with.
size_t CountOf(const std::vector<std::string>& p_lines, const std::string& p_line)
{
    return size_t(std::count(p_lines.begin(), p_lines.end(), p_line));
}
} // namespace

TEST_F(ImportEngine, AnAseCameraIsPlacedByItsOwnTransformAndTakesItsFieldOfViewInDegrees)
{
    const std::string l_path = Fixture("ase/camera.ase");
    ASSERT_TRUE(Import(l_path));
    EXPECT_EQ(ImportFaults(l_path), std::vector<std::string>{});
    const Velmor3D::Scene::CameraPtr l_pCamera = m_pMainScene->GetCamera("Camera01");
    ASSERT_FALSE(l_pCamera.null());
    // The target's transform, (0, 5, 0) turned about x, leaves the camera where its own one put it.
    EXPECT_FLOAT_EQ(l_pCamera->GetPosition()[0], 10.0f);
    EXPECT_FLOAT_EQ(l_pCamera->GetPosition()[1], 20.0f);
    EXPECT_FLOAT_EQ(l_pCamera->GetPosition()[2], 30.0f);
    // The expected axis is z, so an orientation taken from the target, which turns about x, would
    // fail here even if the position were right.
    ExpectSameQuaternion(l_pCamera->GetOrientation(), Quaternion(Point<float, 3>(0.0f, 0.0f, 1.0f), 1.5708f));
    const Velmor3D::Viewport& l_viewport = *l_pCamera->GetViewport();
    // 45 degrees is about 0.785 radians, so a value left in radians would miss by far more than
    // the tolerance.
    EXPECT_NEAR(l_viewport.GetFOVY(), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(l_viewport.GetNearView(), 1.0f);
    EXPECT_FLOAT_EQ(l_viewport.GetFarView(), 500.0f);
    EXPECT_EQ(l_pCamera->GetViewport()->GetType(), Velmor3D::Viewport::e3DView);
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
}

TEST_F(ImportEngine, AseLightObjectsCreateNothing)
{
    const std::string l_path = Fixture("ase/light.ase");
    ASSERT_TRUE(Import(l_path));
    // Together with the true result of Import, the empty list shows that lights are passed over
    // silently, not reported as faults.
    EXPECT_EQ(ImportFaults(l_path), std::vector<std::string>{});
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
    EXPECT_TRUE(m_pMainScene->GetNode("Omni01").null());
    EXPECT_TRUE(m_pMainScene->GetNode("Omni02").null());
    EXPECT_TRUE(m_pMainScene->GetCamera("Omni01").null());
    EXPECT_TRUE(m_pMainScene->GetLights().empty());
}

TEST_F(ImportEngine, TheAseRotationAngleMayComeBeforeItsAxis)
{
    const std::string l_path = PathOf("turned.ase");
    // Both objects hold the same axis and angle, only in opposite order. A reader that built the
    // rotation as soon as it met the angle would not yet have the axis of "Swapped".
    WriteBytes(l_path,
               "*MATERIAL_LIST {\n}\n" +
                   TriangleObject("\"Usual\"", "\t\t*TM_ROTAXIS 0.0 1.0 0.0\n\t\t*TM_ROTANGLE 0.5\n") +
                   TriangleObject("\"Swapped\"", "\t\t*TM_ROTANGLE 0.5\n\t\t*TM_ROTAXIS 0.0 1.0 0.0\n"));
    ASSERT_TRUE(Import(l_path));
    const Quaternion l_expected(Point<float, 3>(0.0f, 1.0f, 0.0f), 0.5f);
    for (const char* l_name : {"Usual", "Swapped"})
    {
        SCOPED_TRACE(l_name);
        ASSERT_FALSE(m_pMainScene->GetNode(l_name).null());
        ExpectSameQuaternion(m_pMainScene->GetNode(l_name)->GetOrientation(), l_expected);
        ASSERT_FALSE(m_pMainScene->GetGeometry(l_name).null());
        // The geometry hangs under the node that carries its own name, so the rotation checked on
        // the node applies to the mesh as well.
        EXPECT_EQ(m_pMainScene->GetGeometry(l_name)->GetParent(), m_pMainScene->GetNode(l_name).get());
    }
}

TEST_F(ImportEngine, AnAseNameWithoutQuotesKeepsTheRestOfItsLine)
{
    const std::string l_path = PathOf("plain.ase");
    WriteBytes(l_path, TriangleObject("Plain name", "\t\t*TM_POS 1.0 2.0 3.0\n"));
    ASSERT_TRUE(Import(l_path));
    // With no quotes to mark where it starts, the name is all that follows the tag, including the
    // space that separates them. The key is therefore " Plain name", with a leading space.
    ASSERT_FALSE(m_pMainScene->GetGeometry(" Plain name").null());
    // The z value shows that reading went on correctly at the line after the name.
    EXPECT_FLOAT_EQ(m_pMainScene->GetNode(" Plain name")->GetPosition()[2], 3.0f);
}

TEST_F(ImportEngine, AnAseFileImportedTwiceMakesItsMeshesOnce)
{
    const std::string l_path = PathOf("twice.ase");
    WriteBytes(l_path, TriangleObject("\"Once\"", ""));
    ASSERT_TRUE(Import(l_path));
    ASSERT_TRUE(Import(l_path));
    const std::vector<std::string> l_lines = LogLines();
    // The log is read after both imports, so a count of one means that the second import did not
    // create the mesh again.
    EXPECT_EQ(CountOf(l_lines, "CreatePrimitive - Mesh Once created"), 1u);
    ASSERT_FALSE(MeshManager::GetElementByName("Once").null());
    // A second import that added its triangle to the existing mesh would give two submeshes or two
    // faces here.
    EXPECT_EQ(MeshManager::GetElementByName("Once")->GetNbSubmeshes(), 1u);
    EXPECT_EQ(MeshManager::GetElementByName("Once")->GetNbFaces(), 1u);
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 1u);
    EXPECT_EQ(ImportFaults(l_path), std::vector<std::string>{});
}

TEST_F(ImportEngine, AnAseBitmapIsFoundBesideTheFileAndOnlyItsOwnTagNamesIt)
{
    const std::string l_picture = WritePicture("stone.png");
    const std::string l_path = PathOf("bitmaps.ase");
    // The path of the first one is relative to the folder of the file, not to the working folder.
    WriteBytes(l_path, "*MATERIAL_LIST {\n"
                       "\t*MATERIAL 0 {\n"
                       "\t\t*MATERIAL_NAME \"Mapped\"\n"
                       "\t\t*MAP_DIFFUSE {\n"
                       "\t\t\t*BITMAP \"stone.png\"\n"
                       "\t\t\t*BITMAP_FILTER Pyramidal\n"
                       "\t\t}\n"
                       "\t}\n"
                       "\t*MATERIAL 1 {\n"
                       "\t\t*MATERIAL_NAME \"Filtered\"\n"
                       "\t\t*MAP_DIFFUSE {\n"
                       "\t\t\t*BITMAP_FILTER \"" +
                           l_picture +
                           "\"\n"
                           "\t\t\t*BITMAP_INVERT \"stone.png\"\n"
                           "\t\t}\n"
                           "\t}\n"
                           "}\n");
    ASSERT_TRUE(Import(l_path));
    const MaterialManager::MaterialPtr l_pMapped = MaterialManager::GetElementByName("Mapped");
    ASSERT_FALSE(l_pMapped.null());
    // BITMAP_FILTER starts with the letters of BITMAP, so matching tags by their beginning could
    // add a second unit or replace the path checked next.
    ASSERT_EQ(l_pMapped->GetPass(0)->GetTextureUnits().size(), 1u);
    EXPECT_EQ(l_pMapped->GetPass(0)->GetTextureUnit(0)->GetTexturePath(), l_picture);
    EXPECT_TRUE(l_pMapped->GetPass(0)->IsDoubleFace());
    const MaterialManager::MaterialPtr l_pFiltered = MaterialManager::GetElementByName("Filtered");
    ASSERT_FALSE(l_pFiltered.null());
    // This material has no plain BITMAP tag. Both of its values name the picture that exists, so a
    // wrongly accepted tag would show up as a texture unit and not be hidden by a missing file.
    EXPECT_EQ(l_pFiltered->GetPass(0)->GetTextureUnits().size(), 0u);
}

TEST_F(ImportEngine, AnExistingAseMaterialWithoutPassIsLeftAsItIs)
{
    // The material is created with zero passes before the import, so the file meets a name already
    // in use that has no pass to hold its colour or shine.
    const MaterialManager::MaterialPtr l_pBare = MaterialManager::CreateMaterial("Bare", 0);
    const std::string l_path = PathOf("bare.ase");
    WriteBytes(l_path, "*MATERIAL_LIST {\n"
                       "\t*MATERIAL 0 {\n"
                       "\t\t*MATERIAL_NAME \"Bare\"\n"
                       "\t\t*MATERIAL_DIFFUSE 1.0 0.0 0.0\n"
                       "\t\t*MATERIAL_SHINE 0.5\n"
                       "\t}\n"
                       "}\n" +
                           TriangleObject("\"Holder\"", "", "\t*MATERIAL_REF 0\n"));
    ASSERT_TRUE(Import(l_path));
    EXPECT_EQ(l_pBare->GetNbPasses(), 0u);
    // The file sets both a diffuse colour and a shine, yet one message is expected for the whole
    // material, and Import still succeeds.
    EXPECT_EQ(ImportFaults(l_path),
              std::vector<std::string>{"AseImporter::_import - <file> - the material Bare "
                                       "has no pass, it is left as it is"});
    // The reference to material 0 still resolves: the submesh gets the very material that was
    // there before the import.
    EXPECT_EQ(ImportedMesh("Holder")->GetSubmesh(0)->GetMaterial(), l_pBare);
}

TEST(ModelImporters, AseImportersAreNotCopied)
{
    // The traits are known at compile time, but checking them with EXPECT_FALSE makes a change
    // show as a failed test and not as a broken build.
    EXPECT_FALSE(std::is_copy_constructible_v<Velmor3D::AseImporter>);
    EXPECT_FALSE(std::is_copy_assignable_v<Velmor3D::AseImporter>);
}
