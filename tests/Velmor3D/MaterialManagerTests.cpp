#include "MaterialEngine.h"

#include <FileSizeLimit.h>

#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialLoader.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace Velmor3D;
using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor::Utils::File;

namespace
{
class MaterialManagerTest : public MaterialEngine
{
protected:
    // Runs the manager's update on a thread of its own, as the engine thread does; returns that thread.
    static std::thread::id UpdateOnAnotherThread()
    {
        std::thread l_thread([] { MaterialManager::Update(); });
        const std::thread::id l_id = l_thread.get_id();
        l_thread.join();
        return l_id;
    }

    static std::vector<String> Names()
    {
        std::vector<String> l_names{"stale"};
        MaterialManager::GetMaterialNames(l_names);
        return l_names;
    }
};
} // namespace

TEST_F(MaterialManagerTest, ANameAlreadyPresentGivesThatMaterialWithOneMoreUse)
{
    const SharedPtr<Material> l_pFirst = MaterialManager::CreateMaterial("Wood", 2);
    const SharedPtr<Material> l_pSecond = MaterialManager::CreateMaterial("Wood", 5);
    EXPECT_EQ(l_pSecond, l_pFirst);
    EXPECT_EQ(l_pFirst->GetNbPasses(), 2u);
    EXPECT_EQ(l_pFirst->GetUseCount(), 2);
    EXPECT_EQ(MaterialManager::GetElementByName("Wood"), l_pFirst)
        << "one manager across the library boundary";
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Material Wood created",
                                                    "Can't create Material Wood, already exists"}));
}

TEST_F(MaterialManagerTest, AMaterialQueuedTwiceIsInitialisedOnceOnTheThreadThatUpdates)
{
    const SharedPtr<Material> l_pMaterial = MaterialManager::CreateMaterial("Wood", 2);
    MaterialManager::SetToInitialise(l_pMaterial);
    MaterialManager::SetToInitialise(SharedPtr<Material>());
    EXPECT_TRUE(CallRecorder::Instance().CallsTo("PassRenderer::Initialise").empty())
        << "nothing is initialised before the update";

    const std::thread::id l_updater = UpdateOnAnotherThread();
    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().CallsTo("PassRenderer::Initialise");
    ASSERT_EQ(l_calls.size(), 2u) << "once per pass";
    for (const RecordedCall& l_call : l_calls)
    {
        EXPECT_EQ(l_call.m_thread, l_updater);
    }
    EXPECT_NE(l_calls[0].m_arguments, l_calls[1].m_arguments);

    CallRecorder::Instance().Clear();
    MaterialManager::Update();
    EXPECT_TRUE(Functions().empty());
}

// Queued under the name it had, a renamed material is known to the queue all the same; once the update
// has run, it may be queued again.
TEST_F(MaterialManagerTest, AMaterialRenamedWhileQueuedIsInitialisedOncePerUpdate)
{
    const SharedPtr<Material> l_pMaterial = MaterialManager::CreateMaterial("Wood", 1);
    ASSERT_TRUE(l_pMaterial->SetName("Oak"));
    MaterialManager::SetToInitialise(l_pMaterial);
    MaterialManager::Update();
    EXPECT_EQ(CallRecorder::Instance().CallsTo("PassRenderer::Initialise").size(), 1u);

    CallRecorder::Instance().Clear();
    MaterialManager::SetToInitialise(l_pMaterial);
    MaterialManager::SetToInitialise(l_pMaterial);
    MaterialManager::Update();
    EXPECT_EQ(CallRecorder::Instance().CallsTo("PassRenderer::Initialise").size(), 1u);
}

TEST_F(MaterialManagerTest, AnotherMaterialOfAQueuedNameIsQueuedToo)
{
    const SharedPtr<Material> l_pOld = MaterialManager::CreateMaterial("Wood", 1);
    MaterialManager::Clear();
    const SharedPtr<Material> l_pNew = MaterialManager::CreateMaterial("Wood", 1);
    MaterialManager::Update();
    EXPECT_EQ(CallsAndTargets({"PassRenderer::Initialise"}),
              (std::vector<std::string>{"PassRenderer::Initialise@" + Address(l_pOld->GetPass(0).get()),
                                        "PassRenderer::Initialise@" + Address(l_pNew->GetPass(0).get())}));
}

