#include "GlEngineTest.h"

#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/scene/Camera.h>
#include <VelmorUtils/Angle.h>

#include <epoxy/gl.h>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
const GlHost::Pixel g_red = {255, 0, 0};
const GlHost::Pixel g_green = {0, 255, 0};

const char* const g_offScreen = "has no depth buffer: its frames are drawn off screen";

std::string VisualName(GlHost::eVISUAL p_eVisual)
{
    return p_eVisual == GlHost::eWithDepth ? "WindowWithDepth" : "WindowWithoutDepth";
}

// The plug-in's pictures on a window whose visual has a depth buffer and on one whose visual has none, as
// the windows GTK makes: nearer geometry hides farther geometry on both.
class LumenDepthTest : public GlEngineTest
{
protected:
    void Open(GlHost::eVISUAL p_eVisual)
    {
        if (p_eVisual != GlHost::eWithDepth)
        {
            ReopenWindow(p_eVisual);
        }
    }

    // One colour wherever the face is, under an ambient light of 1 and no other.
    MaterialPtr Ambient(const std::string& p_name, float p_red, float p_green, float p_blue) const
    {
        const MaterialPtr l_pMaterial = Flat(p_name, p_red, p_green, p_blue);
        l_pMaterial->GetPass(0)->SetAmbient(p_red, p_green, p_blue, 1.0f);
        Scene()->SetAmbientLight(Velmor::Math::Colour(1.0f, 1.0f, 1.0f, 1.0f));
        return l_pMaterial;
    }

    std::vector<Pixel> Picture(int p_iWidth = sm_iWidth, int p_iHeight = sm_iHeight) const
    {
        return m_pHost->Read(m_window, p_iWidth, p_iHeight);
    }

    // The pixels of the picture that are not near that colour.
    static long CountOther(const std::vector<Pixel>& p_pixels, const Pixel& p_colour)
    {
        return std::count_if(p_pixels.begin(), p_pixels.end(),
                             [&p_colour](const Pixel& p_pixel) { return !Near(p_pixel, p_colour); });
    }
};

class LumenDepth : public LumenDepthTest, public ::testing::WithParamInterface<GlHost::eVISUAL>
{
protected:
    void SetUp() override
    {
        LumenDepthTest::SetUp();
        if (!HasFatalFailure())
        {
            Open(GetParam());
        }
    }
};

struct OverlapCase
{
    GlHost::eVISUAL m_eVisual;
    bool m_bNearFirst;
};

class LumenDepthOverlap : public LumenDepthTest, public ::testing::WithParamInterface<OverlapCase>
{
protected:
    void SetUp() override
    {
        LumenDepthTest::SetUp();
        if (!HasFatalFailure())
        {
            Open(GetParam().m_eVisual);
        }
    }
};

void PrintTo(const OverlapCase& p_case, std::ostream* p_pStream)
{
    *p_pStream << VisualName(p_case.m_eVisual) << (p_case.m_bNearFirst ? ", near first" : ", far first");
}

std::string OverlapName(const ::testing::TestParamInfo<OverlapCase>& p_info)
{
    return VisualName(p_info.param.m_eVisual) +
           (p_info.param.m_bNearFirst ? "_NearDrawnFirst" : "_FarDrawnFirst");
}
} // namespace

