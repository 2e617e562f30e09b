#include "ImportEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/ExternalImporter.h>
#include <Velmor3D/scene_file/ObjImporter.h>
#include <Velmor3D/scene_file/PlyImporter.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <locale>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

using Velmor::Templates::SharedPtr;
using Velmor3D::MaterialManager;
using Velmor3D::MeshManager;
using Velmor3D::Scene;
using Velmor3D::SceneManager;

namespace
{
// One triangle wearing the material Paint. It names no library, so a test puts its own mtllib line
// in front. OBJ indices count from 1.
const char* const TriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Paint\nf 1 2 3\n";

// The process's locale, C and C++, for the life of the object; skips the test where it is not installed.
class ProcessLocale
{
public:
    // Both current locales are saved in the initializer list, before the body changes either;
    // setlocale with a null name only asks.
    explicit ProcessLocale(const char* p_name)
        : m_previousC(std::setlocale(LC_ALL, nullptr)), m_previousCpp(std::locale())
    {
        // A null result means the name is unknown to the system, and the C locale then stays as it
        // was.
        m_installed = std::setlocale(LC_ALL, p_name) != nullptr;
        if (m_installed)
        {
            // Guarded by the check above, because the std::locale constructor throws for a name it
            // cannot find.
            std::locale::global(std::locale(p_name));
        }
    }

    // Also runs when a test leaves early through ASSERT or GTEST_SKIP, so later tests do not
    // inherit the locale. Where nothing was installed it sets again what is already there.
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, m_previousC.c_str());
        std::locale::global(m_previousCpp);
    }

    bool IsInstalled() const { return m_installed; }

private:
    // A copy rather than the pointer, since a later setlocale call may overwrite the text that
    // pointer leads to.
    std::string m_previousC;
    std::locale m_previousCpp;
    bool m_installed = false;
};

// Counts exact matches of the whole line, so a message logged twice shows up as 2. The cast makes
// the signed result comparable with unsigned literals.
size_t CountOf(const std::vector<std::string>& p_lines, const std::string& p_line)
{
    return size_t(std::count(p_lines.begin(), p_lines.end(), p_line));
}
} // namespace

TEST_F(ImportEngine, AnImportedGeometryIsAddedAndBuiltByTheNextList)
{
    ASSERT_TRUE(Import(Fixture("obj/triangle.obj")));
    EXPECT_TRUE(m_pMainScene->HasChanged());
    const std::vector<std::string> l_lines = LogLines();
    EXPECT_EQ(CountOf(l_lines, "ObjImporter::_import - Geometry triangle created"), 1u);
    EXPECT_EQ(CountOf(l_lines, "_importExternal - Geometry triangle added"), 1u);
    // The change mark has to be checked before this call, because making the list clears it.
    m_pMainScene->CreateList(Velmor3D::eFlat, false);
    ASSERT_FALSE(ImportedMesh("triangle").null());
    EXPECT_TRUE(ImportedMesh("triangle")->IsOk());
    EXPECT_FALSE(m_pMainScene->HasChanged());
}

TEST_F(ImportEngine, TheSameFileTwiceAddsToItsMeshAndLeavesTheFirstGeometryOnItsNode)
{
    const std::string l_path = Fixture("ply/triangle.ply");
    ASSERT_TRUE(Import(l_path));
    const Scene::GeometryPtr l_pFirst = m_pMainScene->GetGeometry("triangle");
    ASSERT_FALSE(l_pFirst.null());
    // The second import succeeds and its triangle becomes a second submesh of the same mesh, while
    // the scene keeps one geometry: submeshes go from 1 to 2, geometries stay at 1.
    ASSERT_TRUE(Import(l_path));
    EXPECT_EQ(m_pMainScene->GetGeometry("triangle"), l_pFirst);
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 1u);
    EXPECT_EQ(l_pFirst->GetMesh()->GetNbSubmeshes(), 2u);
    EXPECT_EQ(CountOf(LogLines(), "_importExternal - Geometry triangle added"), 1u);
    // Hung on that node, the second geometry would have taken the first one off it.
    const Scene::NodePtr l_pNode = m_pMainScene->GetNode("triangle");
    ASSERT_FALSE(l_pNode.null());
    EXPECT_EQ(l_pFirst->GetParent(), l_pNode.get());
    EXPECT_EQ(l_pNode->GetAttachedGeometries().size(), 1u);
    EXPECT_EQ(ImportFaults(l_path),
              std::vector<std::string>{"PlyImporter::_import - <file> - the node triangle "
                                       "carries a geometry of that name already, the new one "
                                       "hangs on no node"});
}

