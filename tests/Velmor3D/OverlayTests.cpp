/*
 * Checks how overlays are placed, keyed, drawn, owned and saved, and how OverlayManager registers
 * them. Overlays form trees: a child is built with its parent, which settles its coordinates, and
 * is drawn through that parent only after AddChild has put it under a key. The manager holds the
 * top-level overlays by key and walks the trees in RenderOverlays. The drawing tests clear
 * CallRecorder, render, and compare the recorded calls as text.
 */
#include "MaterialEngine.h"

#include <Velmor3D/render_system/BorderPanelOverlay.h>
#include <Velmor3D/render_system/OverlayManager.h>
#include <Velmor3D/render_system/PanelOverlay.h>
#include <Velmor3D/render_system/TextOverlay.h>
#include <VelmorUtils/File.h>

#include <string>
#include <vector>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor::Utils::File;
using OverlayPtr = Overlay::OverlayPtr;
using Point2 = Overlay::Point2;

namespace
{
using OverlayTest = MaterialEngine;

// Passing a parent does not add the panel to the parent's children; that takes a separate
// AddChild. Without a parent the panel is a top-level one, as AddOverlay requires.
OverlayPtr Panel(const std::string& p_name, OverlayPtr p_pParent = OverlayPtr())
{
    return OverlayPtr(new PanelOverlay(p_name, p_pParent));
}

// A panel a host made invisible.
class HiddenPanel : public PanelOverlay
{
public:
    HiddenPanel(const Velmor::String& p_name, OverlayPtr p_pParent) : PanelOverlay(p_name, p_pParent)
    {
        // Set in the body, after the base constructor has run, so that nothing in the base can
        // overwrite it.
        m_bVisible = false;
    }
};

// Gives the keys in the order in which the children are iterated, which the tests expect to be
// ascending whatever the order of adding.
std::vector<int> Keys(const Overlay& p_overlay)
{
    std::vector<int> l_keys;
    for (const auto& l_child : p_overlay.GetChildren())
    {
        l_keys.push_back(l_child.first);
    }
    return l_keys;
}

// The panels drawn, by name, in order.
std::vector<std::string> Drawn()
{
    std::vector<std::string> l_drawn;
    // Reads what the recorder has gathered since it was last cleared, so a test clears it just
    // before rendering.
    for (const RecordedCall& l_call : CallRecorder::Instance().Calls())
    {
        const std::string l_kind = l_call.m_function == "OverlayRenderer::DrawPanel"         ? "panel "
                                   : l_call.m_function == "OverlayRenderer::DrawBorderPanel" ? "border "
                                                                                             : "";
        if (!l_kind.empty())
        {
            // The arguments after the target's address.
            const std::string& l_arguments = l_call.m_arguments;
            // The address changes from run to run and cannot be compared. Cutting after the first
            // space leaves the name and four numbers, and the space that ends them stays, hence
            // the closing space in the expected texts.
            l_drawn.push_back(l_kind + l_arguments.substr(l_arguments.find(' ') + 1));
        }
        else
        {
            // Other calls are kept by function name, which shows the begin and end of the
            // rendering and makes an unexpected call fail the comparison.
            l_drawn.push_back(l_call.m_function);
        }
    }
    return l_drawn;
}

// A series of AddChild calls on one parent. m_keys and m_added need the same length, one result
// for each call.
struct KeyCase
{
    // Used unchanged as the test name, so it may hold letters, digits and underscores only.
    const char* m_name;
    // The key each child is added with, in order.
    std::vector<int> m_keys;
    std::vector<bool> m_added;
    // The keys in use at the end, ascending and without the refused ones.
    std::vector<int> m_children;
};

void PrintTo(const KeyCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// Has a fixture of its own because OverlayTest, a plain alias of MaterialEngine, carries no
// parameter.
class ChildKeys : public MaterialEngine, public ::testing::WithParamInterface<KeyCase>
{
};
} // namespace

// Fractions are turned into absolute values at the moment of setting, so the parent must be placed
// and sized before the child.
TEST_F(OverlayTest, AChildIsPlacedAndSizedInFractionsOfItsParentAsTheyAreSet)
{
    const OverlayPtr l_pParent = Panel("Parent");
    l_pParent->SetPosition(Point2(10.0f, 20.0f));
    l_pParent->SetSize(Point2(100.0f, 50.0f));
    const OverlayPtr l_pChild = Panel("Child", l_pParent);
    // Still (0, 0) and not the parent's (10, 20): building a child computes nothing.
    EXPECT_EQ(l_pChild->GetPosition(), Point2(0.0f, 0.0f));
    EXPECT_EQ(l_pChild->GetSize(), Point2(0.0f, 0.0f));
    l_pChild->SetPosition(Point2(0.5f, 0.5f));
    l_pChild->SetSize(Point2(0.5f, 0.2f));
    EXPECT_EQ(l_pParent->GetPosition(), Point2(10.0f, 20.0f));
    EXPECT_EQ(l_pParent->GetSize(), Point2(100.0f, 50.0f));
    // 10 + 0.5 * 100 = 60 and 20 + 0.5 * 50 = 45. The size below leaves out the origin: 0.5 * 100
    // = 50 and 0.2 * 50 = 10.
    EXPECT_EQ(l_pChild->GetPosition(), Point2(60.0f, 45.0f));
    EXPECT_EQ(l_pChild->GetSize(), Point2(50.0f, 10.0f));
    EXPECT_EQ(l_pChild->GetParent(), l_pParent);
    // The parent is only remembered, and what was computed stays when it moves.
    EXPECT_TRUE(l_pParent->GetChildren().empty());
    l_pParent->SetPosition(Point2(0.0f, 0.0f));
    EXPECT_EQ(l_pChild->GetPosition(), Point2(60.0f, 45.0f));
}

// The rows fit one rule: key 0 asks for the lowest free multiple of 100, and another key is taken
// as given or refused if in use. In ATakenKey, 0 becomes 100, 200 is free, 100 is refused and the
// last 0 becomes 300.
TEST_P(ChildKeys, FollowTheGivenKeysAndStepsOfAHundred)
{
    const OverlayPtr l_pParent = Panel("Parent");
    std::vector<bool> l_added;
    for (size_t i = 0; i < GetParam().m_keys.size(); ++i)
    {
        // Each child gets its own name, so that the key is the only thing that can clash.
        l_added.push_back(
            l_pParent->AddChild(Panel("Child" + std::to_string(i), l_pParent), GetParam().m_keys[i]));
    }
    EXPECT_EQ(l_added, GetParam().m_added);
    EXPECT_EQ(Keys(*l_pParent), GetParam().m_children);
}

// AKeyFurtherOn takes 300 first, so the three zeros fill 100 and 200 and then step over 300 to
// 400. KeysOffTheSteps shows that 150 blocks neither 100 nor 200.
INSTANTIATE_TEST_SUITE_P(
    Overlay, ChildKeys,
    ::testing::Values(KeyCase{"ThreeWithoutKeys", {0, 0, 0}, {true, true, true}, {100, 200, 300}},
                      KeyCase{"ATakenKey", {0, 200, 100, 0}, {true, true, false, true}, {100, 200, 300}},
                      KeyCase{"TheFirstStepGiven", {100, 0}, {true, true}, {100, 200}},
                      KeyCase{
                          "AKeyFurtherOn", {300, 0, 0, 0}, {true, true, true, true}, {100, 200, 300, 400}},
                      KeyCase{"KeysOffTheSteps", {150, 0, 0}, {true, true, true}, {100, 150, 200}}),
    [](const ::testing::TestParamInfo<KeyCase>& p_info) { return std::string(p_info.param.m_name); });

// The first child must survive the refused call; comparing the pointer shows that it was not
// replaced.
TEST_F(OverlayTest, ATakenKeyKeepsTheChildItHeld)
{
    const OverlayPtr l_pParent = Panel("Parent");
    const OverlayPtr l_pFirst = Panel("First", l_pParent);
    ASSERT_TRUE(l_pParent->AddChild(l_pFirst, 200));
    EXPECT_FALSE(l_pParent->AddChild(Panel("Second", l_pParent), 200));
    EXPECT_EQ(l_pParent->GetChildren().at(200), l_pFirst);
}

// The renderer's begin and end must come as a pair, in this order, with nothing between them.
TEST_F(OverlayTest, RenderOverlaysBracketsTheOverlaysEvenWhenThereIsNone)
{
    OverlayManager::GetSingleton().RenderOverlays();
    EXPECT_EQ(Functions(), (std::vector<std::string>{"RenderSystem::BeginOverlaysRendering",
                                                     "RenderSystem::EndOverlaysRendering"}));
}

// Each top-level overlay in key order, each panel before its children, which follow in key order;
// a caption draws nothing and leads to none of its children, a hidden panel to none of its own.
TEST_F(OverlayTest, RenderOverlaysDrawsTheTreesInKeyOrder)
{
    OverlayManager& l_manager = OverlayManager::GetSingleton();
    const OverlayPtr l_pBack = Panel("Back");
    // Set before Top is placed, whose fractions are resolved against these numbers.
    l_pBack->SetPosition(Point2(10.0f, 20.0f));
    l_pBack->SetSize(Point2(100.0f, 50.0f));
    const OverlayPtr l_pTop = Panel("Top", l_pBack);
    l_pTop->SetPosition(Point2(0.5f, 0.5f));
    l_pTop->SetSize(Point2(0.5f, 0.2f));
    const SharedPtr<BorderPanelOverlay> l_pFramed(new BorderPanelOverlay("Framed", l_pBack));
    // Key 0 becomes 100 here, so Framed, added later under 50, is drawn before Top.
    ASSERT_TRUE(l_pBack->AddChild(l_pTop, 0));
    ASSERT_TRUE(l_pBack->AddChild(l_pFramed, 50));
    const OverlayPtr l_pCaption(new TextOverlay("Caption", OverlayPtr()));
    ASSERT_TRUE(l_pCaption->AddChild(Panel("UnderCaption", l_pCaption), 0));
    const OverlayPtr l_pHidden(new HiddenPanel("Hidden", OverlayPtr()));
    ASSERT_TRUE(l_pHidden->AddChild(Panel("UnderHidden", l_pHidden), 0));
    const OverlayPtr l_pFront = Panel("Front");

    // Added as 30, 10, 20, 25, so that drawing in the order of adding would fail.
    ASSERT_TRUE(l_manager.AddOverlay(l_pFront, 30));
    ASSERT_TRUE(l_manager.AddOverlay(l_pBack, 10));
    ASSERT_TRUE(l_manager.AddOverlay(l_pCaption, 20));
    ASSERT_TRUE(l_manager.AddOverlay(l_pHidden, 25));
    // Drops whatever was recorded during the setup, leaving only the calls of the rendering.
    CallRecorder::Instance().Clear();
    l_manager.RenderOverlays();
    // Framed was never placed and shows zeros, while Top shows the values computed from Back, 60
    // 45 50 10.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"RenderSystem::BeginOverlaysRendering", "panel Back 10 20 100 50 ",
                                        "border Framed 0 0 0 0 ", "panel Top 60 45 50 10 ",
                                        "panel Front 0 0 0 0 ", "RenderSystem::EndOverlaysRendering"}));
}