TEST_F(MaterialManagerTest, DeletedMaterialsAreReleasedByTheNextUpdate)
{
    WeakPtr<Material> l_material(MaterialManager::CreateMaterial("Wood", 1));
    MaterialManager::Update();
    MaterialManager::DeleteAll();
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(l_material.null()) << "no material goes before the frame that renders";
    UpdateOnAnotherThread();
    EXPECT_TRUE(l_material.null());
}

TEST_F(MaterialManagerTest, TheDefaultMaterialIsBuiltByInitialiseOutsideTheNames)
{
    EXPECT_TRUE(MaterialManager::GetDefaultMaterial().null());
    MaterialManager::Initialise();
    const SharedPtr<Material> l_pDefault = MaterialManager::GetDefaultMaterial();
    ASSERT_FALSE(l_pDefault.null());
    EXPECT_EQ(l_pDefault->GetName(), "DefaultMaterial");
    ASSERT_EQ(l_pDefault->GetNbPasses(), 1u);
    EXPECT_TRUE(l_pDefault->GetPass(0)->IsDoubleFace());
    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().CallsTo("PassRenderer::Initialise");
    ASSERT_EQ(l_calls.size(), 1u) << "initialised at once";
    EXPECT_EQ(l_calls[0].m_thread, std::this_thread::get_id());
    EXPECT_EQ(l_pDefault->GetPass(0)->GetParent(), l_pDefault);
    EXPECT_TRUE(Names().empty());

    MaterialManager::Clear();
    EXPECT_TRUE(MaterialManager::GetDefaultMaterial().null());
}

TEST_F(MaterialManagerTest, NamesComeInNameOrder)
{
    for (const char* l_name : {"Wood", "Brick", "Glass"})
    {
        MaterialManager::CreateMaterial(l_name, 0);
    }
    EXPECT_EQ(Names(), (std::vector<String>{"Brick", "Glass", "Wood"}));
}

TEST_F(MaterialManagerTest, RenamingMovesOnlyThatMaterialInTheManager)
{
    const SharedPtr<Material> l_pWood = MaterialManager::CreateMaterial("Wood", 1);
    const SharedPtr<Material> l_pStone = MaterialManager::CreateMaterial("Stone", 1);
    EXPECT_FALSE(l_pWood->SetName("Stone"));
    EXPECT_EQ(l_pWood->GetName(), "Wood");
    EXPECT_TRUE(l_pWood->SetName("Oak"));
    EXPECT_EQ(Names(), (std::vector<String>{"Oak", "Stone"}));
    EXPECT_EQ(MaterialManager::GetElementByName("Oak"), l_pWood);

    MaterialManager::Clear();
    const SharedPtr<Material> l_pNewOak = MaterialManager::CreateMaterial("Oak", 1);
    EXPECT_TRUE(l_pWood->SetName("Pine")) << "a material the manager no longer holds";
    EXPECT_EQ(Names(), std::vector<String>{"Oak"});
    EXPECT_EQ(MaterialManager::GetElementByName("Oak"), l_pNewOak);

    MaterialManager::Initialise();
    EXPECT_TRUE(MaterialManager::GetDefaultMaterial()->SetName("Base"));
    EXPECT_EQ(Names(), std::vector<String>{"Oak"});
}

