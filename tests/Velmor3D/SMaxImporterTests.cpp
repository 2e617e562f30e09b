/*
 * Imports small .3ds files and checks the materials and submeshes that come out: which picture a
 * texture name finds, whether a material that already exists is kept, and that imported faces are
 * double-sided. The texture tests copy their file into the scratch folder beside pictures written
 * there, so the names on disk decide the match. TextureOf then reads the result back through the
 * MaterialManager.
 */
#include "ImportEngine.h"

#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <Velmor3D/scene_file/SMaxImporter.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

using Velmor3D::MaterialManager;

namespace
{
// The texture of the first pass of a material, or an empty path.
std::string TextureOf(const std::string& p_material)
{
    const MaterialManager::MaterialPtr l_pMaterial = MaterialManager::GetElementByName(p_material);
    if (l_pMaterial.null() || l_pMaterial->GetPass(0).null() ||
        l_pMaterial->GetPass(0)->GetTextureUnits().empty())
    {
        return std::string();
    }
    return l_pMaterial->GetPass(0)->GetTextureUnit(0)->GetTexturePath();
}
} // namespace

// The file names "BRICK.PNG", as a DOS program wrote it.
TEST_F(ImportEngine, A3dsTextureNameIsFoundInAnotherCase)
{
    std::filesystem::copy_file(Fixture("3ds/dos-texture-name.3ds"), PathOf("dos-texture-name.3ds"));
    const std::string l_picture = WritePicture("brick.png");
    // A second picture in the folder shows that the match goes by name and does not take whatever
    // picture is there.
    WritePicture("other.png");
    ASSERT_TRUE(Import(PathOf("dos-texture-name.3ds")));
    EXPECT_EQ(TextureOf("brick"), l_picture);
    EXPECT_EQ(ImportedMesh("dos-texture-name")->GetSubmesh(0)->GetMaterialName(), "brick");
}

TEST_F(ImportEngine, A3dsTextureNameInTheCaseOfItsFileIsTakenAsItIs)
{
    std::filesystem::copy_file(Fixture("3ds/dos-texture-name.3ds"), PathOf("dos-texture-name.3ds"));
    // Two names that differ only in case need a file system that tells them apart; the exact
    // spelling must win over brick.png.
    const std::string l_picture = WritePicture("BRICK.PNG");
    WritePicture("brick.png");
    ASSERT_TRUE(Import(PathOf("dos-texture-name.3ds")));
    EXPECT_EQ(TextureOf("brick"), l_picture);
}

TEST_F(ImportEngine, AnExisting3dsMaterialWithoutPassIsLeftAsItIs)
{
    // Made before the import, so the importer meets the name already taken; the handle kept here
    // shows at the end that the submesh uses this very object.
    const MaterialManager::MaterialPtr l_pRed = MaterialManager::CreateMaterial("red", 0);
    const std::string l_path = Fixture("3ds/minimal.3ds");
    ASSERT_TRUE(Import(l_path));
    EXPECT_EQ(l_pRed->GetNbPasses(), 0u);
    EXPECT_EQ(ImportFaults(l_path),
              std::vector<std::string>{"SMaxImporter::_import - <file> - the material red "
                                       "has no pass, it is left as it is"});
    EXPECT_EQ(ImportedMesh("minimal")->GetSubmesh(0)->GetMaterial(), l_pRed);
}

TEST_F(ImportEngine, A3dsMaterialIsDoubleFaced)
{
    ASSERT_TRUE(Import(Fixture("3ds/minimal.3ds")));
    const MaterialManager::MaterialPtr l_pRed = MaterialManager::GetElementByName("red");
    ASSERT_FALSE(l_pRed.null());
    EXPECT_TRUE(l_pRed->GetPass(0)->IsDoubleFace());
    EXPECT_TRUE(l_pRed->GetPass(0)->GetTextureUnits().empty());
}

TEST(ModelImporters, SMaxImportersAreNotCopied)
{
    EXPECT_FALSE(std::is_copy_constructible_v<Velmor3D::SMaxImporter>);
    EXPECT_FALSE(std::is_copy_assignable_v<Velmor3D::SMaxImporter>);
}