// Two cubes on the camera's axis: a red one 3 wide at z = 2, whose front face is 1.5 from the eye and fills
// the window, and a green one 1 wide at z = -2 behind it. The scene draws the root node's children in name
// order, so the names choose which one is drawn last; the red one hides the green one either way.
TEST_P(LumenDepthOverlap, TheNearerCubeHidesTheFartherWhicheverIsDrawnLast)
{
    const bool l_bNearFirst = GetParam().m_bNearFirst;
    Cube(l_bNearFirst ? "ANear" : "BNear", Ambient("Red", 1.0f, 0.0f, 0.0f), 0.0f, 0.0f, 2.0f, 3.0f);
    Cube(l_bNearFirst ? "BFar" : "AFar", Ambient("Green", 0.0f, 1.0f, 0.0f), 0.0f, 0.0f, -2.0f);
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), g_red));
    EXPECT_EQ(CountOther(Picture(), g_red), 0);
    // What the plug-in chose is logged once, for the window without a depth buffer alone.
    const std::vector<std::string> l_lines = LinesWith(g_offScreen);
    if (GetParam().m_eVisual == GlHost::eWithDepth)
    {
        EXPECT_EQ(l_lines, std::vector<std::string>());
    }
    else
    {
        ASSERT_EQ(l_lines.size(), 1u);
        EXPECT_NE(l_lines[0].find("window " + std::to_string(m_window) + " "), std::string::npos)
            << l_lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(, LumenDepthOverlap,
                         ::testing::Values(OverlapCase{GlHost::eWithDepth, true},
                                           OverlapCase{GlHost::eWithDepth, false},
                                           OverlapCase{GlHost::eWithoutDepth, true},
                                           OverlapCase{GlHost::eWithoutDepth, false}),
                         OverlapName);

// A closed cube, turned so that the camera sees two of its faces and lit from the left: one face is lit,
// the other is not. Drawn double-faced, the walls behind them turn their inner sides to the camera,
// lit the other way round by two-sided lighting; they stay hidden and the picture is the single-faced one.
TEST_P(LumenDepth, ADoubleFacedCubeShowsNoneOfItsInnerWalls)
{
    const MaterialPtr l_pWhite = Flat("White", 1.0f, 1.0f, 1.0f);
    const GeometryPtr l_pCube = Cube("Box", l_pWhite, 0.0f, 0.0f, 0.0f, 1.5f);
    Scene()->GetNode("BoxNode")->Yaw(Velmor::Math::Pi / 4.0f);
    Sun()->SetPosition(-1.0f, 0.0f, 1.0f);
    m_pHost->RenderFrames(2);
    const std::vector<Pixel> l_single = Picture();
    ASSERT_FALSE(Near(At(sm_iWidth / 2 - 16, sm_iHeight / 2), At(sm_iWidth / 2 + 16, sm_iHeight / 2), 100));
    l_pWhite->GetPass(0)->SetDoubleFace(true);
    m_pHost->RenderFrames(1);
    const std::vector<Pixel> l_double = Picture();
    int l_iDifferent = 0;
    for (size_t i = 0; i < l_single.size(); ++i)
    {
        l_iDifferent += Near(l_single[i], l_double[i], 8) ? 0 : 1;
    }
    EXPECT_EQ(l_iDifferent, 0);
}

// The frame's depth can be read during the frame: at the centre, that of the cube's front face, 4.5 from
// the eye; at the corner, the far plane's.
TEST_P(LumenDepth, TheFramesDepthReadsBackDuringTheFrame)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    float l_centre = -1.0f;
    float l_corner = -1.0f;
    m_pRenderWindow->GetListener()->PostEvent(SharedPtr<FrameEvent>(new Calling(
        FrameEvent::eQueueRender,
        [&]()
        {
            glReadPixels(sm_iWidth / 2, sm_iHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &l_centre);
            glReadPixels(2, 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &l_corner);
        })));
    m_pHost->RenderFrames(1);
    const SharedPtr<Viewport> l_pViewport = Scene()->GetRootCamera()->GetViewport();
    const float l_near = l_pViewport->GetNearView();
    const float l_far = l_pViewport->GetFarView();
    const float l_distance = 4.5f;
    const float l_expected = (l_far / (l_far - l_near)) * (1.0f - l_near / l_distance);
    EXPECT_NEAR(l_centre, l_expected, 1e-4f);
    EXPECT_FLOAT_EQ(l_corner, 1.0f);
}

// Resized, the frames and their depth cover the new size: a red cube in front of a green one that is drawn
// after it and fills the window stays square and centred, the green shows up to the new edges, and the
// picking rays find what the pixels show.
TEST_P(LumenDepth, TheFramesAndTheirDepthFollowTheResizedWindow)
{
    const GeometryPtr l_pNear = Cube("ANear", Ambient("Red", 1.0f, 0.0f, 0.0f));
    const GeometryPtr l_pFar = Cube("BFar", Ambient("Green", 0.0f, 1.0f, 0.0f), 0.0f, 0.0f, -15.0f, 20.0f);
    m_pHost->RenderFrames(1);
    const int l_iWidth = 200;
    const int l_iHeight = 100;
    ResizeWindows(l_iWidth, l_iHeight);
    m_pHost->RenderFrames(1);
    const std::vector<Pixel> l_pixels = Picture(l_iWidth, l_iHeight);
    EXPECT_TRUE(IsCentredSquare(l_pixels, l_iWidth, l_iHeight,
                                [](const Pixel& p_pixel) { return Near(p_pixel, g_red); }));
    const int l_corners[4][2] = {
        {1, 1}, {l_iWidth - 2, 1}, {1, l_iHeight - 2}, {l_iWidth - 2, l_iHeight - 2}};
    for (const auto& l_corner : l_corners)
    {
        EXPECT_TRUE(Near(l_pixels[size_t(l_corner[1] * l_iWidth + l_corner[0])], g_green))
            << l_corner[0] << ", " << l_corner[1];
    }
    const SharedPtr<Camera> l_pCamera = Scene()->GetRootCamera();
    void* l_pFound = nullptr;
    EXPECT_TRUE(l_pCamera->Select(Scene(), Camera::eGeometry, &l_pFound, l_iWidth / 2, l_iHeight / 2));
    EXPECT_EQ(l_pFound, l_pNear.get());
    EXPECT_TRUE(l_pCamera->Select(Scene(), Camera::eGeometry, &l_pFound, l_iWidth - 2, l_iHeight / 2));
    EXPECT_EQ(l_pFound, l_pFar.get());
}

INSTANTIATE_TEST_SUITE_P(, LumenDepth, ::testing::Values(GlHost::eWithDepth, GlHost::eWithoutDepth),
                         [](const ::testing::TestParamInfo<GlHost::eVISUAL>& p_info)
                         { return VisualName(p_info.param); });

// The target's two buffers, made once and resized in place, are given back by the render system's
// shutdown, even though the windows outlive it.
TEST_F(LumenDepthTest, TheOffScreenTargetIsGivenBackAtShutdown)
{
    ReopenWindow(GlHost::eWithoutDepth);
    m_pHost->RenderFrames(1);
    ResizeWindows(200, 100);
    m_pHost->RenderFrames(1);
    m_pRenderWindow.reset();
    m_pHost->Stop(true);
    EXPECT_EQ(LinesWith("GlRenderSystem :: Cleanup"),
              std::vector<std::string>{"GlRenderSystem :: Cleanup - 2 GL objects made, 0 still held"});
}
