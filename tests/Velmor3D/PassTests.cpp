/*
 * Exercises a Pass taken from a one-pass material, from its text form and colours to its texture
 * units, shader and parent. The fixture creates the material "Stone" and keeps shared pointers to
 * it and to its first pass. Results are read back through the getters, a text file, the engine log
 * or the recorder of renderer calls. Tests that check a call sequence clear the recorder after
 * their preparation, so that the calls made while setting up do not count.
 */
#include "MaterialEngine.h"

#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor::Utils::File;

namespace
{
// Copies the values out, because EXPECT_EQ on two float pointers would compare addresses. The
// pointer must lead to at least four floats.
std::vector<float> Four(const float* p_values)
{
    return std::vector<float>(p_values, p_values + 4);
}

class PassTest : public MaterialEngine
{
protected:
    void SetUp() override
    {
        MaterialEngine::SetUp();
        m_pMaterial = MaterialManager::CreateMaterial("Stone", 1);
        m_pPass = m_pMaterial->GetPass(0);
    }

    void TearDown() override
    {
        // Both pointers are dropped before the base fixture is torn down, in the reverse order of
        // SetUp.
        m_pPass.reset();
        m_pMaterial.reset();
        MaterialEngine::TearDown();
    }

    std::string TextOf(const Pass& p_pass)
    {
        const std::string l_path = PathOf("pass.txt");
        {
            // The inner block ends the file object's life before the path is read back, so the
            // read does not meet a file that is still being written.
            File l_file(l_path, File::eWrite);
            EXPECT_TRUE(p_pass.Write(l_file));
        }
        return ReadBytes(l_path);
    }

    // A textured unit, initialised so that it draws.
    Pass::TextureUnitPtr AddDrawnUnit(const std::string& p_picture)
    {
        Pass::TextureUnitPtr l_pUnit(new TextureUnit);
        // The picture is set before Initialise, and the unit joins the pass last. The pointer is
        // returned so that a test can compare its address with the recorded targets.
        l_pUnit->SetTexture2D(WritePicture(p_picture));
        l_pUnit->Initialise();
        m_pPass->AddTextureUnit(l_pUnit);
        return l_pUnit;
    }

    SharedPtr<ShaderProgram> MakeProgram()
    {
        // Both sources must be on disk before the manager is asked to build a program from their
        // paths.
        WriteBytes(PathOf("shader.vert"), "void main() {}\n");
        WriteBytes(PathOf("shader.frag"), "void main() {}\n");
        return ShaderManager::GetSingleton().CreateShaderProgramFromFiles(PathOf("shader.vert"),
                                                                          PathOf("shader.frag"), "");
    }

    SharedPtr<Material> m_pMaterial;
    SharedPtr<Pass> m_pPass;
};
} // namespace

TEST_F(PassTest, ANewPassWritesItsDefaultsWithSixDecimals)
{
    EXPECT_EQ(TextOf(*m_pPass), "\tpass\n\t{\n"
                                "\t\tambient 0.000000 0.000000 0.000000 1.000000\n"
                                "\t\tdiffuse 1.000000 1.000000 1.000000 1.000000\n"
                                "\t\temissive 0.000000 0.000000 0.000000 1.000000\n"
                                "\t\tspecular 1.000000 1.000000 1.000000 1.000000\n"
                                "\t\tshininess 50.000000\n"
                                "\t\ttex_base 0.000000 0.000000 0.000000 0.000000\n"
                                "\t\tdouble_face false\n"
                                "\t}\n");
    EXPECT_FALSE(m_pPass->IsDoubleFace());
    EXPECT_FALSE(m_pPass->HasShader());
}

