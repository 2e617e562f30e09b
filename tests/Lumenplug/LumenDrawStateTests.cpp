#include "GlEngineTest.h"

#include <Velmor3D/scene/SceneNode.h>
#include <Velmor3D/scene/TextureUnit.h>

#include <cstdlib>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
constexpr GlHost::Pixel g_black = {0, 0, 0};

// Scenes whose draws change, from one to the next, what the plug-in keeps set between draws: the arrays a
// draw reads, the material, the faces drawn, the texture units.
class LumenDrawStateTest : public GlEngineTest
{
protected:
    // A texture unit of the picture, added to the pass.
    static void AddTexture(const SharedPtr<Pass>& p_pPass, const std::string& p_picture)
    {
        SharedPtr<TextureUnit> l_pUnit(new TextureUnit);
        l_pUnit->SetTexture2D(p_picture);
        p_pPass->AddTextureUnit(l_pUnit);
    }

    // A white pass showing a picture of that colour.
    MaterialPtr Textured(const std::string& p_name, const GlHost::Pixel& p_colour) const
    {
        const MaterialPtr l_pMaterial = Flat(p_name, 1.0f, 1.0f, 1.0f);
        AddTexture(l_pMaterial->GetPass(0), Picture(p_name + ".png", {p_colour}));
        return l_pMaterial;
    }

    // A pass of the material lit only by its diffuse colour.
    static SharedPtr<Pass> AddPass(const MaterialPtr& p_pMaterial, float p_red, float p_green, float p_blue,
                                   float p_alpha)
    {
        const SharedPtr<Pass> l_pPass = p_pMaterial->CreatePass();
        l_pPass->SetDiffuse(p_red, p_green, p_blue, p_alpha);
        l_pPass->SetAmbient(0.0f, 0.0f, 0.0f, p_alpha);
        l_pPass->SetSpecular(0.0f, 0.0f, 0.0f, p_alpha);
        return l_pPass;
    }

    // A square of side 1 on a node of its own (drawn in the order of the names), centred on one quarter of
    // the window: left or right, top or bottom.
    GeometryPtr Quarter(const std::string& p_name, const MaterialPtr& p_pMaterial, bool p_bRight, bool p_bTop,
                        bool p_bBack = false) const
    {
        const GeometryPtr l_pSquare = Square(p_name, p_pMaterial, p_bBack, p_name + "Node");
        const Scene::NodePtr l_pNode = Scene()->GetNode(p_name + "Node");
        l_pNode->SetPosition(p_bRight ? 1.0f : -1.0f, p_bTop ? 1.0f : -1.0f, 0.0f);
        l_pNode->SetScale(0.5f, 0.5f, 0.5f);
        return l_pSquare;
    }

    // The centre of a quarter in the window: the camera sees 2.07 units each side of the centre at the
    // squares' distance.
    Pixel AtQuarter(bool p_bRight, bool p_bTop) const
    {
        const int l_iOffset = int(1.0f / 2.07f * float(sm_iWidth / 2));
        return At(sm_iWidth / 2 + (p_bRight ? l_iOffset : -l_iOffset),
                  sm_iHeight / 2 + (p_bTop ? -l_iOffset : l_iOffset));
    }
};

// The same scenes on a context of the version the graphics library gives and on an OpenGL 2.1 one, whose
// vertex array objects come from an extension. The version is chosen before the first context is made.
class LumenDrawState : public LumenDrawStateTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        if (*GetParam() != '\0')
        {
            setenv("MESA_GL_VERSION_OVERRIDE", GetParam(), 1);
        }
        LumenDrawStateTest::SetUp();
    }

    void TearDown() override
    {
        LumenDrawStateTest::TearDown();
        unsetenv("MESA_GL_VERSION_OVERRIDE");
    }
};

std::string VersionName(const ::testing::TestParamInfo<const char*>& p_info)
{
    return *p_info.param == '\0' ? "GivenVersion" : "Version21";
}
} // namespace