// Each refused call breaks one rule only, so its log line tells which check caught it. After the
// refusals the manager must hold First alone.
TEST_F(OverlayTest, TheManagerFindsWhatAHostAddsByNameAndRefusesClashes)
{
    OverlayManager& l_manager = OverlayManager::GetSingleton();
    const OverlayPtr l_pFirst = Panel("First");
    const OverlayPtr l_pChild = Panel("Child", l_pFirst);
    ASSERT_TRUE(l_manager.AddOverlay(l_pFirst, 1));
    EXPECT_FALSE(l_manager.AddOverlay(OverlayPtr(), 2));
    // Key 2 and the name Child are both free, so the parent is the one reason to refuse.
    EXPECT_FALSE(l_manager.AddOverlay(l_pChild, 2));
    EXPECT_FALSE(l_manager.AddOverlay(Panel("First"), 2));
    EXPECT_FALSE(l_manager.AddOverlay(Panel("Second"), 1));
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "AddOverlay - Can't add a null overlay",
                  "AddOverlay - Can't add overlay Child - It is drawn by its parent First",
                  "AddOverlay - Can't add overlay First - Another overlay with the same name already exists",
                  "AddOverlay - Can't add overlay Second - Another overlay is drawn under the key 1"}));
    EXPECT_EQ(l_manager.GetOverlay("First"), l_pFirst);
    EXPECT_TRUE(l_manager.GetOverlay("Second").null());
    ASSERT_EQ(l_manager.GetOverlays().size(), 1u);
    EXPECT_EQ(l_manager.GetOverlays().at(1), l_pFirst);
}