TEST_F(PassTest, AlphaGoesToTheFourLightingColoursAndTheRGBFormsKeepIt)
{
    // The base colour gets its own alpha first: if SetAlpha(0.5) touched it too, the 0.4 checked
    // below would be lost.
    m_pPass->SetTexBaseColour(0.1f, 0.2f, 0.3f, 0.4f);
    m_pPass->SetAlpha(0.5f);
    for (const float* l_colour :
         {m_pPass->GetDiffuse(), m_pPass->GetAmbient(), m_pPass->GetSpecular(), m_pPass->GetEmissive()})
    {
        EXPECT_FLOAT_EQ(l_colour[3], 0.5f);
    }
    EXPECT_FLOAT_EQ(m_pPass->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(m_pPass->GetTexBaseColour()[3], 0.4f);

    const float l_rgb[] = {0.25f, 0.5f, 0.75f};
    m_pPass->SetDiffuse(l_rgb);
    EXPECT_EQ(Four(m_pPass->GetDiffuse()), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f}));
    // Emissive alpha moves from 0.5 to 1 here, so the three-float form that follows must keep the
    // latest alpha, not the one SetAlpha gave.
    m_pPass->SetEmissive(0.0f, 0.1f, 0.2f, 1.0f);
    m_pPass->SetEmissive(l_rgb);
    EXPECT_EQ(Four(m_pPass->GetEmissive()), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(PassTest, UnitsTakeTheirPositionAndTheTextureBaseColour)
{
    // A null unit is ignored: after the two real ones the count is 2 and the second has index 1.
    m_pPass->AddTextureUnit(Pass::TextureUnitPtr());
    Pass::TextureUnitPtr l_pFirst(new TextureUnit);
    Pass::TextureUnitPtr l_pSecond(new TextureUnit);
    m_pPass->AddTextureUnit(l_pFirst);
    m_pPass->AddTextureUnit(l_pSecond);
    ASSERT_EQ(m_pPass->GetNbTexUnits(), 2u);
    EXPECT_EQ(l_pSecond->GetIndex(), 1u);
    EXPECT_EQ(Four(l_pFirst->GetPrimaryColour()), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    // Units already in the pass follow a later change of the base colour; when added, they took
    // the pass's default of four zeros.
    m_pPass->SetTexBaseColour(Velmor::Math::Colour(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(Four(l_pSecond->GetPrimaryColour()), (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(m_pPass->GetTextureUnit(1), l_pSecond);
    // Indices past the last unit are answered without failing: with two units, index 2 gives a
    // null pointer.
    EXPECT_TRUE(m_pPass->GetTextureUnit(2).null());
    EXPECT_EQ(m_pPass->GetTexturePath(7), "");
}

TEST_F(PassTest, DestroyingAUnitLogsItAndRenumbersTheFollowingOnes)
{
    m_pPass->AddTextureUnit(Pass::TextureUnitPtr(new TextureUnit));
    Pass::TextureUnitPtr l_pSecond(new TextureUnit);
    m_pPass->AddTextureUnit(l_pSecond);
    // With two units, index 5 destroys nothing and returns false, yet the attempt is still logged,
    // as the expected lines below show.
    EXPECT_FALSE(m_pPass->DestroyTextureUnit(5));
    EXPECT_EQ(m_pPass->GetNbTexUnits(), 2u);
    // Removing unit 0 moves the second unit down, and the index stored in the unit itself must
    // change from 1 to 0 with it.
    EXPECT_TRUE(m_pPass->DestroyTextureUnit(0));
    ASSERT_EQ(m_pPass->GetNbTexUnits(), 1u);
    EXPECT_EQ(m_pPass->GetTextureUnit(0), l_pSecond);
    EXPECT_EQ(l_pSecond->GetIndex(), 0u);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Material Stone created", "Destroying TextureUnit 5",
                                                    "Destroying TextureUnit 0"}));
}

TEST_F(PassTest, ApplyAndRemoveNestTheRendererAndUnitsInsideTheProgram)
{
    const SharedPtr<ShaderProgram> l_pProgram = MakeProgram();
    ASSERT_FALSE(l_pProgram.null());
    m_pPass->SetShader(l_pProgram);
    const Pass::TextureUnitPtr l_pFirst = AddDrawnUnit("first.png");
    const Pass::TextureUnitPtr l_pSecond = AddDrawnUnit("second.png");
    CallRecorder::Instance().Clear();

    // The program is linked by this first Apply, not when it is set on the pass. Units are removed
    // in the order they were applied, first then second, not in reverse.
    m_pPass->Apply(eLines);
    m_pPass->Remove();
    const std::string l_program = Address(l_pProgram.get());
    const std::string l_pass = Address(m_pPass.get());
    EXPECT_EQ(CallsAndTargets({"ShaderProgram::Link", "ShaderProgram::Begin", "PassRenderer::Apply",
                               "TextureRenderer::Apply", "TextureRenderer::Remove", "PassRenderer::Remove",
                               "ShaderProgram::End"}),
              (std::vector<std::string>{
                  "ShaderProgram::Link@1", "ShaderProgram::Begin@" + l_program,
                  "PassRenderer::Apply@" + l_pass, "TextureRenderer::Apply@" + Address(l_pFirst.get()),
                  "TextureRenderer::Apply@" + Address(l_pSecond.get()),
                  "TextureRenderer::Remove@" + Address(l_pFirst.get()),
                  "TextureRenderer::Remove@" + Address(l_pSecond.get()), "PassRenderer::Remove@" + l_pass,
                  "ShaderProgram::End@" + l_program}));
    EXPECT_EQ(CallRecorder::Instance().CallsTo("PassRenderer::Apply")[0].m_arguments, l_pass + " 1 ");

    CallRecorder::Instance().Clear();
    // The program is already linked, so this second round starts with Begin and records no Link.
    m_pPass->Apply2D(eTriangles);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"ShaderProgram::Begin", "PassRenderer::Apply2D",
                                                     "TextureRenderer::Apply", "TextureRenderer::Apply"}));
}