// The scene passed in receives the geometry, but the node is looked up and made in the main scene,
// so the geometry's parent belongs to a different scene than the geometry itself. Only the scene
// that gained the geometry is marked as changed.
TEST_F(ImportEngine, AnotherSceneTakesTheGeometryWhileTheNodeGoesIntoTheMainScene)
{
    const SharedPtr<Scene> l_pOther = SceneManager::CreateElement("Other");
    ASSERT_TRUE(Import(Fixture("obj/triangle.obj"), l_pOther.get()));
    const Scene::GeometryPtr l_pGeometry = l_pOther->GetGeometry("triangle");
    ASSERT_FALSE(l_pGeometry.null());
    EXPECT_TRUE(l_pOther->HasChanged());
    EXPECT_TRUE(l_pOther->GetNode("triangle").null());
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
    EXPECT_FALSE(m_pMainScene->HasChanged());
    ASSERT_FALSE(m_pMainScene->GetNode("triangle").null());
    EXPECT_EQ(l_pGeometry->GetParent(), m_pMainScene->GetNode("triangle").get());
}

TEST_F(ImportEngine, BspIsNotRead)
{
    const std::string l_path = PathOf("level.bsp");
    WriteBytes(l_path, "IBSP");
    EXPECT_FALSE(m_pMainScene->ImportBSP(l_path));
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
    EXPECT_FALSE(m_pMainScene->HasChanged());
    EXPECT_TRUE(MeshManager::GetElementByName("level").null());
}

// A target scene is passed and exists, yet the import refuses because nodes need the scene called
// MainScene. The refusal leaves no mesh behind in the manager.
TEST_F(ImportEngine, WithoutAMainSceneNothingIsImported)
{
    SceneManager::Clear();
    const SharedPtr<Scene> l_pOther = SceneManager::CreateElement("Other");
    const std::string l_path = Fixture("obj/triangle.obj");
    EXPECT_FALSE(Import(l_path, l_pOther.get()));
    EXPECT_EQ(ImportFaults(l_path),
              std::vector<std::string>{
                  "ObjImporter::_import - <file> - there is no scene MainScene to import into"});
    EXPECT_EQ(l_pOther->GetNbGeometries(), 0u);
    EXPECT_FALSE(MeshManager::HasElement("triangle"));
}

TEST_F(ImportEngine, TheFolderEndsAtTheLastSeparatorOfEitherKind)
{
    std::filesystem::create_directories(m_folder / "a" / "b");
    WriteBytes(PathOf("a/b/model.obj"), std::string("mtllib model.mtl\n") + TriangleObj);
    WriteBytes(PathOf("a/b/model.mtl"), "newmtl Paint\nKd 1 0 0\n");
    // Where a folder cut at the first of the two last separators would look.
    WriteBytes(PathOf("a/model.mtl"), "newmtl Paint\nKd 0 1 0\n");
    // The path holds a backslash before b and a slash before the file name. Cutting at the later
    // one gives a/b, whose Paint is red; cutting at the backslash gives a, whose Paint is green.
    // The diffuse values below therefore tell which folder was used.
    ASSERT_TRUE(Import(m_folder.string() + "/a\\b/model.obj"));
    const MaterialManager::MaterialPtr l_pPaint = MaterialManager::GetElementByName("Paint");
    ASSERT_FALSE(l_pPaint.null());
    EXPECT_FLOAT_EQ(l_pPaint->GetPass(0)->GetDiffuse()[0], 1.0f);
    EXPECT_FLOAT_EQ(l_pPaint->GetPass(0)->GetDiffuse()[1], 0.0f);
    ASSERT_FALSE(ImportedMesh("model").null());
    EXPECT_EQ(ImportedMesh("model")->GetSubmesh(0)->GetMaterialName(), "Paint");
}

TEST_F(ImportEngine, ABareFileNameFindsItsLibraryInTheWorkingFolder)
{
    WriteBytes(PathOf("bare.obj"), std::string("mtllib bare.mtl\n") + TriangleObj);
    WriteBytes(PathOf("bare.mtl"), "newmtl Paint\nKd 0 0 1\n");
    const std::filesystem::path l_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    const bool l_imported = Import("bare.obj");
    // The working folder belongs to the whole process, so it is put back before the ASSERT, which
    // would return from the test on failure. The result is kept in a variable for that reason.
    std::filesystem::current_path(l_previous);
    ASSERT_TRUE(l_imported);
    ASSERT_FALSE(ImportedMesh("bare").null());
    EXPECT_EQ(ImportedMesh("bare")->GetSubmesh(0)->GetMaterialName(), "Paint");
}

