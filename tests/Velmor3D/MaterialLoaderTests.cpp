#include "MaterialEngine.h"

#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialLoader.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <algorithm>
#include <cstring>

using namespace Velmor3D;
using Velmor::String;
using Velmor::Templates::SharedPtr;

namespace
{
std::vector<float> Four(const float* p_values)
{
    return std::vector<float>(p_values, p_values + 4);
}

// The fields of a pass record before its units.
Bytes& PassHead(Bytes& p_bytes, float p_shininess, uint8_t p_doubleFace, uint32_t p_unitCount)
{
    return p_bytes.Colour(0.1f, 0.2f, 0.3f, 1.0f)
        .Colour(0.4f, 0.5f, 0.6f, 1.0f)
        .Colour(0.7f, 0.8f, 0.9f, 1.0f)
        .Colour(0.0f, 0.1f, 0.0f, 1.0f)
        .F32(p_shininess)
        .Colour(0.5f, 0.5f, 0.5f, 1.0f)
        .U8(p_doubleFace)
        .U32(p_unitCount);
}

Bytes& TexturedUnit(Bytes& p_bytes, const std::string& p_picture)
{
    return p_bytes.U8(1)
        .I32(TextureUnit::eTexture2D)
        .Colour(0.9f, 0.8f, 0.7f, 0.6f)
        .I32(TextureUnit::eReflexionMap)
        .Raw(EnvironmentRecord(eEnvModeCombine))
        .Text(p_picture);
}

// "Brick" with one double-faced pass of shininess 20 and one textured unit.
std::string OnePassFile(const std::string& p_picture)
{
    Bytes l_bytes;
    l_bytes.Text("Brick").U32(1);
    PassHead(l_bytes, 20.0f, 1, 1);
    return TexturedUnit(l_bytes, p_picture).str();
}

class MaterialLoaderTest : public MaterialEngine
{
protected:
    SharedPtr<Material> Load(const std::string& p_bytes)
    {
        m_file = PathOf("brick.vmat");
        WriteBytes(m_file, p_bytes);
        return MaterialLoader().LoadFromFile(m_file);
    }

    std::string Refusal() const
    {
        return "MaterialLoader :: LoadFromFile - " + m_file + " is not a valid material file";
    }

    static std::vector<std::string> ParentNames(const SharedPtr<Material>& p_pMaterial)
    {
        std::vector<std::string> l_parents;
        for (const SharedPtr<Pass>& l_pPass : p_pMaterial->GetPasses())
        {
            l_parents.push_back(l_pPass->GetParent().null() ? "" : l_pPass->GetParent()->GetName());
        }
        return l_parents;
    }

    std::string m_file;
};
} // namespace

