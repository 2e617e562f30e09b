/*
 * Feeds MD2 files built in memory to ImportMD2 and checks the mesh, the material and the log lines
 * that result. SmallModel is the valid file; Changed alters it before it is laid out, Patched
 * overwrites header fields afterwards, and both hand raw bytes to the rows of Md2Cases. The
 * parameterised test writes a row to disk, imports it, compares the result and the faults, and
 * then looks at the submesh if there should be one. The other tests cover what a row cannot hold:
 * skin pictures, repeated imports, an earlier mesh, and paths that cannot be opened, these for MD3
 * too.
 */
#include "KeyframeImportEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using KeyframeModels::Md2Frame;
using KeyframeModels::Md2Model;
using Velmor3D::MaterialManager;
using Velmor3D::MeshManager;

namespace
{
// Four vertices and two triangles over a 256 x 128 skin, in two frames: the second frame's vertices lie
// elsewhere. Laid out as the header 68 bytes, the skin at 68, the texture coordinates at 132, the
// triangles at 148 and the frames of 56 bytes at 172, 284 bytes in all.
Md2Model SmallModel()
{
    // The skin size is left at the defaults of Md2Model, on which the expected texture coordinates
    // and the fault texts of the zero-size cases depend.
    Md2Model l_model;
    l_model.m_skins = {"models/monsters/skin.pcx"};
    // In texels, edges included. A pair (s, t) is expected back as (s / 256, 1 - t / 128): (64,
    // 32) gives (0.25, 0.75) and (0, 128) gives (0, 0).
    l_model.m_texCoords = {{64, 32}, {128, 0}, {0, 128}, {256, 64}};
    // Three vertex indices, then three texture coordinate indices. The second triangle lists them
    // in different orders, so an importer using one index for both would fail at its first corner,
    // which joins vertex 0 with texture coordinate 3.
    l_model.m_triangles = {{0, 1, 2, 0, 1, 2}, {0, 2, 3, 3, 2, 0}};
    Md2Frame l_first;
    // Factor and shift differ on each axis, so swapped axes give other numbers. Vertex (1, 2, 3)
    // becomes (0.5 - 1, 4 + 3, 12 + 0.25) = (-0.5, 7, 12.25), which is (-0.5, 12.25, -7) in the
    // engine's axes.
    l_first.m_scale = {0.5f, 2.0f, 4.0f};
    l_first.m_translation = {-1.0f, 3.0f, 0.25f};
    l_first.m_name = "stand01";
    l_first.m_vertices = {{1, 2, 3}, {4, 0, 0}, {0, 5, 0}, {0, 0, 6}};
    Md2Frame l_second = l_first;
    l_second.m_name = "stand02";
    // With the scale and shift copied from the first frame, vertex 0 would come out here at (99,
    // 800.25, -403), so an import of the wrong frame fails the corner checks.
    l_second.m_vertices = {{200, 200, 200}, {201, 200, 200}, {200, 201, 200}, {200, 200, 201}};
    l_model.m_frames = {l_first, l_second};
    return l_model;
}

// The change comes before Bytes(), so counts and offsets follow the altered lists: five triangles
// put in place of two are all read. Patched is for headers that contradict the data behind them.
std::string Changed(const std::function<void(Md2Model&)>& p_change)
{
    Md2Model l_model = SmallModel();
    p_change(l_model);
    return l_model.Bytes();
}

// The small model with header fields overwritten.
std::string Patched(std::initializer_list<std::pair<Md2Model::Field, int32_t>> p_fields)
{
    // The length and the layout stay those of the small model, which is why the expected faults
    // can name 284 bytes and the unpatched offsets.
    std::string l_bytes = SmallModel().Bytes();
    for (const auto& l_field : p_fields)
    {
        KeyframeModels::Patch(l_bytes, l_field.first, l_field.second);
    }
    return l_bytes;
}

const std::string Prefix = "Md2Importer::_import - <file> - ";

// One fault is expected for each skipped triangle, naming its first bad index: without texture
// coordinates, triangle 1 with the indices 3, 2, 0 is reported once, for 3.
std::string TriangleFault(int p_triangle, const std::string& p_what, int p_index)
{
    return Prefix + "triangle " + std::to_string(p_triangle) + " skipped: " + p_what + " index " +
           std::to_string(p_index) + " is out of range";
}

// A row of the table. The vertex count, face count and corners are compared only when m_imported
// is true; refused files carry zeros and an empty list there.
struct Md2Case
{
    const char* m_name;
    std::string m_bytes;
    bool m_imported;
    unsigned int m_vertices;
    unsigned int m_faces;
    // Each entry holds a face, a corner of it, and the position and texture coordinate expected
    // there. Rows may list just some corners, or none to check the counts alone.
    std::vector<KeyframeImportEngine::CornerExpectation> m_corners;
    // The complete list in the order of logging; an empty one demands that no fault is logged.
    std::vector<std::string> m_faults;
};

// GoogleTest finds this overload through the argument's type. Without it, a failure would print
// the row as raw bytes instead of its name.
void PrintTo(const Md2Case& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// The rows draw the line between damage that is tolerated and damage that refuses the file. A bad
// index costs its triangle, a zero skin width or height zeroes both texture coordinates, and a
// negative count of skins, triangles, texture coordinates or vertices reads as none. An offset,
// count or frame size that does not fit refuses the whole file.
std::vector<Md2Case> Md2Cases()
{
    // This text comes without the usual prefix. An empty file gets it too, while the first 40
    // bytes of a good file pass the version check and fail on the header's length.
    const std::string l_notVersion8 = "Invalid file format (Version not 8): <file>";
    // Four texture coordinates of 4 bytes at offset 280 would end at 296, past 284. The file cut
    // to 270 bytes still holds the start of the second frame, at 228, but not its end. A frame
    // takes 40 bytes and 4 more for each vertex: 4 vertices need 56, so 52 is too small, and 3000
    // need 12040. The frame of 9000 bytes ends at 9172 in a file lengthened to 9284.
    return {
        // The first frame, in the engine's axes: (x, z, -y) of the file's scaled and moved vertex.
        {"TwoFrames",
         SmallModel().Bytes(),
         true,
         4,
         2,
         {{0, 0, {-0.5f, 12.25f, -7}, {0.25f, 0.75f}},
          {0, 1, {1, 0.25f, -3}, {0.5f, 1}},
          {0, 2, {-1, 0.25f, -13}, {0, 0}},
          {1, 0, {-0.5f, 12.25f, -7}, {1, 0.5f}},
          {1, 1, {-1, 0.25f, -13}, {0, 0}},
          {1, 2, {-1, 24.25f, -3}, {0.25f, 0.75f}}},
         {}},
        {"UnitFrame",
         Changed(
             [](Md2Model& p_model)
             {
                 // Scale 1 and no shift leave just the change of axes: (1, 2, 3) is expected at
                 // (1, 3, -2).
                 p_model.m_frames[0].m_scale = {1, 1, 1};
                 p_model.m_frames[0].m_translation = {0, 0, 0};
             }),
         true,
         4,
         2,
         {{0, 0, {1, 3, -2}, {0.25f, 0.75f}}},
         {}},
        {"SkinWidthZero",
         Changed([](Md2Model& p_model) { p_model.m_skinWidth = 0; }),
         true,
         4,
         2,
         {{0, 0, {-0.5f, 12.25f, -7}, {0, 0}}, {1, 0, {-0.5f, 12.25f, -7}, {0, 0}}},
         {Prefix + "the skin is 0 x 128 texels: the texture coordinates are (0, 0)"}},
        {"SkinHeightZero",
         Changed([](Md2Model& p_model) { p_model.m_skinHeight = 0; }),
         true,
         4,
         2,
         {{0, 1, {1, 0.25f, -3}, {0, 0}}},
         {Prefix + "the skin is 256 x 0 texels: the texture coordinates are (0, 0)"}},
        {"BadTriangleIndices",
         Changed(
             [](Md2Model& p_model)
             {
                 // Valid indices run from 0 to 3, and each of the first four triangles breaks that
                 // once. Skipped triangles leave no gap, so the fifth becomes face 0 and starts at
                 // vertex 2, (-1, 0.25, -13).
                 p_model.m_triangles = {{0, 1, 4, 0, 1, 2},
                                        {0, -1, 2, 0, 1, 2},
                                        {0, 1, 2, 0, 1, 4},
                                        {0, 1, 2, -2, 1, 2},
                                        {2, 3, 1, 2, 3, 1}};
             }),
         true,
         4,
         1,
         {{0, 0, {-1, 0.25f, -13}, {0, 0}}, {0, 1, {-1, 24.25f, -3}, {1, 0.5f}}},
         {TriangleFault(0, "vertex", 4), TriangleFault(1, "vertex", -1),
          TriangleFault(2, "texture coordinate", 4), TriangleFault(3, "texture coordinate", -2)}},
        {"NoFrames",
         Changed([](Md2Model& p_model) { p_model.m_frames.clear(); }),
         true,
         0,
         0,
         {},
         {TriangleFault(0, "vertex", 0), TriangleFault(1, "vertex", 0)}},
        {"NegativeTriangleAndSkinCounts",
         Patched({{Md2Model::eNbTriangles, -1}, {Md2Model::eNbSkins, -3}}),
         true,
         4,
         0,
         {},
         {}},
        {"NegativeTexCoordCount",
         Patched({{Md2Model::eNbTexCoords, -1}}),
         true,
         4,
         0,
         {},
         {TriangleFault(0, "texture coordinate", 0), TriangleFault(1, "texture coordinate", 3)}},
        {"NegativeVertexCount",
         Patched({{Md2Model::eNbVertices, -5}}),
         true,
         0,
         0,
         {},
         {TriangleFault(0, "vertex", 0), TriangleFault(1, "vertex", 0)}},
        // Neither is read.
        {"IdentifierAndGlCommandsIgnored",
         Patched({{Md2Model::eIdentifier, 0x58585858},
                  {Md2Model::eNbGlCommands, 0x7fffffff},
                  {Md2Model::eGlCommandsOffset, -1},
                  {Md2Model::eEndOffset, 0x7fffffff}}),
         true,
         4,
         2,
         {},
         {}},
        {"Version7", Patched({{Md2Model::eVersion, 7}}), false, 0, 0, {}, {l_notVersion8}},
        {"Empty", "", false, 0, 0, {}, {l_notVersion8}},
        {"HeaderCutShort",
         SmallModel().Bytes().substr(0, 40),
         false,
         0,
         0,
         {},
         {Prefix + "the header is cut short"}},
        {"SkinCountTooLarge",
         Patched({{Md2Model::eNbSkins, 0x7fffffff}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 2147483647 skins at offset 68 do not fit in the file of 284 bytes"}},
        {"SkinOffsetNegative",
         Patched({{Md2Model::eSkinsOffset, -4}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 1 skins at offset -4 do not fit in the file of 284 bytes"}},
        {"TexCoordCountTooLarge",
         Patched({{Md2Model::eNbTexCoords, 100000}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 100000 texture coordinates at offset 132 do not fit in the file of 284 bytes"}},
        {"TexCoordsPastTheEnd",
         Patched({{Md2Model::eTexCoordsOffset, 280}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 4 texture coordinates at offset 280 do not fit in the file of 284 bytes"}},
        // 12 bytes each, a count that a product in 32 bits would turn negative.
        {"TriangleCountTooLarge",
         Patched({{Md2Model::eNbTriangles, 0x10000000}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 268435456 triangles at offset 148 do not fit in the file of 284 bytes"}},
        {"TriangleOffsetNegative",
         Patched({{Md2Model::eTrianglesOffset, -12}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 2 triangles at offset -12 do not fit in the file of 284 bytes"}},
        {"FrameCountTooLarge",
         Patched({{Md2Model::eNbFrames, 1000}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 1000 frames at offset 172 do not fit in the file of 284 bytes"}},
        {"FrameOffsetPastTheEnd",
         Patched({{Md2Model::eFramesOffset, 0x7fffff00}}),
         false,
         0,
         0,
         {},
         {Prefix + "the 2 frames at offset 2147483392 do not fit in the file of 284 bytes"}},
        {"CutInTheLastFrame",
         SmallModel().Bytes().substr(0, 270),
         false,
         0,
         0,
         {},
         {Prefix + "the 2 frames at offset 172 do not fit in the file of 270 bytes"}},
        {"FrameSizeTooSmallForItsVertices",
         Patched({{Md2Model::eFrameSize, 52}}),
         false,
         0,
         0,
         {},
         {Prefix + "the frame size 52 is too small for 4 vertices"}},
        {"FrameSizeNegative",
         Patched({{Md2Model::eFrameSize, -1}}),
         false,
         0,
         0,
         {},
         {Prefix + "the frame size -1 is too small for 4 vertices"}},
        {"VertexCountTooLargeForTheFrame",
         Patched({{Md2Model::eNbVertices, 3000}}),
         false,
         0,
         0,
         {},
         {Prefix + "the frame size 56 is too small for 3000 vertices"}},
        // The file holds the frame: its size alone refuses it.
        {"FrameLargerThanAFrameMayBe",
         Patched({{Md2Model::eFrameSize, 9000}, {Md2Model::eNbFrames, 1}}) + std::string(9000, '\0'),
         false,
         0,
         0,
         {},
         {Prefix + "the frame size 9000 is larger than the 8320 bytes of a frame"}},
    };
}

// KeyframeImportEngine is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Md2File : public KeyframeImportEngine, public ::testing::WithParamInterface<Md2Case>
{
};
} // namespace

TEST_P(Md2File, ImportsItsFirstFrameAndLogsItsFaults)
{
    const Md2Case& l_case = GetParam();
    const std::string l_path = WriteModel("model.md2", l_case.m_bytes);
    EXPECT_EQ(m_pMainScene->ImportMD2(l_path, ""), l_case.m_imported);
    // Compared before the branch, because an accepted file can log faults as well, for example for
    // skipped triangles.
    EXPECT_EQ(KeyframeFaults(l_path), l_case.m_faults);
    if (!l_case.m_imported)
    {
        ExpectNothingMade("model");
        return;
    }
    const Velmor3D::Geometry::MeshPtr l_pMesh = ImportedModel();
    // These two checks are ASSERTs because the lines after them dereference the mesh and its
    // submesh 0.
    ASSERT_FALSE(l_pMesh.null());
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), 1u);
    const Velmor3D::Submesh& l_submesh = *l_pMesh->GetSubmesh(0);
    EXPECT_EQ(l_submesh.GetNbVertex(), l_case.m_vertices);
    EXPECT_EQ(l_submesh.GetNbFaces(), l_case.m_faces);
    EXPECT_EQ(l_submesh.GetNbSmoothGroups(), 1u);
    EXPECT_EQ(l_submesh.GetMaterialName(), "model");
    ExpectCorners(l_submesh, l_case.m_corners);
}

// The row's name becomes part of the test's name, so it must be unique in the table and keep to
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Models, Md2File, ::testing::ValuesIn(Md2Cases()),
                         [](const ::testing::TestParamInfo<Md2Case>& p_info) { return p_info.param.m_name; });

TEST_F(KeyframeImportEngine, AnMd2MaterialShowsTheSkinPictureNamedByTheHost)
{
    // The host passes the full path of the picture. The skin name stored in the model,
    // models/monsters/skin.pcx, has no part in the expected result.
    const std::string l_picture = WritePicture("skin.png");
    ASSERT_TRUE(m_pMainScene->ImportMD2(WriteModel("model.md2", SmallModel().Bytes()), l_picture));
    const MaterialManager::MaterialPtr l_pMaterial = MaterialManager::GetElementByName("model");
    ExpectSkinPass(l_pMaterial, l_picture, false);
    EXPECT_FLOAT_EQ(l_pMaterial->GetPass(0)->GetShininess(), 64.0f);
    EXPECT_EQ(ImportedMesh("model")->GetSubmesh(0)->GetMaterial(), l_pMaterial);
}

TEST_F(KeyframeImportEngine, AnMd2SkinThatIsNoFileOrNoneGivesNoTextureUnit)
{
    const std::string l_path = WriteModel("model.md2", SmallModel().Bytes());
    // The name is not looked for beside the model.
    WritePicture("skin.png");
    // No name, a bare name that exists only beside the model, and a full path to no file. The
    // import succeeds each time, and from the second turn on it meets the mesh and material names
    // already taken.
    for (const std::string& l_texture : std::vector<std::string>{"", "skin.png", PathOf("absent.png")})
    {
        ASSERT_TRUE(m_pMainScene->ImportMD2(l_path, l_texture)) << l_texture;
        ExpectSkinPass(MaterialManager::GetElementByName("model"), "", false);
    }
}

TEST_F(KeyframeImportEngine, AFailedMd2ImportLeavesAMeshOfItsNameMadeBefore)
{
    const MeshManager::MeshPtr l_pBefore =
        MeshManager::CreateMesh("model", {}, {1, 2, 3}, Velmor3D::Mesh::eCube);
    // Kept for the end of the test: comparing pointers alone would miss submeshes added to the
    // same mesh.
    const unsigned int l_submeshes = l_pBefore->GetNbSubmeshes();
    const std::string l_path = WriteModel("model.md2", Patched({{Md2Model::eVersion, 7}}));
    EXPECT_FALSE(m_pMainScene->ImportMD2(l_path, ""));
    EXPECT_EQ(MeshManager::GetElementByName("model"), l_pBefore);
    EXPECT_EQ(l_pBefore->GetNbSubmeshes(), l_submeshes);
    EXPECT_EQ(KeyframeFaults(l_path),
              std::vector<std::string>{"Invalid file format (Version not 8): <file>"});
}

TEST_F(KeyframeImportEngine, AModelThatCannotBeOpenedMakesNothing)
{
    // A folder has no length to check a header against.
    std::filesystem::create_directories(m_folder / "folder.md2");
    std::filesystem::create_directories(m_folder / "folder.md3");
    // Reads the log anew at each call, as the imports below keep adding to it. The check for an
    // empty log is needed because back() on an empty vector is undefined.
    const auto l_lastLine = [this]
    {
        const std::vector<std::string> l_lines = LogLines();
        return l_lines.empty() ? std::string() : l_lines.back();
    };
    for (const std::string l_name : {"absent", "folder"})
    {
        const std::string l_md2 = PathOf(l_name + ".md2");
        EXPECT_FALSE(m_pMainScene->ImportMD2(l_md2, ""));
        EXPECT_EQ(l_lastLine(), "Md2Importer::_import - " + l_md2 + " - the file cannot be opened");
        const std::string l_md3 = PathOf(l_name + ".md3");
        EXPECT_FALSE(m_pMainScene->ImportMD3(l_md3));
        EXPECT_EQ(l_lastLine(), "Md3Importer::_import - " + l_md3 + " - the file cannot be opened");
        // One check serves both formats, since the two paths share the stem a mesh would be named
        // after.
        ExpectNothingMade(l_name);
    }
}
