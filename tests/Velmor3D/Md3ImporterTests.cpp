/*
 * Runs ImportMD3 on files built in memory, alone and with side files next to them. The rows of
 * Md3Cases, made from SmallModel through Changed and Patched, fix which damage costs a triangle
 * and which refuses the file; their test compares the result, the log and then a submesh for each
 * surface. The tests on Md3SideFiles first write pictures and .skin or .shader files and only then
 * call Import, which writes the model, imports it and returns the mesh. That order matters, as the
 * materials come from the side files present at the import.
 */
#include "KeyframeImportEngine.h"

#include <Velmor3D/scene/MaterialManager.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using KeyframeModels::Md3Model;
using KeyframeModels::Md3Surface;
using Velmor3D::MaterialManager;

namespace
{
// Two surfaces of two frames, with two tags a frame: "head", of four vertices, two triangles and a
// shader, and "body", of three vertices and a triangle; the second frame's vertices lie elsewhere. Laid
// out as the header, the frames at 108, the tags at 220, "head" at 444 (its triangles at 176 from its
// start, its texture coordinates at 200, its vertices at 232, its end at 296) and "body" at 740, 932
// bytes in all.
Md3Model SmallModel()
{
    // Surfaces become submeshes in the order they are listed, so "head" is surface 0 in the fault
    // texts and "body" surface 1. The unnamed namespace lets this function share its name and
    // empty parameter list with the one in the MD2 tests.
    Md3Surface l_head;
    l_head.m_name = "head";
    // A surface has a frame count of its own, apart from the model's. Its vertex list holds that
    // many times the vertices of one frame: 2 x 4 = 8 here, 2 x 3 = 6 for the body.
    l_head.m_nbFrames = 2;
    l_head.m_shaders = {"models/players/head.tga"};
    l_head.m_triangles = {{0, 1, 2}, {0, 2, 3}};
    l_head.m_texCoords = {{0.25f, 0.5f}, {0, 0}, {1, 0}, {0, 1}};
    // The first line is the first frame, the second line the second. Positions count in 64ths, so
    // (64, 128, -64) is expected at (1, 2, -1); unlike in MD2, the axes stay as they are.
    l_head.m_vertices = {{64, 128, -64},  {0, 0, 0},       {64, 0, 0},      {0, 64, 0},
                         {640, 640, 640}, {641, 640, 640}, {640, 641, 640}, {640, 640, 641}};
    Md3Surface l_body;
    l_body.m_name = "body";
    l_body.m_nbFrames = 2;
    // With no shaders, the triangles follow the surface's header directly: 108 + 12 + 24 + 48 =
    // 192 bytes, the end offset named in the fault of the file cut in this surface.
    l_body.m_triangles = {{0, 1, 2}};
    l_body.m_texCoords = {{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}};
    l_body.m_vertices = {{0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    Md3Model l_model;
    l_model.m_nbFrames = 2;
    // Counted per frame: two frames make two tags in all, 112 bytes each, from 220 to 444. The
    // oversized tag count builds on the same product, 2 x 2147483647 = 4294967294.
    l_model.m_nbTags = 1;
    l_model.m_surfaces = {l_head, l_body};
    return l_model;
}

// The start of the "head" surface: 108 for the header, 2 x 56 for the frames and 2 x 112 for the
// tags. Adding a surface field's own offset gives its place in the file. The fault texts repeat
// the 444, so both must follow a change to the frames or tags of SmallModel.
constexpr size_t HeadStart = 444;

std::string Changed(const std::function<void(Md3Model&)>& p_change)
{
    Md3Model l_model = SmallModel();
    // Runs before Bytes(), so the file's counts match the altered lists; Patched is the way to
    // make them disagree.
    p_change(l_model);
    return l_model.Bytes();
}

// The small model with fields overwritten, each at its offset in the file.
std::string Patched(std::initializer_list<std::pair<size_t, int32_t>> p_fields)
{
    std::string l_bytes = SmallModel().Bytes();
    for (const auto& l_field : p_fields)
    {
        KeyframeModels::Patch(l_bytes, l_field.first, l_field.second);
    }
    return l_bytes;
}

const std::string Prefix = "Md3Importer::_import - <file> - ";
// One text serves a wrong identifier, a wrong version and an empty file. A file cut to 60 bytes
// gets past this check and fails on the header's length instead.
const std::string NotMd3 = Prefix + "not an MD3 file: it does not start with IDP3 and the version 15";

// What is expected of one submesh. Its vertices are those of all frames together, 8 for four
// vertices in two frames, while its faces are counted once.
struct SubmeshExpectation
{
    unsigned int m_vertices;
    unsigned int m_faces;
    // May list just some corners; an empty list leaves only the counts to compare.
    std::vector<KeyframeImportEngine::CornerExpectation> m_corners;
};

struct Md3Case
{
    const char* m_name;
    std::string m_bytes;
    bool m_imported;
    // One entry for each surface in file order, including a surface that ends up without vertices.
    // Empty for a refused file, where it is not looked at.
    std::vector<SubmeshExpectation> m_submeshes;
    std::vector<std::string> m_faults;
};

// Lets GoogleTest print the row's name in place of its raw bytes.
void PrintTo(const Md3Case& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// A bad index costs one triangle, but a surface that does not fit refuses the whole file, the good
// surfaces before it included. With the surface count too large, the walk passes both real
// surfaces, finds no room for a third header at 932, and nothing is made.
std::vector<Md3Case> Md3Cases()
{
    // Array offsets count from their surface. Triangles at 444 + 480 = 924 begin inside the file,
    // but their 24 bytes end at 948, past 932. An offset of -12 is refused although 432 lies in
    // the file. An end offset of 0 or below would keep the walk from moving forward. Four vertices
    // in 2147483647 frames make 8589934588. With 1000 vertices the fault names the texture
    // coordinates, as there is one for each vertex and they are checked before the vertices.
    return {
        // Both frames' vertices in 64ths, the faces over the first frame's, the texture coordinates
        // (s, -t).
        {"TwoSurfacesOfTwoFrames",
         SmallModel().Bytes(),
         true,
         {{8,
           2,
           {{0, 0, {1, 2, -1}, {0.25f, -0.5f}},
            {0, 1, {0, 0, 0}, {0, 0}},
            {0, 2, {1, 0, 0}, {1, 0}},
            {1, 2, {0, 1, 0}, {0, -1}}}},
          {6, 1, {{0, 1, {2, 0, 2}, {1, -0.5f}}, {0, 2, {0, 2, 2}, {0.5f, -1}}}}},
         {}},
        {"BadTriangleIndices",
         Changed(
             [](Md3Model& p_model) {
                 // Index 4 is out of range although the submesh holds 8 vertices: a triangle may
                 // name only those of one frame, 0 to 3. The last triangle is kept and becomes
                 // face 0, so its first corner is vertex 3.
                 p_model.m_surfaces[0].m_triangles = {{0, 1, 4}, {0, -1, 2}, {3, 0, 2}};
             }),
         true,
         {{8, 1, {{0, 0, {0, 1, 0}, {0, -1}}}}, {6, 1, {}}},
         {Prefix + "surface 0 triangle 0 skipped: vertex index 4 is out of range",
          Prefix + "surface 0 triangle 1 skipped: vertex index -1 is out of range"}},
        {"SurfaceWithoutFrames",
         Patched({{HeadStart + Md3Model::eSurfaceNbFrames, 0}}),
         true,
         {{0, 0, {}}, {6, 1, {}}},
         {Prefix + "surface 0 triangle 0 skipped: vertex index 0 is out of range",
          Prefix + "surface 0 triangle 1 skipped: vertex index 0 is out of range"}},
        // Neither is read.
        {"HeaderOffsetsIgnored",
         Patched(
             {{Md3Model::eSurfacesOffset, -1}, {Md3Model::eEndOffset, 0x7fffffff}, {Md3Model::eNbSkins, -1}}),
         true,
         {{8, 2, {}}, {6, 1, {}}},
         {}},
        {"IdentifierIDP2", Patched({{Md3Model::eIdentifier, 0x32504449}}), false, {}, {NotMd3}},
        {"Version16", Patched({{Md3Model::eVersion, 16}}), false, {}, {NotMd3}},
        {"Empty", "", false, {}, {NotMd3}},
        {"HeaderCutShort",
         SmallModel().Bytes().substr(0, 60),
         false,
         {},
         {Prefix + "the header is cut short"}},
        {"NegativeFrameCount",
         Patched({{Md3Model::eNbFrames, -1}}),
         false,
         {},
         {Prefix + "the header's frame, tag or surface count is negative"}},
        {"NegativeSurfaceCount",
         Patched({{Md3Model::eNbSurfaces, -2}}),
         false,
         {},
         {Prefix + "the header's frame, tag or surface count is negative"}},
        {"FrameCountTooLarge",
         Patched({{Md3Model::eNbFrames, 1000000}}),
         false,
         {},
         {Prefix + "the 1000000 frames at offset 108 do not fit in the file of 932 bytes"}},
        // Frames times tags beyond 32 bits.
        {"TagCountTooLarge",
         Patched({{Md3Model::eNbTags, 0x7fffffff}}),
         false,
         {},
         {Prefix + "the 4294967294 tags at offset 220 do not fit in the file of 932 bytes"}},
        {"SurfaceCountTooLarge",
         Patched({{Md3Model::eNbSurfaces, 0x7fffffff}}),
         false,
         {},
         {Prefix + "surface 2: the 108 header bytes at offset 932 do not fit in the file of 932 bytes"}},
        {"SurfaceEndZero",
         Patched({{HeadStart + Md3Model::eSurfaceEndOffset, 0}}),
         false,
         {},
         {Prefix + "surface 0: its end offset 0 does not lie past its header in the file"}},
        {"SurfaceEndInsideItsHeader",
         Patched({{HeadStart + Md3Model::eSurfaceEndOffset, 107}}),
         false,
         {},
         {Prefix + "surface 0: its end offset 107 does not lie past its header in the file"}},
        {"SurfaceEndBackwards",
         Patched({{HeadStart + Md3Model::eSurfaceEndOffset, -444}}),
         false,
         {},
         {Prefix + "surface 0: its end offset -444 does not lie past its header in the file"}},
        {"SurfaceEndPastTheFile",
         Patched({{HeadStart + Md3Model::eSurfaceEndOffset, 100000}}),
         false,
         {},
         {Prefix + "surface 0: its end offset 100000 does not lie past its header in the file"}},
        {"CutInTheSecondSurface",
         SmallModel().Bytes().substr(0, 900),
         false,
         {},
         {Prefix + "surface 1: its end offset 192 does not lie past its header in the file"}},
        {"NegativeTriangleCount",
         Patched({{HeadStart + Md3Model::eSurfaceNbTriangles, -1}}),
         false,
         {},
         {Prefix + "surface 0: its frame, shader, vertex or triangle count is negative"}},
        {"ShaderCountTooLarge",
         Patched({{HeadStart + Md3Model::eSurfaceNbShaders, 1000}}),
         false,
         {},
         {Prefix + "surface 0: the 1000 shaders at offset 444 + 108 do not fit in the file of 932 bytes"}},
        {"TriangleCountTooLarge",
         Patched({{HeadStart + Md3Model::eSurfaceNbTriangles, 0x7fffffff}}),
         false,
         {},
         {Prefix +
          "surface 0: the 2147483647 triangles at offset 444 + 176 do not fit in the file of 932 bytes"}},
        {"TrianglesPastTheEnd",
         Patched({{HeadStart + Md3Model::eSurfaceTrianglesOffset, 480}}),
         false,
         {},
         {Prefix + "surface 0: the 2 triangles at offset 444 + 480 do not fit in the file of 932 bytes"}},
        {"TrianglesBeforeTheSurface",
         Patched({{HeadStart + Md3Model::eSurfaceTrianglesOffset, -12}}),
         false,
         {},
         {Prefix + "surface 0: the 2 triangles at offset 444 + -12 do not fit in the file of 932 bytes"}},
        {"TexCoordsBeforeTheSurface",
         Patched({{HeadStart + Md3Model::eSurfaceTexCoordsOffset, -8}}),
         false,
         {},
         {Prefix +
          "surface 0: the 4 texture coordinates at offset 444 + -8 do not fit in the file of 932 bytes"}},
        // Frames times vertices beyond 32 bits.
        {"VertexFramesTooMany",
         Patched({{HeadStart + Md3Model::eSurfaceNbFrames, 0x7fffffff}}),
         false,
         {},
         {Prefix +
          "surface 0: the 8589934588 vertices at offset 444 + 232 do not fit in the file of 932 bytes"}},
        {"VertexCountTooLarge",
         Patched({{HeadStart + Md3Model::eSurfaceNbVertices, 1000}}),
         false,
         {},
         {Prefix +
          "surface 0: the 1000 texture coordinates at offset 444 + 200 do not fit in the file of 932 bytes"}},
    };
}

// Joins the import fixture with a row of the table; a type of its own keeps the MD3 rows apart
// from those of Md2File.
class Md3File : public KeyframeImportEngine, public ::testing::WithParamInterface<Md3Case>
{
};
} // namespace

TEST_P(Md3File, ImportsItsSurfacesAndLogsItsFaults)
{
    const Md3Case& l_case = GetParam();
    const std::string l_path = WriteModel("model.md3", l_case.m_bytes);
    EXPECT_EQ(m_pMainScene->ImportMD3(l_path), l_case.m_imported);
    // Checked for accepted files as well, since skipped triangles are logged while the import
    // still succeeds.
    EXPECT_EQ(KeyframeFaults(l_path), l_case.m_faults);
    if (!l_case.m_imported)
    {
        ExpectNothingMade("model");
        return;
    }
    const Velmor3D::Geometry::MeshPtr l_pMesh = ImportedModel();
    ASSERT_FALSE(l_pMesh.null());
    // An ASSERT, because the loop takes its bound from the mesh and indexes the row's list with
    // it: a surplus submesh would read past the end of m_submeshes.
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), l_case.m_submeshes.size());
    for (unsigned int l_index = 0; l_index < l_pMesh->GetNbSubmeshes(); ++l_index)
    {
        const Velmor3D::Submesh& l_submesh = *l_pMesh->GetSubmesh(l_index);
        const SubmeshExpectation& l_expected = l_case.m_submeshes[l_index];
        EXPECT_EQ(l_submesh.GetNbVertex(), l_expected.m_vertices) << "submesh " << l_index;
        EXPECT_EQ(l_submesh.GetNbFaces(), l_expected.m_faces) << "submesh " << l_index;
        EXPECT_EQ(l_submesh.GetNbSmoothGroups(), 1u) << "submesh " << l_index;
        // Without side files.
        EXPECT_EQ(l_submesh.GetMaterialName(), "DefaultMaterial") << "submesh " << l_index;
        ExpectCorners(l_submesh, l_expected.m_corners);
    }
}

// The row's name ends up in the test's name, so two rows may not share one.
INSTANTIATE_TEST_SUITE_P(Models, Md3File, ::testing::ValuesIn(Md3Cases()),
                         [](const ::testing::TestParamInfo<Md3Case>& p_info) { return p_info.param.m_name; });

namespace
{
// Fixture for models with side files. A test puts the side files and pictures in place, then calls
// Import once.
class Md3SideFiles : public KeyframeImportEngine
{
protected:
    // The side files must exist before this call, as the model is imported at once. A failed
    // import is noted with EXPECT_TRUE, since an ASSERT cannot be used in a function that returns
    // a value; callers therefore check the mesh for null before using it.
    Velmor3D::Geometry::MeshPtr Import(const std::string& p_path, const std::string& p_bytes)
    {
        WriteBytes(p_path, p_bytes);
        EXPECT_TRUE(m_pMainScene->ImportMD3(p_path));
        // Drops the folder and the last extension: "model.md3" gives "model", and "models.v2/ship"
        // gives "ship".
        const std::string l_name = std::filesystem::path(p_path).stem().string();
        return ImportedMesh(l_name);
    }
};
} // namespace

TEST_F(Md3SideFiles, TheSkinFileGivesEachSurfaceOfItsNameAMaterial)
{
    WritePicture("visor.png");
    WritePicture("body.png");
    // The lines differ on purpose: one ends in a carriage return and a line feed, one has a space
    // before the comma and backslashes in its path, one names no surface of the model, and one has
    // no comma. The first two must work and the others must do no harm.
    WriteBytes(PathOf("model.skin"), "head,models/players/visor.png\r\n"
                                     "body ,models\\players\\body.png\n"
                                     "arm,arm.png\n"
                                     "a line without comma\n");
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("model.md3"), SmallModel().Bytes());
    ASSERT_FALSE(l_pMesh.null());
    // The folder models/players does not exist here. The picture is found by the last part of its
    // path, beside the model.
    ExpectSkinPass(MaterialManager::GetElementByName("head"), PathOf("visor.png"), false);
    ExpectSkinPass(MaterialManager::GetElementByName("body"), PathOf("body.png"), false);
    // No surface is called "arm", so its line makes no material.
    EXPECT_FALSE(MaterialManager::HasElement("arm"));
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetMaterialName(), "head");
    EXPECT_EQ(l_pMesh->GetSubmesh(1)->GetMaterialName(), "body");
}