// The library sets three values on a material that has no pass to hold them. One fault is logged
// rather than three, the pass count stays 0, and the submesh still gets this very material.
TEST_F(ImportEngine, AnExistingMaterialWithoutPassIsLeftAsItIs)
{
    const MaterialManager::MaterialPtr l_pBare = MaterialManager::CreateMaterial("Bare", 0);
    const std::string l_path = PathOf("bare-material.obj");
    WriteBytes(l_path, "mtllib bare-material.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Bare\nf 1 2 3\n");
    WriteBytes(PathOf("bare-material.mtl"), "newmtl Bare\nKd 1 0 0\nd 0.5\nNs 3\n");
    ASSERT_TRUE(Import(l_path));
    EXPECT_EQ(l_pBare->GetNbPasses(), 0u);
    EXPECT_EQ(ImportFaults(l_path),
              std::vector<std::string>{"ObjImporter::_import - <file> - the material Bare has "
                                       "no pass, it is left as it is"});
    EXPECT_EQ(ImportedMesh("bare-material")->GetSubmesh(0)->GetMaterial(), l_pBare);
}

TEST_F(ImportEngine, AFileOfManyFaultyLinesLogsAHundredOfThem)
{
    std::string l_text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int l_line = 0; l_line < 150; ++l_line)
    {
        l_text += "f 0 1 2\n";
    }
    const std::string l_path = PathOf("faulty.obj");
    WriteBytes(l_path, l_text + "f 1 2 3\n");
    ASSERT_TRUE(Import(l_path));
    const std::vector<std::string> l_faults = ImportFaults(l_path);
    ASSERT_EQ(l_faults.size(), 101u);
    EXPECT_EQ(l_faults[0],
              "ObjImporter::_import - <file> line 4 - face skipped: vertex index 0 is out of range");
    EXPECT_EQ(l_faults[99],
              "ObjImporter::_import - <file> line 103 - face skipped: vertex index 0 is out of range");
    EXPECT_EQ(l_faults[100], "ObjImporter::_import - <file> - further faulty lines are not logged");
    EXPECT_EQ(ImportedMesh("faulty")->GetNbFaces(), 1u);
}

TEST_F(ImportEngine, NumbersHaveADecimalPointWhateverTheLocale)
{
    const std::string l_obj = PathOf("point.obj");
    const std::string l_ply = PathOf("point.ply");
    WriteBytes(l_obj, "v 0.5 0.25 0\nv 1.5 0 0\nv 0 1 0\nf 1 2 3\n");
    WriteBytes(l_ply, "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                      "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                      "0.5 0.25 0\n1.5 0 0\n0 1 0\n3 0 1 2\n");
    // Set after the files are written and before they are read. French uses a decimal comma, so a
    // number parser that follows the locale would stop at the point and read 0.5 as 0 and 1.5 as
    // 1.
    const ProcessLocale l_locale("fr_FR.UTF-8");
    if (!l_locale.IsInstalled())
    {
        GTEST_SKIP() << "the locale fr_FR.UTF-8 is not installed";
    }
    // Both files are called point, so the PLY goes into a scene of its own and each scene can be
    // asked for its geometry of that name.
    const SharedPtr<Scene> l_pOther = SceneManager::CreateElement("Other");
    ASSERT_TRUE(Import(l_obj));
    ASSERT_TRUE(Import(l_ply, l_pOther.get()));
    for (const Velmor3D::Geometry::MeshPtr& l_pMesh :
         {ImportedMesh("point"), ImportedMesh("point", l_pOther.get())})
    {
        ASSERT_FALSE(l_pMesh.null());
        const Velmor3D::Face& l_face = *FacesOf(*l_pMesh->GetSubmesh(l_pMesh->GetNbSubmeshes() - 1)).at(0);
        // The first two corners are swapped against the file: its first vertex (0.5, 0.25, 0) sits
        // at corner 1 and its second (1.5, 0, 0) at corner 0. That reverses the winding, and it
        // holds for both formats.
        EXPECT_FLOAT_EQ((*l_face.corners[1].vertex)[0], 0.5f);
        EXPECT_FLOAT_EQ((*l_face.corners[1].vertex)[1], 0.25f);
        EXPECT_FLOAT_EQ((*l_face.corners[0].vertex)[0], 1.5f);
    }
}

// Needs no fixture, since the type traits are settled at compile time and no importer is built.
TEST(ModelImporters, AreNotCopied)
{
    EXPECT_FALSE(std::is_copy_constructible_v<Velmor3D::ExternalImporter>);
    EXPECT_FALSE(std::is_copy_assignable_v<Velmor3D::ExternalImporter>);
    EXPECT_FALSE(std::is_copy_constructible_v<Velmor3D::ObjImporter>);
    EXPECT_FALSE(std::is_copy_assignable_v<Velmor3D::ObjImporter>);
    EXPECT_FALSE(std::is_copy_constructible_v<Velmor3D::PlyImporter>);
    EXPECT_FALSE(std::is_copy_assignable_v<Velmor3D::PlyImporter>);
}