TEST_F(OverlayTest, ARemovedOverlayIsNoLongerDrawnAndItsKeyAndNameAreFree)
{
    OverlayManager& l_manager = OverlayManager::GetSingleton();
    ASSERT_TRUE(l_manager.AddOverlay(Panel("Kept"), 1));
    ASSERT_TRUE(l_manager.AddOverlay(Panel("Gone"), 2));
    EXPECT_TRUE(l_manager.RemoveOverlay("Gone"));
    // The second removal finds nothing under the name and reports it.
    EXPECT_FALSE(l_manager.RemoveOverlay("Gone"));
    EXPECT_TRUE(l_manager.GetOverlay("Gone").null());
    CallRecorder::Instance().Clear();
    l_manager.RenderOverlays();
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"RenderSystem::BeginOverlaysRendering", "panel Kept 0 0 0 0 ",
                                        "RenderSystem::EndOverlaysRendering"}));
    // Needs both the name and the key to have been released, since a clash in either would refuse
    // it.
    EXPECT_TRUE(l_manager.AddOverlay(Panel("Gone"), 2));
}

// A child holds its parent without owning it: parent and child would otherwise keep each other.
TEST_F(OverlayTest, AParentAndItsChildrenGoWithTheirLastHolder)
{
    OverlayPtr l_pParent = Panel("Parent");
    OverlayPtr l_pChild = Panel("Child", l_pParent);
    ASSERT_TRUE(l_pParent->AddChild(l_pChild, 0));
    const WeakPtr<Overlay> l_parent(l_pParent);
    const WeakPtr<Overlay> l_child(l_pChild);
    // The parent's list of children still holds the child, so the weak pointer stays valid.
    l_pChild.reset();
    EXPECT_FALSE(l_child.null());
    // Drops the last holder of the parent, and the parent takes its child with it. If the child
    // owned its parent, both weak pointers would still be valid.
    l_pParent.reset();
    EXPECT_TRUE(l_parent.null());
    EXPECT_TRUE(l_child.null());
}