// Four squares drawn in turn with passes of their own: a textured one, a plain one, a back face drawn by a
// double-faced pass, then another texture. Each shows its own colour in every frame, whatever the draw
// before it left set.
TEST_P(LumenDrawState, DrawsOfDifferentPassesInTurnShowEachItsOwn)
{
    const GeometryPtr l_pBlue = Quarter("A", Textured("Blue", {0, 0, 255}), false, true);
    const GeometryPtr l_pRed = Quarter("B", Flat("Red", 1.0f, 0.0f, 0.0f), true, true);
    const MaterialPtr l_pGreen = Flat("Green", 0.0f, 1.0f, 0.0f);
    l_pGreen->GetPass(0)->SetDoubleFace(true);
    const GeometryPtr l_pBack = Quarter("C", l_pGreen, false, false, true);
    const GeometryPtr l_pTeal = Quarter("D", Textured("Teal", {0, 128, 128}), true, false);
    Sun();
    for (int l_iFrame = 0; l_iFrame < 3; ++l_iFrame)
    {
        m_pHost->RenderFrames(1);
        EXPECT_TRUE(Near(AtQuarter(false, true), {0, 0, 255})) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(AtQuarter(true, true), {255, 0, 0})) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(AtQuarter(false, false), {0, 255, 0})) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(AtQuarter(true, false), {0, 128, 128})) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(Centre(), g_black)) << "frame " << l_iFrame;
    }
    EXPECT_EQ(m_pHost->GetStatistics().m_uiDrawCalls, 4u);
}

// One submesh drawn by three passes: a plain one, a textured one over it, a see-through one without texture
// over both. Each draw reads the arrays and the units of its own pass: the picture's four pixels show
// through the veil at the square's four quarters.
TEST_P(LumenDrawState, PassesOfOneSubmeshEachDrawWithTheArraysAndUnitsOfTheirOwn)
{
    const MaterialPtr l_pMaterial = Flat("Layers", 1.0f, 0.0f, 0.0f);
    AddTexture(AddPass(l_pMaterial, 1.0f, 1.0f, 1.0f, 1.0f),
               Picture("quarters.png", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}));
    AddPass(l_pMaterial, 0.0f, 0.0f, 1.0f, 0.5f);
    const GeometryPtr l_pSquare = Square("Layered", l_pMaterial);
    Sun();
    // The centres of the square's quarters, the centres of the picture's pixels.
    const int l_iNear = 48;
    const int l_iFar = 79;
    for (int l_iFrame = 0; l_iFrame < 3; ++l_iFrame)
    {
        m_pHost->RenderFrames(1);
        EXPECT_TRUE(Near(At(l_iNear, l_iNear), Shown(0.5f, 0.0f, 0.5f))) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(At(l_iFar, l_iNear), Shown(0.0f, 0.5f, 0.5f))) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(At(l_iNear, l_iFar), Shown(0.0f, 0.0f, 1.0f))) << "frame " << l_iFrame;
        EXPECT_TRUE(Near(At(l_iFar, l_iFar), Shown(0.5f, 0.5f, 1.0f))) << "frame " << l_iFrame;
    }
    EXPECT_EQ(m_pHost->GetStatistics().m_uiDrawCalls, 3u);
}

INSTANTIATE_TEST_SUITE_P(Contexts, LumenDrawState, ::testing::Values("", "2.1"), VersionName);

// The host gives a submesh one more face and has its buffers built again, into the buffer objects they
// had: the frames after draw both faces.
TEST_F(LumenDrawStateTest, ASubmeshThatGainsAFaceIsDrawnWithIt)
{
    const GeometryPtr l_pSquare = Square("Half", Flat("Red", 1.0f, 0.0f, 0.0f));
    const SharedPtr<Submesh> l_pSubmesh = l_pSquare->GetMesh()->GetSubmesh(0);
    // The square without its bottom left half: its first face is its top right half.
    l_pSubmesh->GetSmoothGroup(0)->faces.pop_back();
    l_pSubmesh->GenerateBuffers();
    Sun();
    const int l_iNear = 48;
    const int l_iFar = 79;
    m_pHost->RenderFrames(2);
    ASSERT_TRUE(Near(At(l_iFar, l_iNear), {255, 0, 0}));
    ASSERT_TRUE(Near(At(l_iNear, l_iFar), g_black));
    l_pSubmesh->AddFace(3, 1, 0, 0);
    l_pSubmesh->GenerateBuffers();
    l_pSquare->GetMesh()->SetNormals(false);
    // Another normals mode builds every geometry's buffers again.
    m_pRenderWindow->SetNormalsMode(eSmooth);
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(At(l_iFar, l_iNear), {255, 0, 0}));
    EXPECT_TRUE(Near(At(l_iNear, l_iFar), {255, 0, 0}));
}

// A window made anew gets a context of its own: what the first context held alone is made again there,
// and a submesh that goes afterwards lets go of what each context held.
TEST_F(LumenDrawStateTest, AWindowOpenedAgainDrawsInItsNewContext)
{
    GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    Sun();
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    ReopenWindow(GlHost::eWithDepth);
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    Scene()->RemoveGeometry(l_pCube);
    l_pCube.reset();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), g_black));
}
