#include "GlEngineTest.h"

#include <cstdint>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
using LumenPicture = GlEngineTest;

constexpr GlHost::Pixel g_black = {0, 0, 0};
} // namespace

// The cube's front face turns to the camera and to the sun: it shows the diffuse colour, the clear colour
// shows around it. It is drawn, so it is taken as a front face: the engine's faces run clockwise.
TEST_F(LumenPicture, LitCubeShowsItsMaterialColourOnTheClearColour)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 0.8f, 0.2f, 0.1f));
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), Shown(0.8f, 0.2f, 0.1f)));
    EXPECT_TRUE(Near(Corner(), g_black));
}

// The scene's lights take the slots of the frames they are applied in: once a light has left the scene,
// its slot lights nothing and only the ambient colour is left.
TEST_F(LumenPicture, LightTurnedOffLeavesTheAmbientColour)
{
    const MaterialPtr l_pRed = Flat("Red", 0.8f, 0.2f, 0.1f);
    l_pRed->GetPass(0)->SetAmbient(1.0f, 0.5f, 0.5f, 1.0f);
    const GeometryPtr l_pCube = Cube("Box", l_pRed);
    Scene()->SetAmbientLight(Velmor::Math::Colour(0.2f, 0.2f, 0.2f, 1.0f));
    const Scene::LightPtr l_pSun = Sun();
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(Centre(), Shown(1.0f, 0.3f, 0.2f)));
    Scene()->RemoveLight(l_pSun);
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), Shown(0.2f, 0.1f, 0.1f)));
}

// A square whose face turns away from the camera is culled, unless its pass is double-faced: then its
// back is drawn and lit as a face of its own.
TEST_F(LumenPicture, DoubleFacedPassShowsTheBackThatASingleFacedOneCulls)
{
    const MaterialPtr l_pGreen = Flat("Green", 0.1f, 0.7f, 0.3f);
    const GeometryPtr l_pSquare = Square("Back", l_pGreen, true);
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), g_black));
    l_pGreen->GetPass(0)->SetDoubleFace(true);
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(Centre(), Shown(0.1f, 0.7f, 0.3f)));
}

// A pass whose alpha is below 1 is blended over what was drawn before it.
TEST_F(LumenPicture, SeeThroughPassBlendsWithWhatIsBehind)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Green", 0.0f, 1.0f, 0.0f), 0.0f, 0.0f, -2.0f);
    const MaterialPtr l_pRed = Flat("Red", 1.0f, 0.0f, 0.0f);
    l_pRed->GetPass(0)->SetAlpha(0.5f);
    // Drawn after the cube: the scene draws the root node's children in name order.
    const GeometryPtr l_pSquare = Square("Veil", l_pRed, false, "ZVeilNode");
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), Shown(0.5f, 0.5f, 0.0f)));
}

// A material of two passes draws the submesh twice, the second pass over the first at the same depth.
TEST_F(LumenPicture, EachPassOfAMaterialDrawsTheSubmeshOnce)
{
    const MaterialPtr l_pMaterial = Flat("Twice", 0.0f, 0.0f, 1.0f);
    const SharedPtr<Pass> l_pSecond = l_pMaterial->CreatePass();
    l_pSecond->SetDiffuse(1.0f, 1.0f, 0.0f, 0.5f);
    l_pSecond->SetAmbient(0.0f, 0.0f, 0.0f, 0.5f);
    l_pSecond->SetSpecular(0.0f, 0.0f, 0.0f, 0.5f);
    const GeometryPtr l_pCube = Cube("Box", l_pMaterial);
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), Shown(0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(m_pHost->GetStatistics().m_uiDrawCalls, 2u);
}

// A window of the 2D kind draws the edges of the triangles, orthographically.
TEST_F(LumenPicture, TwoDimensionalWindowDrawsEdgesOnly)
{
    const GeometryPtr l_pSquare = Square("Flat", Flat("White", 1.0f, 1.0f, 1.0f));
    const Scene::LightPtr l_pSun = Sun();
    m_pRenderWindow.reset();
    m_pHost->GetRoot().RemoveAllRenderWindows();
    const unsigned long l_window = m_pHost->CreateWindow(sm_iWidth, sm_iHeight);
    const SharedPtr<RenderWindow> l_pWindow = m_pHost->GetRoot().CreateRenderWindow(
        Scene(), reinterpret_cast<void*>(uintptr_t(l_window)), sm_iWidth, sm_iHeight, Viewport::e2DView);
    Scene()->GetRootCamera()->GetViewport()->SetType(Viewport::e2DView);
    m_pHost->RenderFrames(2);
    const std::vector<GlHost::Pixel> l_pixels = m_pHost->Read(l_window, sm_iWidth, sm_iHeight);
    // The square spans -1 to 1 of the viewport's -2 to 2, a quarter of the window to three quarters; the
    // point is inside it, off its edges and its diagonal.
    EXPECT_TRUE(Near(l_pixels[size_t(sm_iHeight / 2 * sm_iWidth + sm_iWidth / 4 + 8)], g_black));
    const auto l_lit = std::count_if(l_pixels.begin(), l_pixels.end(),
                                     [](const GlHost::Pixel& p_pixel) { return p_pixel.m_iRed > 128; });
    EXPECT_GT(l_lit, sm_iWidth / 2 * 3);
    EXPECT_LT(l_lit, sm_iWidth * 4);
}