TEST_F(PassTest, APassWhoseProgramWasRemovedAppliesWithoutIt)
{
    SharedPtr<ShaderProgram> l_pProgram = MakeProgram();
    m_pPass->SetShader(l_pProgram);
    EXPECT_TRUE(m_pPass->HasShader());
    // The pass does not keep its program alive. Once the manager has removed it, the local pointer
    // is reset and Update has run, HasShader turns false without the pass being told.
    EXPECT_TRUE(ShaderManager::GetSingleton().RemoveProgram(l_pProgram));
    l_pProgram.reset();
    ShaderManager::GetSingleton().Update();
    EXPECT_FALSE(m_pPass->HasShader());
    EXPECT_TRUE(m_pPass->GetShader().null());

    CallRecorder::Instance().Clear();
    m_pPass->Apply(eTriangles);
    m_pPass->Remove();
    EXPECT_EQ(Functions(), (std::vector<std::string>{"PassRenderer::Apply", "PassRenderer::Remove"}));
}

TEST_F(PassTest, InitialisingGoesThroughTheUnitsFirst)
{
    const Pass::TextureUnitPtr l_pUnit(new TextureUnit);
    l_pUnit->SetTexture2D(WritePicture("wood.png"));
    m_pPass->AddTextureUnit(l_pUnit);
    CallRecorder::Instance().Clear();
    m_pPass->Initialise();
    EXPECT_EQ(Functions(),
              (std::vector<std::string>{"TextureRenderer::Initialise", "PassRenderer::Initialise"}));
}

TEST_F(PassTest, TheParentIsSharedWithTheMaterialsOwners)
{
    const WeakPtr<Material> l_material(m_pMaterial);
    SharedPtr<Material> l_pParent = m_pPass->GetParent();
    EXPECT_EQ(l_pParent, m_pMaterial);
    // Equal counts show that both pointers share one owner count; a separate count over the same
    // object would end in a double delete.
    EXPECT_EQ(l_pParent.use_count(), m_pMaterial.use_count());

    // With the fixture's pointer and the manager's hold gone, l_pParent is the last owner.
    // Resetting it destroys the material, while m_pPass keeps the pass alive to answer with a null
    // parent.
    m_pMaterial.reset();
    MaterialManager::DeleteAll();
    MaterialManager::Update();
    EXPECT_FALSE(l_material.null()) << "the parent keeps the material alive";
    l_pParent.reset();
    EXPECT_TRUE(l_material.null()) << "and owns nothing of its own";
    EXPECT_TRUE(m_pPass->GetParent().null());
}

TEST_F(PassTest, APassTakenOutOfItsMaterialHasNoParent)
{
    const SharedPtr<Pass> l_pSecond = m_pMaterial->CreatePass();
    EXPECT_EQ(l_pSecond->GetParent(), m_pMaterial);
    // The fixture's pointer keeps the removed pass alive, so its cleared parent can be read. The
    // second pass moves down to index 0.
    m_pMaterial->DestroyPass(0);
    EXPECT_TRUE(m_pPass->GetParent().null());
    EXPECT_EQ(m_pMaterial->GetPass(0), l_pSecond);
}
