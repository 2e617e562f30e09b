#include "GlEngineTest.h"

#include <Velmor3D/render_system/BorderPanelOverlay.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/OverlayManager.h>
#include <Velmor3D/render_system/PanelOverlay.h>
#include <Velmor3D/scene/TextureUnit.h>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;
using OverlayPtr = Overlay::OverlayPtr;
using Point2 = Overlay::Point2;

namespace
{
constexpr GlHost::Pixel g_black = {0, 0, 0};
constexpr GlHost::Pixel g_red = {255, 0, 0};
constexpr GlHost::Pixel g_green = {0, 255, 0};
constexpr GlHost::Pixel g_blue = {0, 0, 255};
constexpr GlHost::Pixel g_white = {255, 255, 255};

// What a host does to show its overlays: draw them after the scene, from the frame's own event.
class DrawingOverlays : public FrameEvent
{
public:
    DrawingOverlays() : FrameEvent(eQueueRender) {}
    bool Apply() override
    {
        OverlayManager::GetSingleton().RenderOverlays();
        return true;
    }
};

// A red square behind the overlays, filling the middle of the window.
class LumenOverlay : public GlEngineTest
{
protected:
    void SetUp() override
    {
        GlEngineTest::SetUp();
        m_pSquare = Square("Behind", Flat("Red", 1.0f, 0.0f, 0.0f));
        Sun();
    }

    void TearDown() override
    {
        m_pSquare.reset();
        GlEngineTest::TearDown();
    }

    // Frames that each draw the overlays over the scene.
    void RenderWithOverlays(int p_iFrames)
    {
        for (int i = 0; i < p_iFrames; ++i)
        {
            m_pRenderWindow->GetListener()->PostEvent(SharedPtr<FrameEvent>(new DrawingOverlays));
            m_pHost->RenderFrames(1);
        }
    }

    struct Expected
    {
        int m_iX;
        int m_iY;
        GlHost::Pixel m_colour;
    };

    // Each pixel as expected, near enough.
    void ExpectShown(const std::vector<Expected>& p_pixels) const
    {
        for (const Expected& l_pixel : p_pixels)
        {
            EXPECT_TRUE(Near(At(l_pixel.m_iX, l_pixel.m_iY), l_pixel.m_colour))
                << l_pixel.m_iX << ", " << l_pixel.m_iY;
        }
    }

    static SharedPtr<PanelOverlay> Panel(const std::string& p_name, const MaterialPtr& p_pMaterial,
                                         OverlayPtr p_pParent = OverlayPtr())
    {
        const SharedPtr<PanelOverlay> l_pPanel(new PanelOverlay(p_name, p_pParent));
        l_pPanel->SetMaterial(p_pMaterial);
        return l_pPanel;
    }

    GeometryPtr m_pSquare;
};
} // namespace

// The parent at (10, 20), 100 x 50 pixels, the child at half its width and height, half and a fifth of
// its size: from (60, 45) to (110, 55). The child is over its parent, and both over the scene.
TEST_F(LumenOverlay, APanelAndItsChildShowAtTheirPixelsOverTheScene)
{
    {
        const SharedPtr<PanelOverlay> l_pParent = Panel("Parent", Flat("Blue", 0.0f, 0.0f, 1.0f));
        l_pParent->SetPosition(Point2(10.0f, 20.0f));
        l_pParent->SetSize(Point2(100.0f, 50.0f));
        const SharedPtr<PanelOverlay> l_pChild = Panel("Child", Flat("Green", 0.0f, 1.0f, 0.0f), l_pParent);
        l_pChild->SetPosition(Point2(0.5f, 0.5f));
        l_pChild->SetSize(Point2(0.5f, 0.2f));
        ASSERT_TRUE(l_pParent->AddChild(l_pChild, 0));
        ASSERT_TRUE(OverlayManager::GetSingleton().AddOverlay(l_pParent, 1));
    }
    RenderWithOverlays(2);
    ExpectShown({{64, 64, g_blue},
                 {64, 85, g_red},
                 {2, 2, g_black},
                 {10, 30, g_blue},
                 {9, 30, g_black},
                 {64, 20, g_blue},
                 {64, 19, g_black},
                 {109, 30, g_blue},
                 {110, 30, g_black},
                 {64, 69, g_blue},
                 {64, 70, g_red},
                 {60, 45, g_green},
                 {59, 45, g_blue},
                 {60, 44, g_blue},
                 {109, 54, g_green},
                 {109, 55, g_blue},
                 {85, 50, g_green}});
    ASSERT_TRUE(OverlayManager::GetSingleton().RemoveOverlay("Parent"));
    RenderWithOverlays(1);
    ExpectShown({{85, 50, g_red}, {20, 30, g_black}});
}