TEST_F(Md3SideFiles, ASkinPictureIsFirstLookedForByItsNameAlone)
{
    // The working folder holds a picture of that name, the model's folder another.
    std::filesystem::create_directories(m_folder / "work");
    WritePicture("work/visor.png");
    WritePicture("visor.png");
    // The picture for "body" is in neither folder; its material is still made, but without a
    // picture.
    WriteBytes(PathOf("model.skin"), "head,visor.png\nbody,absent.png\n");
    const std::filesystem::path l_previous = std::filesystem::current_path();
    // While this is the working folder, the bare name opens work/visor.png. The expected path is
    // therefore "visor.png" with no folder, not the one beside the model.
    std::filesystem::current_path(m_folder / "work");
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("model.md3"), SmallModel().Bytes());
    // Put back before the first ASSERT, which would leave the function and let later tests run in
    // the work folder.
    std::filesystem::current_path(l_previous);
    ASSERT_FALSE(l_pMesh.null());
    ExpectSkinPass(MaterialManager::GetElementByName("head"), "visor.png", false);
    ExpectSkinPass(MaterialManager::GetElementByName("body"), "", false);
}

TEST_F(Md3SideFiles, TheShaderFileGivesTheSubmeshesInOrderDoubleFacedMaterials)
{
    WritePicture("hull.png");
    WritePicture("wing.png");
    Md3Model l_model = SmallModel();
    // A third surface for a shader file of two lines, so that one submesh is left without a line
    // of its own.
    l_model.m_surfaces.push_back(l_model.m_surfaces[1]);
    l_model.m_surfaces[2].m_name = "tail";
    WriteBytes(PathOf("ship.skin"), "head,hull.png\n");
    // Lines go to submeshes by position, not by surface name: the first to "ship_0", the second to
    // "ship_1". The name is the model's stem with the submesh's index.
    WriteBytes(PathOf("ship.shader"), "hull.png\nwing.png\n");
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("ship.md3"), l_model.Bytes());
    ASSERT_FALSE(l_pMesh.null());
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 3u);
    ExpectSkinPass(MaterialManager::GetElementByName("ship_0"), PathOf("hull.png"), true);
    ExpectSkinPass(MaterialManager::GetElementByName("ship_1"), PathOf("wing.png"), true);
    // From the read at the end of the file.
    ExpectSkinPass(MaterialManager::GetElementByName("ship_2"), "", true);
    for (unsigned int l_index = 0; l_index < 3; ++l_index)
    {
        EXPECT_EQ(l_pMesh->GetSubmesh(l_index)->GetMaterialName(), "ship_" + std::to_string(l_index));
    }
    // Made by the skin file, then replaced.
    EXPECT_TRUE(MaterialManager::HasElement("head"));
}