namespace
{
struct LibraryCase
{
    const char* m_name;
    const char* m_scene;
    const char* m_library;
};

void PrintTo(const LibraryCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class MaterialLibraryPath : public MaterialManagerTest, public ::testing::WithParamInterface<LibraryCase>
{
};
} // namespace

TEST_P(MaterialLibraryPath, TakesTheExtensionFromTheFileNameOnly)
{
    std::filesystem::create_directory(PathOf("my.scenes"));
    MaterialManager::CreateMaterial("Wood", 1);
    EXPECT_TRUE(MaterialManager::Write(PathOf(GetParam().m_scene)));
    EXPECT_TRUE(std::filesystem::exists(PathOf(GetParam().m_library)));
    EXPECT_EQ(ReadBytes(PathOf(GetParam().m_library)).rfind("material Wood\n{\n", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    MaterialManager, MaterialLibraryPath,
    ::testing::Values(LibraryCase{"Extension", "scene.vscn", "scene.vmtl"},
                      LibraryCase{"LastDotOnly", "scene.v2.vscn", "scene.v2.vmtl"},
                      LibraryCase{"NoExtension", "scene", "scene.vmtl"},
                      LibraryCase{"DotInAFolderName", "my.scenes/scene", "my.scenes/scene.vmtl"},
                      LibraryCase{"BackSlashes", "my.scenes\\scene.vscn", "my.scenes/scene.vmtl"}),
    [](const ::testing::TestParamInfo<LibraryCase>& p_info) { return p_info.param.m_name; });

namespace
{
const char* const s_woodText = "material Wood\n"
                               "{\n"
                               "\tpass\n"
                               "\t{\n"
                               "\t\tambient 0.000000 0.000000 0.000000 1.000000\n"
                               "\t\tdiffuse 0.500000 0.250000 0.125000 1.000000\n"
                               "\t\temissive 0.000000 0.000000 0.000000 1.000000\n"
                               "\t\tspecular 1.000000 1.000000 1.000000 1.000000\n"
                               "\t\tshininess 12.500000\n"
                               "\t\ttex_base 0.750000 0.500000 0.250000 1.000000\n"
                               "\t\tdouble_face true\n"
                               "\n"
                               "\t\ttexture_unit\n"
                               "\t\t{\n"
                               "\t\t\tcolour 0.750000 0.500000 0.250000 1.000000\n"
                               "\t\t\tmap_type 1\n"
                               "\t\t\timage %s\n"
                               "\t\t}\n"
                               "\t}\n"
                               "\n"
                               "\tpass\n"
                               "\t{\n"
                               "\t\tambient 0.000000 0.000000 0.000000 1.000000\n"
                               "\t\tdiffuse 1.000000 1.000000 1.000000 1.000000\n"
                               "\t\temissive 0.000000 0.000000 0.000000 1.000000\n"
                               "\t\tspecular 1.000000 1.000000 1.000000 1.000000\n"
                               "\t\tshininess 50.000000\n"
                               "\t\ttex_base 0.000000 0.000000 0.000000 0.000000\n"
                               "\t\tdouble_face false\n"
                               "\t}\n"
                               "}\n";

class MaterialLibrary : public MaterialManagerTest
{
protected:
    // Two passes, the first with an untextured unit and a unit whose image is named with back slashes.
    SharedPtr<Material> MakeWood()
    {
        const SharedPtr<Material> l_pWood = MaterialManager::CreateMaterial("Wood", 2);
        const SharedPtr<Pass> l_pPass = l_pWood->GetPass(0);
        l_pPass->SetDiffuse(0.5f, 0.25f, 0.125f, 1.0f);
        l_pPass->SetShininess(12.5f);
        l_pPass->SetDoubleFace(true);
        l_pPass->SetTexBaseColour(0.75f, 0.5f, 0.25f, 1.0f);
        l_pPass->AddTextureUnit(Pass::TextureUnitPtr(new TextureUnit));
        const Pass::TextureUnitPtr l_pUnit(new TextureUnit);
        std::string l_backSlashed = WritePicture("wood.png");
        std::replace(l_backSlashed.begin(), l_backSlashed.end(), '/', '\\');
        l_pUnit->SetTexture2D(l_backSlashed);
        l_pUnit->SetTextureMapMode(TextureUnit::eReflexionMap);
        l_pPass->AddTextureUnit(l_pUnit);
        return l_pWood;
    }

    std::string WoodText() const
    {
        std::string l_text = s_woodText;
        l_text.replace(l_text.find("%s"), 2, PathOf("wood.png"));
        return l_text;
    }

    void ExpectFailureLogged(const std::string& p_library) const
    {
        ASSERT_FALSE(LogLines().empty());
        EXPECT_EQ(LogLines().back(),
                  "MaterialManager :: Write - can't write the material library " + p_library);
    }
};
} // namespace

TEST_F(MaterialLibrary, AMaterialIsWrittenAsItsBlockWithForwardSlashes)
{
    const SharedPtr<Material> l_pWood = MakeWood();
    {
        File l_file(PathOf("wood.vmtl"), File::eWrite);
        EXPECT_TRUE(MaterialLoader().SaveToFile(l_file, l_pWood));
    }
    EXPECT_EQ(ReadBytes(PathOf("wood.vmtl")), WoodText());
}

TEST_F(MaterialLibrary, TheLibraryHoldsEveryMaterialInNameOrderAndAShorterRewriteNoOldTail)
{
    MakeWood();
    MaterialManager::CreateMaterial("Bare", 0);
    const std::string l_library = PathOf("scene.vmtl");
    ASSERT_TRUE(MaterialManager::Write(PathOf("scene.vscn")));
    EXPECT_EQ(ReadBytes(l_library), "material Bare\n{\n}\n\n" + WoodText());

    MaterialManager::RemoveElement("Bare");
    ASSERT_TRUE(MaterialManager::Write(PathOf("scene.vscn")));
    EXPECT_EQ(ReadBytes(l_library), WoodText());

    MaterialManager::Clear();
    ASSERT_TRUE(MaterialManager::Write(PathOf("scene.vscn")));
    EXPECT_EQ(ReadBytes(l_library), "");
}

TEST_F(MaterialLibrary, AFailedWriteIsReportedAndLogged)
{
    EXPECT_FALSE(MaterialManager::Write(PathOf("missing/scene.vscn"))) << "even with nothing to write";
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"MaterialManager :: Write - can't write the material library " +
                                       PathOf("missing/scene.vmtl")});

    // Far more text than the stream buffers: the device refuses it part of the way through.
    const SharedPtr<Material> l_pLarge = MaterialManager::CreateMaterial("Large", 200);
    File l_file("/dev/full", File::eWrite);
    ASSERT_TRUE(l_file.IsOk());
    EXPECT_FALSE(MaterialLoader().SaveToFile(l_file, l_pLarge));
    EXPECT_FALSE(MaterialLoader().SaveToFile(l_file, SharedPtr<Material>()));
}

TEST_F(MaterialLibrary, ALibraryThatDoesNotReachTheDiskLeavesThePreviousOneOrNone)
{
    MakeWood();
    const std::string l_library = PathOf("scene.vmtl");
    ASSERT_TRUE(MaterialManager::Write(PathOf("scene.vscn")));
    MaterialManager::CreateMaterial("Bare", 0);
    const std::vector<std::string> l_names = NamesIn(m_folder);
    for (const char* l_scene : {"scene.vscn", "other.vscn"})
    {
        // Less than a stream buffer: only the last write of the file can meet the limit.
        FileSizeLimit l_fullDisk(WoodText().size() / 2);
        EXPECT_FALSE(MaterialManager::Write(PathOf(l_scene))) << l_scene;
    }
    EXPECT_EQ(ReadBytes(l_library), WoodText());
    EXPECT_EQ(NamesIn(m_folder), l_names) << "no other library, nothing half-written";
    ExpectFailureLogged(PathOf("other.vmtl"));
}

TEST_F(MaterialLibrary, ALibraryOnAFullDeviceIsAFailure)
{
    MakeWood();
    std::filesystem::create_symlink("/dev/full", PathOf("scene.vmtl"));
    EXPECT_FALSE(MaterialManager::Write(PathOf("scene.vscn")));
    ExpectFailureLogged(PathOf("scene.vmtl"));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("scene.vmtl")));
}

TEST_F(MaterialLibrary, ALibraryInAReadOnlyFolderIsAFailureThatLeavesNoFile)
{
    MakeWood();
    const std::string l_folder = PathOf("locked");
    if (!MakeReadOnlyFolder(l_folder))
    {
        GTEST_SKIP() << "this process may write in a read-only folder (root): the size limit covers the "
                        "failure instead";
    }
    EXPECT_FALSE(MaterialManager::Write(l_folder + "/scene.vscn"));
    ExpectFailureLogged(l_folder + "/scene.vmtl");
    EXPECT_TRUE(std::filesystem::is_empty(l_folder));
}