// Of two children over each other, the one of the higher key shows, whichever was added first.
TEST_F(LumenOverlay, TheChildOfTheHigherKeyIsDrawnOverTheOther)
{
    const SharedPtr<PanelOverlay> l_pParent = Panel("Parent", MaterialPtr());
    l_pParent->SetSize(Point2(float(sm_iWidth), float(sm_iHeight)));
    const SharedPtr<PanelOverlay> l_pUpper = Panel("Upper", Flat("Green", 0.0f, 1.0f, 0.0f), l_pParent);
    l_pUpper->SetPosition(Point2(0.25f, 0.25f));
    l_pUpper->SetSize(Point2(0.25f, 0.25f));
    const SharedPtr<PanelOverlay> l_pLower = Panel("Lower", Flat("Blue", 0.0f, 0.0f, 1.0f), l_pParent);
    l_pLower->SetPosition(Point2(0.0f, 0.0f));
    l_pLower->SetSize(Point2(0.5f, 0.5f));
    ASSERT_TRUE(l_pParent->AddChild(l_pUpper, 200));
    ASSERT_TRUE(l_pParent->AddChild(l_pLower, 100));
    ASSERT_TRUE(OverlayManager::GetSingleton().AddOverlay(l_pParent, 1));
    RenderWithOverlays(2);
    // The parent has no material: the scene shows where no child is.
    ExpectShown({{80, 80, g_red}, {16, 16, g_blue}, {48, 48, g_green}});
    ASSERT_TRUE(OverlayManager::GetSingleton().RemoveOverlay("Parent"));
}

// Strips of 4, 8, 6 and 10 pixels on the left, right, top and bottom of a panel from (20, 20) to
// (100, 80), in the border's material; the panel's own fills the rest.
TEST_F(LumenOverlay, ABorderPanelFramesItsPanelWithItsBorderMaterial)
{
    const SharedPtr<BorderPanelOverlay> l_pFramed(new BorderPanelOverlay("Framed", OverlayPtr()));
    l_pFramed->SetMaterial(Flat("Blue", 0.0f, 0.0f, 1.0f));
    l_pFramed->SetBorderMaterial(Flat("White", 1.0f, 1.0f, 1.0f));
    l_pFramed->SetPosition(Point2(20.0f, 20.0f));
    l_pFramed->SetSize(Point2(80.0f, 60.0f));
    l_pFramed->SetBorderSize(BorderPanelOverlay::Point4(4.0f, 8.0f, 6.0f, 10.0f));
    ASSERT_TRUE(OverlayManager::GetSingleton().AddOverlay(l_pFramed, 1));
    RenderWithOverlays(2);
    ExpectShown({{19, 50, g_black},
                 {20, 50, g_white},
                 {23, 50, g_white},
                 {24, 50, g_blue},
                 {91, 50, g_blue},
                 {92, 50, g_white},
                 {99, 50, g_white},
                 {100, 50, g_black},
                 {60, 20, g_white},
                 {60, 25, g_white},
                 {60, 26, g_blue},
                 {60, 69, g_blue},
                 {60, 70, g_white},
                 {60, 79, g_white},
                 {60, 80, g_red},
                 {22, 22, g_white}});
    // Without a border material the strips leave the scene to show.
    l_pFramed->SetBorderMaterial(MaterialPtr());
    RenderWithOverlays(1);
    ExpectShown({{60, 75, g_red}, {22, 50, g_black}, {60, 50, g_blue}});
    ASSERT_TRUE(OverlayManager::GetSingleton().RemoveOverlay("Framed"));
}

// The picture's top left pixel shows at the panel's top left corner.
TEST_F(LumenOverlay, APanelShowsTheTextureOfItsPassTheRightWayUp)
{
    const std::string l_path = Picture("quarters.png", {g_red, g_green, g_blue, g_white});
    const MaterialPtr l_pMaterial = Flat("Pictured", 1.0f, 1.0f, 1.0f);
    SharedPtr<TextureUnit> l_pUnit(new TextureUnit);
    l_pUnit->SetTexture2D(l_path);
    l_pMaterial->GetPass(0)->AddTextureUnit(l_pUnit);
    const SharedPtr<PanelOverlay> l_pPanel = Panel("Picture", l_pMaterial);
    l_pPanel->SetPosition(Point2(8.0f, 8.0f));
    // The centres of the window's pixels 24 and 57 are a quarter and three quarters across the panel.
    l_pPanel->SetSize(Point2(66.0f, 66.0f));
    ASSERT_TRUE(OverlayManager::GetSingleton().AddOverlay(l_pPanel, 1));
    RenderWithOverlays(2);
    // Then the scene, as it was before: nothing the panel set stays set.
    ExpectShown({{24, 24, g_red}, {57, 24, g_green}, {24, 57, g_blue}, {57, 57, g_white}, {90, 90, g_red}});
    ASSERT_TRUE(OverlayManager::GetSingleton().RemoveOverlay("Picture"));
}