TEST_F(Md3SideFiles, AShorterShaderFileStopsAfterItsEnd)
{
    Md3Model l_model = SmallModel();
    l_model.m_surfaces.push_back(l_model.m_surfaces[1]);
    // One line for three surfaces, with no line break after it. The line serves "ship_0", the read
    // that meets the end still makes "ship_1", and then the reading stops, so submesh 2 keeps the
    // default material. No picture is written, as only the names are compared.
    WriteBytes(PathOf("ship.shader"), "hull.png");
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("ship.md3"), l_model.Bytes());
    ASSERT_FALSE(l_pMesh.null());
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetMaterialName(), "ship_0");
    EXPECT_EQ(l_pMesh->GetSubmesh(1)->GetMaterialName(), "ship_1");
    EXPECT_EQ(l_pMesh->GetSubmesh(2)->GetMaterialName(), "DefaultMaterial");
    EXPECT_FALSE(MaterialManager::HasElement("ship_2"));
}

TEST_F(Md3SideFiles, TwoSurfacesOfOneNameLeaveTheSkinToTheFirst)
{
    Md3Model l_model = SmallModel();
    // Both surfaces now match the one skin line. The first takes the material and the second stays
    // with the default.
    l_model.m_surfaces[1].m_name = "head";
    WriteBytes(PathOf("model.skin"), "head,visor.png\n");
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("model.md3"), l_model.Bytes());
    ASSERT_FALSE(l_pMesh.null());
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetMaterialName(), "head");
    EXPECT_EQ(l_pMesh->GetSubmesh(1)->GetMaterialName(), "DefaultMaterial");
}