TEST_F(MaterialLoaderTest, APassCountOfTwoGivesThreePassesTheFirstADefaultOne)
{
    Bytes l_bytes;
    l_bytes.Text("Brick").U32(2);
    PassHead(l_bytes, 20.0f, 1, 2).U8(0);
    TexturedUnit(l_bytes, WritePicture("brick.png"));
    PassHead(l_bytes, 5.0f, 0, 0);
    const SharedPtr<Material> l_pMaterial = Load(l_bytes.str());

    ASSERT_FALSE(l_pMaterial.null());
    EXPECT_EQ(MaterialManager::GetElementByName("Brick"), l_pMaterial);
    ASSERT_EQ(l_pMaterial->GetNbPasses(), 3u);
    const SharedPtr<Pass> l_pDefault = l_pMaterial->GetPass(0);
    EXPECT_FLOAT_EQ(l_pDefault->GetShininess(), 50.0f);
    EXPECT_EQ(l_pDefault->GetNbTexUnits(), 0u);

    const SharedPtr<Pass> l_pRead = l_pMaterial->GetPass(1);
    EXPECT_EQ(Four(l_pRead->GetAmbient()), (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(Four(l_pRead->GetSpecular()), (std::vector<float>{0.7f, 0.8f, 0.9f, 1.0f}));
    EXPECT_EQ(Four(l_pRead->GetEmissive()), (std::vector<float>{0.0f, 0.1f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(l_pRead->GetShininess(), 20.0f);
    EXPECT_TRUE(l_pRead->IsDoubleFace());
    ASSERT_EQ(l_pRead->GetNbTexUnits(), 2u);
    EXPECT_FALSE(l_pRead->GetTextureUnit(0)->IsTextured()) << "a one-byte record";
    const Pass::TextureUnitPtr l_pUnit = l_pRead->GetTextureUnit(1);
    EXPECT_EQ(l_pUnit->GetIndex(), 1u);
    EXPECT_NE(l_pUnit->GetImagePixels(), nullptr);
    EXPECT_EQ(l_pUnit->GetTextureMapMode(), TextureUnit::eReflexionMap);
    EXPECT_EQ(l_pUnit->GetEnvironment()->GetMode(), eEnvModeCombine);
    EXPECT_EQ(Four(l_pUnit->GetPrimaryColour()), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}))
        << "the pass's texture base colour";
    EXPECT_FLOAT_EQ(l_pMaterial->GetPass(2)->GetShininess(), 5.0f);
    EXPECT_EQ(ParentNames(l_pMaterial), (std::vector<std::string>{"Brick", "Brick", "Brick"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Reading material Brick", "Material Brick created"}));

    CallRecorder::Instance().Clear();
    MaterialManager::Update();
    EXPECT_EQ(CallRecorder::Instance().CallsTo("PassRenderer::Initialise").size(), 3u);
    EXPECT_EQ(CallRecorder::Instance().CallsTo("TextureRenderer::Initialise").size(), 1u);
}

TEST_F(MaterialLoaderTest, AManagedNameGetsThePassesOfTheFileAppended)
{
    const SharedPtr<Material> l_pManaged = MaterialManager::CreateMaterial("Brick", 1);
    l_pManaged->GetPass(0)->SetShininess(7.0f);
    MaterialManager::Update();

    const SharedPtr<Material> l_pLoaded = Load(OnePassFile(WritePicture("brick.png")));
    EXPECT_EQ(l_pLoaded, l_pManaged);
    ASSERT_EQ(l_pManaged->GetNbPasses(), 2u);
    EXPECT_FLOAT_EQ(l_pManaged->GetPass(0)->GetShininess(), 7.0f);
    EXPECT_FLOAT_EQ(l_pManaged->GetPass(1)->GetShininess(), 20.0f);
    EXPECT_EQ(l_pManaged->GetPass(1)->GetParent(), l_pManaged);
    EXPECT_EQ(l_pManaged->GetUseCount(), 2);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Material Brick created", "Reading material Brick",
                                                    "Can't create Material Brick, already exists"}));

    CallRecorder::Instance().Clear();
    MaterialManager::Update();
    EXPECT_EQ(CallRecorder::Instance().CallsTo("PassRenderer::Initialise").size(), 2u)
        << "queued again for the passes it gained";
}

TEST_F(MaterialLoaderTest, AFileThatFailsLeavesAManagedMaterialAsItWas)
{
    const SharedPtr<Material> l_pManaged = MaterialManager::CreateMaterial("Brick", 1);
    const std::string l_file = OnePassFile("brick.png");
    EXPECT_TRUE(Load(l_file.substr(0, l_file.size() - 1)).null());
    EXPECT_EQ(l_pManaged->GetNbPasses(), 1u);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Material Brick created", "Reading material Brick", Refusal()}));
}

TEST_F(MaterialLoaderTest, AMissingFileIsLoggedByName)
{
    EXPECT_TRUE(MaterialLoader().LoadFromFile(PathOf("absent.vmat")).null());
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"MaterialLoader :: LoadFromFile - can't open the material file " +
                                       PathOf("absent.vmat")});
}

namespace
{
// Offsets in OnePassFile("brick.png"), 218 bytes long.
constexpr size_t s_passCount = 9;
constexpr size_t s_doubleFace = 97;
constexpr size_t s_unitCount = 98;
constexpr size_t s_textured = 102;
constexpr size_t s_dimension = 103;
constexpr size_t s_mapMode = 123;
constexpr size_t s_environment = 127;
constexpr size_t s_pathLength = 205;
constexpr size_t s_whole = std::string::npos;

constexpr const char* s_passes = "RenderSystem::_createPassRenderer";
constexpr const char* s_units = "RenderSystem::_createTextureRenderer";

// A value of 1 or 4 bytes written over the file at an offset, then the file kept up to a length. A count
// or length that the file cannot hold is refused before anything it counts is built: no renderer of
// that kind is asked for.
struct HostileFile
{
    const char* m_name;
    size_t m_offset;
    size_t m_width;
    uint32_t m_value;
    size_t m_keep;
    const char* m_notBuilt;
};

void PrintTo(const HostileFile& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class HostileMaterialFile : public MaterialLoaderTest, public ::testing::WithParamInterface<HostileFile>
{
};
} // namespace

TEST_P(HostileMaterialFile, IsRefusedWithALogLineAndLeavesNothingInTheManager)
{
    const HostileFile& l_case = GetParam();
    std::string l_bytes = OnePassFile("brick.png");
    ASSERT_EQ(l_bytes.size(), 218u);
    std::memcpy(&l_bytes[l_case.m_offset], &l_case.m_value, l_case.m_width);
    if (l_case.m_keep != s_whole)
    {
        l_bytes.resize(l_case.m_keep);
    }
    CallRecorder::Instance().Clear();
    EXPECT_TRUE(Load(l_bytes).null());
    const std::vector<std::string> l_lines = LogLines();
    ASSERT_FALSE(l_lines.empty());
    EXPECT_EQ(l_lines.back(), Refusal());
    EXPECT_EQ(std::count(l_lines.begin(), l_lines.end(), "Material Brick created"), 0);
    std::vector<String> l_names;
    MaterialManager::GetMaterialNames(l_names);
    EXPECT_TRUE(l_names.empty());
    if (l_case.m_notBuilt)
    {
        EXPECT_TRUE(CallRecorder::Instance().CallsTo(l_case.m_notBuilt).empty());
    }
    MaterialManager::Update();
    EXPECT_TRUE(CallRecorder::Instance().CallsTo("PassRenderer::Initialise").empty());
}

INSTANTIATE_TEST_SUITE_P(
    MaterialLoader, HostileMaterialFile,
    ::testing::Values(HostileFile{"Empty", 0, 0, 0, 0, s_passes},
                      HostileFile{"HugeNameLength", 0, 4, 0xFFFFFFFFu, s_whole, s_passes},
                      HostileFile{"NameLongerThanTheFile", 0, 4, 215, s_whole, s_passes},
                      HostileFile{"HugePassCountInA40ByteFile", s_passCount, 4, 1000000, 40, s_passes},
                      HostileFile{"MorePassesThanTheFileHolds", s_passCount, 4, 3, s_whole, s_passes},
                      HostileFile{"HugeUnitCount", s_unitCount, 4, 0x7FFFFFFFu, s_whole, s_units},
                      HostileFile{"DoubleFaceNotABoolean", s_doubleFace, 1, 2, s_whole, s_units},
                      HostileFile{"TexturedNotABoolean", s_textured, 1, 2, s_whole, nullptr},
                      HostileFile{"UnknownTextureDimension", s_dimension, 4, 3, s_whole, nullptr},
                      HostileFile{"UnknownMapMode", s_mapMode, 4, 3, s_whole, nullptr},
                      HostileFile{"UnknownEnvironmentMode", s_environment, 4, 5, s_whole, nullptr},
                      HostileFile{"UnknownCombinationSource", s_environment + 16, 4, 0xFFFFFFFFu, s_whole,
                                  nullptr},
                      HostileFile{"TruncatedEnvironmentRecord", 0, 0, 0, s_environment + 40, nullptr},
                      HostileFile{"HugeImagePathLength", s_pathLength, 4, 0xFFFFFFFFu, s_whole, nullptr},
                      HostileFile{"TruncatedImagePath", 0, 0, 0, 217, nullptr}),
    [](const ::testing::TestParamInfo<HostileFile>& p_info) { return p_info.param.m_name; });