// The overlays' renderers are the plug-in's, whose code goes with the root.
TEST_F(OverlayTest, TheRootReleasesTheOverlaysLeftInTheManager)
{
    OverlayPtr l_pPanel = Panel("Left");
    ASSERT_TRUE(OverlayManager::GetSingleton().AddOverlay(l_pPanel, 1));
    const WeakPtr<Overlay> l_panel(l_pPanel);
    // Leaves the manager as the only holder, so the expired weak pointer below shows that the
    // manager let go.
    l_pPanel.reset();
    m_pRoot.reset();
    EXPECT_TRUE(l_panel.null());
    EXPECT_TRUE(OverlayManager::GetSingleton().GetOverlays().empty());
}

TEST_F(OverlayTest, WriteAndReadOfEveryOverlayLeaveTheFileAlone)
{
    const std::string l_path = PathOf("overlay.bin");
    // Gives the file known bytes, so that an added or a lost one shows at the end.
    WriteBytes(l_path, "untouched");
    const std::vector<OverlayPtr> l_overlays = {Panel("Panel"),
                                                OverlayPtr(new BorderPanelOverlay("Border", OverlayPtr())),
                                                OverlayPtr(new TextOverlay("Text", OverlayPtr()))};
    for (const OverlayPtr& l_pOverlay : l_overlays)
    {
        {
            // Append mode keeps the bytes already there, where a truncating mode would erase them
            // by itself. The inner block ends the writer before the file is opened for reading.
            File l_file(l_path, File::eAppend | File::eBinary);
            EXPECT_TRUE(l_pOverlay->Write(l_file));
        }
        File l_file(l_path, File::eRead | File::eBinary);
        EXPECT_TRUE(l_pOverlay->Read(l_file));
        // Position 0 after Read means that no byte was consumed, which a true result alone would
        // not show.
        EXPECT_EQ(l_file.Tell(), 0);
    }
    EXPECT_EQ(ReadBytes(l_path), "untouched");
}