TEST_F(Md3SideFiles, ASurfaceNameFillsItsSixtyFourBytes)
{
    // 64 characters fill the name field and leave no room for a closing zero, so the name has to
    // end with the field.
    const std::string l_name(64, 'n');
    Md3Model l_model = SmallModel();
    l_model.m_surfaces[0].m_name = l_name;
    std::string l_bytes = l_model.Bytes();
    // The bytes after the name are no part of it.
    KeyframeModels::Patch(l_bytes, HeadStart + Md3Model::eSurfaceFlags, 0x41414141);
    // The line matches only if the name is read at exactly 64 characters. One character more or
    // less, and the submesh would not get this material.
    WriteBytes(PathOf("model.skin"), l_name + ",visor.png\n");
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("model.md3"), l_bytes);
    ASSERT_FALSE(l_pMesh.null());
    EXPECT_EQ(l_pMesh->GetSubmesh(0)->GetMaterialName(), l_name);
}

TEST_F(Md3SideFiles, AreNamedAfterTheFileNameNotADotInItsFolder)
{
    std::filesystem::create_directories(m_folder / "models.v2");
    WritePicture("models.v2/real.png");
    WritePicture("decoy.png");
    // Where the last '.' of the whole path would lead.
    WriteBytes(PathOf("models.skin"), "head,decoy.png\n");
    WriteBytes(PathOf("models.shader"), "decoy.png\n");
    WriteBytes(PathOf("models.v2/ship.skin"), "head,real.png\n");
    // The model's path has no extension, so its only dot after the test folder is the one in
    // "models.v2". The side files must be named from the folder and the stem, giving
    // models.v2/ship.skin.
    const Velmor3D::Geometry::MeshPtr l_pMesh = Import(PathOf("models.v2/ship"), SmallModel().Bytes());
    ASSERT_FALSE(l_pMesh.null());
    // The decoy skin file would show decoy.png here, and the decoy shader file would have made
    // "ship_0".
    ExpectSkinPass(MaterialManager::GetElementByName("head"), PathOf("models.v2/real.png"), false);
    EXPECT_FALSE(MaterialManager::HasElement("ship_0"));
}
