/*
 * Checks how scene nodes link to each other and to geometries, derive their transforms, draw,
 * write themselves and answer ray queries. Nodes are either locals, whose scope decides when they
 * die, or created by the fixture's scene under its root. Links are raw pointers kept on both
 * sides, so many tests look at parent and child after each change. Drawing is observed through the
 * calls CallRecorder collects while Apply walks the tree, and refusals through the log. Both
 * gather what earlier steps caused, so the drawing tests clear the recorder before each walk they
 * measure.
 */
#include "MeshEngine.h"
#include "SceneEngine.h"

#include <Velmor3D/scene/Ray.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Quaternion.h>

#include <cmath>
#include <functional>

using namespace Velmor3D;
using Velmor::Math::Angle;
using Velmor::Math::PiDiv2;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;
using Point3 = Velmor::Math::Point<float, 3>;

namespace
{
using SceneNodeTest = SceneEngine;

// Copies the sixteen floats of a 4x4 matrix, so the values outlive the buffer they came from. The
// pointer must lead to at least sixteen of them.
std::vector<float> Matrix(const float* p_values)
{
    return std::vector<float>(p_values, p_values + 16);
}

// Gives the expected matrix straight from the quaternion, without passing through a node.
std::vector<float> MatrixOf(const Quaternion& p_orientation)
{
    float l_matrix[16];
    p_orientation.ToRotationMatrix(l_matrix);
    return Matrix(l_matrix);
}

::testing::AssertionResult SameOrientation(const Quaternion& p_actual, const Quaternion& p_expected)
{
    // Compares the raw components, so a quaternion and its negative count as different although
    // they describe the same rotation. The first component off by more than the tolerance is the
    // one reported.
    for (size_t i = 0; i < 4; ++i)
    {
        if (std::fabs(p_actual[i] - p_expected[i]) > 1e-6f)
        {
            return ::testing::AssertionFailure()
                   << "component " << i << ": " << p_actual[i] << " is not " << p_expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(SceneNodeTest, UnnamedNodesAreNumberedByEveryNodeBuiltBeforeThem)
{
    // The counter is static and other tests have already raised it, so the expected names are
    // relative to its value here.
    const int l_before = SceneNode::s_nbSceneNodes;
    SceneNode l_first;
    SceneNode l_named("Named");
    SceneNode l_second("");
    EXPECT_EQ(l_first.GetName(), "SceneNode_" + std::to_string(l_before));
    // An empty name counts as no name. The named node used up a number too: the first takes
    // l_before, the named one l_before + 1, and this one l_before + 2.
    EXPECT_EQ(l_second.GetName(), "SceneNode_" + std::to_string(l_before + 2));
    EXPECT_EQ(SceneNode::s_nbSceneNodes, l_before + 3);
    EXPECT_FALSE(l_named.IsDisplayable());
    // The name RootNode alone makes a node displayable without any parent. This temporary raises
    // the counter as well, so it comes after the counter check.
    EXPECT_TRUE(SceneNode("RootNode").IsDisplayable());
}

TEST_F(SceneNodeTest, ANodeReattachedLeavesItsFirstParentSilentlyAndTakesTheDisplayableFlag)
{
    SceneNode l_root("RootNode");
    SceneNode l_loose("Loose");
    SceneNode l_child("Child");
    l_child.AttachTo(&l_root);
    EXPECT_TRUE(l_child.IsDisplayable());
    // Attaching to a new parent takes the node off the old one first. Loose hangs under no root
    // and is not displayable, so the child loses the flag it got from the root.
    EXPECT_TRUE(l_child.AttachTo(&l_loose));
    EXPECT_TRUE(l_root.GetChilds().empty());
    EXPECT_EQ(l_loose.GetChilds(), (SceneNode::NodeMap{{"Child", &l_child}}));
    EXPECT_EQ(l_child.GetParent(), &l_loose);
    EXPECT_FALSE(l_child.IsDisplayable());
    // AddChild on the parent does the same move as AttachTo on the child, and gives the flag back.
    l_root.AddChild(&l_child);
    EXPECT_EQ(l_child.GetParent(), &l_root);
    EXPECT_TRUE(l_loose.GetChilds().empty());
    EXPECT_TRUE(LogLines().empty());

    l_child.Detach();
    EXPECT_EQ(l_child.GetParent(), nullptr);
    EXPECT_FALSE(l_child.IsDisplayable());
    EXPECT_TRUE(l_root.GetChilds().empty());
}

TEST_F(SceneNodeTest, DetachingWhatIsNotAChildLogsAndChangesNothing)
{
    SceneNode l_parent("Parent");
    SceneNode l_child("Child");
    SceneNode l_stranger("Stranger");
    l_child.AttachTo(&l_parent);
    // One call goes by name and one by pointer; neither finds an entry, so each logs one line and
    // the existing child stays linked.
    l_parent.DetachChild("Nobody");
    l_parent.DetachChild(&l_stranger);
    EXPECT_EQ(l_parent.GetChilds(), (SceneNode::NodeMap{{"Child", &l_child}}));
    EXPECT_EQ(l_child.GetParent(), &l_parent);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Can't remove SceneNode Nobody - Not in childs",
                                                    "Can't remove SceneNode Stranger - Not in childs"}));
}

TEST_F(SceneNodeTest, ARenamedChildIsStillDetachedByIdentity)
{
    SceneNode l_parent("Parent");
    SceneNode l_child("Child");
    l_child.AttachTo(&l_parent);
    l_child.SetName("Renamed");
    // Renaming does not touch the parent's map, which keeps the key from the time of attachment.
    // Detaching by the current name would miss the entry, so it has to be found by its pointer.
    EXPECT_EQ(l_parent.GetChild("Child"), &l_child);
    l_child.Detach();
    EXPECT_TRUE(l_parent.GetChilds().empty());
    EXPECT_TRUE(LogLines().empty());
}

// The two lookups differ in depth: HasChild searches the whole subtree but leaves out the node it
// starts from, while GetChild reads one level.
TEST_F(SceneNodeTest, HasChildFindsGrandchildrenAndGetChildOnlyDirectChildren)
{
    SceneNode l_root("RootNode");
    SceneNode l_child("Child");
    SceneNode l_grandchild("Grandchild");
    l_child.AttachTo(&l_root);
    l_grandchild.AttachTo(&l_child);
    EXPECT_TRUE(l_root.HasChild("Child"));
    EXPECT_TRUE(l_root.HasChild("Grandchild"));
    EXPECT_FALSE(l_root.HasChild("RootNode"));
    EXPECT_EQ(l_root.GetChild("Child"), &l_child);
    EXPECT_EQ(l_root.GetChild("Grandchild"), nullptr);
}

TEST_F(SceneNodeTest, ANameTakenAmongTheChildrenLeavesTheNewcomerWithoutParent)
{
    SceneNode l_parent("Parent");
    SceneNode l_first("Twin");
    SceneNode l_second("Twin");
    SceneNode l_former("Former");
    l_first.AttachTo(&l_parent);
    l_second.AttachTo(&l_former);
    // The node leaves its former parent before the name is found to be taken, so a refused
    // attachment ends with no parent at all rather than the old one. Callers have to look at the
    // returned false.
    EXPECT_FALSE(l_second.AttachTo(&l_parent));
    EXPECT_EQ(l_second.GetParent(), nullptr);
    EXPECT_TRUE(l_former.GetChilds().empty());
    EXPECT_EQ(l_parent.GetChild("Twin"), &l_first);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Can't add SceneNode Twin - Already in childs"}));
}

TEST_F(SceneNodeTest, ANodeIsNeverAttachedToItselfOrBelowItself)
{
    SceneNode l_root("RootNode");
    SceneNode l_child("Child");
    SceneNode l_grandchild("Grandchild");
    l_child.AttachTo(&l_root);
    l_grandchild.AttachTo(&l_child);
    // Unlike a name conflict, these refusals leave the existing links as they were. Accepting one
    // would close a loop, and a walk down the children would then not end.
    EXPECT_FALSE(l_child.AttachTo(&l_child));
    EXPECT_FALSE(l_child.AttachTo(&l_grandchild));
    EXPECT_EQ(l_child.GetParent(), &l_root);
    EXPECT_EQ(l_grandchild.GetParent(), &l_child);
    EXPECT_TRUE(l_grandchild.GetChilds().empty());
}

TEST_F(SceneNodeTest, DerivedValuesComposeWithTheParentsWhenSetOrAttached)
{
    SceneNode l_root("RootNode");
    SceneNode l_parent("Parent");
    SceneNode l_child("Child");
    l_parent.AttachTo(&l_root);
    l_parent.SetScale(2.0f, 2.0f, 2.0f);
    l_parent.SetPosition(0.0f, 5.0f, 0.0f);
    // A turn and a scale other than the identity are put on the parent so that the checks below
    // show which of them reach each derived value of the child.
    const Quaternion l_quarterTurn(Point3(0.0f, 1.0f, 0.0f), Angle(PiDiv2));
    l_parent.SetOrientation(l_quarterTurn);
    l_child.AttachTo(&l_parent);

    l_child.SetScale(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(Near(l_child.GetDerivedScale(), Point3(2.0f, 2.0f, 2.0f)));
    l_child.SetPosition(1.0f, 0.0f, 0.0f);
    // Derived positions are plain sums: (1, 0, 0) + (0, 5, 0) = (1, 5, 0). The parent's scale of 2
    // and its quarter turn do not move the child.
    EXPECT_TRUE(Near(l_child.GetDerivedPosition(), Point3(1.0f, 5.0f, 0.0f)));
    const Quaternion l_tilt(Point3(1.0f, 0.0f, 0.0f), Angle(0.5f));
    l_child.SetOrientation(l_tilt);
    // The parent's orientation stands on the left of the product; quaternion products depend on
    // the order, so swapping them would give another result.
    EXPECT_TRUE(SameOrientation(l_child.GetDerivedOrientation(), Quaternion(l_quarterTurn * l_tilt)));

    l_child.Translate(Point3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Near(l_child.GetPosition(), Point3(2.0f, 1.0f, 1.0f)));
    // Translate moves the local position to (2, 1, 1) but does not refresh the derived one, which
    // still dates from the last SetPosition.
    EXPECT_TRUE(Near(l_child.GetDerivedPosition(), Point3(1.0f, 5.0f, 0.0f)));
    l_parent.SetPosition(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(Near(l_child.GetDerivedPosition(), Point3(1.0f, 5.0f, 0.0f))) << "not pushed down";
}

namespace
{
// One way of turning a node, with the complete orientation it should end in, not merely the turn
// that was added.
struct TurnCase
{
    const char* m_name;
    // Runs on a node that already stands at s_start.
    std::function<void(SceneNode&)> m_turn;
    Quaternion m_expected;
};

// GoogleTest finds this by argument lookup in the type's namespace; without it a failure would
// print the raw bytes of the struct.
void PrintTo(const TurnCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// Adds the parameter to the engine fixture, so that GetParam works beside the fixture's own
// members.
class SceneNodeTurn : public SceneEngine, public ::testing::WithParamInterface<TurnCase>
{
};

// Starting from a turn about z makes the multiplication order visible for turns about x and y. A
// start at the identity would hide it.
const Quaternion s_start(Point3(0.0f, 0.0f, 1.0f), Angle(0.3f));
} // namespace

TEST_P(SceneNodeTurn, RecomputesTheRotationMatrixOfTheNewOrientation)
{
    SceneNode l_node("Turned");
    l_node.SetOrientation(s_start);
    // The matrix is read only after the turn, so one left over from s_start would fail the
    // comparison below.
    GetParam().m_turn(l_node);
    EXPECT_TRUE(SameOrientation(l_node.GetOrientation(), GetParam().m_expected));
    const std::vector<float> l_expected = MatrixOf(GetParam().m_expected);
    const std::vector<float> l_actual = Matrix(l_node.Get4x4RotationMatrix());
    for (size_t i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(l_actual[i], l_expected[i], 1e-6f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SceneNode, SceneNodeTurn,
    ::testing::Values(TurnCase{"SetOrientation",
                               [](SceneNode& p_node)
                               { p_node.SetOrientation(Quaternion(0.5f, 0.5f, 0.5f, 0.5f)); },
                               Quaternion(0.5f, 0.5f, 0.5f, 0.5f)},
                      TurnCase{"Rotate",
                               [](SceneNode& p_node)
                               { p_node.Rotate(Quaternion(Point3(1.0f, 0.0f, 0.0f), Angle(1.0f))); },
                               Quaternion(s_start* Quaternion(Point3(1.0f, 0.0f, 0.0f), Angle(1.0f)))},
                      TurnCase{"Yaw", [](SceneNode& p_node) { p_node.Yaw(0.7f); },
                               Quaternion(s_start* Quaternion(Point3(0.0f, 1.0f, 0.0f), Angle(0.7f)))},
                      TurnCase{"Pitch", [](SceneNode& p_node) { p_node.Pitch(0.7f); },
                               Quaternion(s_start* Quaternion(Point3(1.0f, 0.0f, 0.0f), Angle(0.7f)))},
                      TurnCase{"Roll", [](SceneNode& p_node) { p_node.Roll(0.7f); },
                               Quaternion(s_start* Quaternion(Point3(0.0f, 0.0f, 1.0f), Angle(0.7f)))}),
    [](const ::testing::TestParamInfo<TurnCase>& p_info) { return std::string(p_info.param.m_name); });

TEST_F(SceneNodeTest, AHiddenNodeHidesItsWholeSubtreeWithItsGeometries)
{
    const GeometryPtr l_pCube = BuiltCube();
    const NodePtr l_pHidden = m_pScene->CreateSceneNode("Hidden");
    const NodePtr l_pInner = m_pScene->CreateSceneNode("Inner", l_pHidden);
    const NodePtr l_pShown = m_pScene->CreateSceneNode("Shown");
    l_pInner->AttachGeometry(l_pCube.get());
    // Only the outer node is hidden. Inner keeps its own visibility and carries the cube, so a
    // walk that merely skipped the hidden node itself would still draw it.
    l_pHidden->SetVisible(false);
    CallRecorder::Instance().Clear();

    m_pScene->GetRootNode()->Apply(eTriangles);
    const std::string l_root = Address(m_pScene->GetRootNode().get());
    const std::string l_shown = Address(l_pShown.get());
    // Draw is among the calls asked for, so its absence from the list proves the cube was skipped.
    // The transformations nest like a stack: the root's is applied first and removed last, and
    // neither Hidden nor Inner appears.
    EXPECT_EQ(CallsAndTargets({"SceneNodeRenderer::ApplyTransformations",
                               "SceneNodeRenderer::RemoveTransformations", "SubmeshRenderer::Draw"}),
              (std::vector<std::string>{"SceneNodeRenderer::ApplyTransformations@" + l_root,
                                        "SceneNodeRenderer::ApplyTransformations@" + l_shown,
                                        "SceneNodeRenderer::RemoveTransformations@" + l_shown,
                                        "SceneNodeRenderer::RemoveTransformations@" + l_root}));
}

// A frame walks lists that the node keeps between frames: what is hung on the tree, taken off it or
// destroyed between two frames is drawn, or not, by the second.
TEST_F(SceneNodeTest, WhatAFrameDrawsFollowsTheTreeBetweenFrames)
{
    const GeometryPtr l_pCube = BuiltCube();
    const NodePtr l_pNode = m_pScene->CreateSceneNode("Holder");
    // Draws one frame and counts its draw calls alone, as the record is emptied first. Each built
    // geometry on the cube's mesh adds one.
    const auto l_draws = [this]
    {
        CallRecorder::Instance().Clear();
        m_pScene->GetRootNode()->Apply(eTriangles);
        return CallRecorder::Instance().CallsTo("SubmeshRenderer::Draw").size();
    };
    // Another geometry on the cube's mesh, its buffers built.
    const auto l_built = [&l_pCube](const char* p_name)
    {
        const GeometryPtr l_pGeometry = Geometry::Create(l_pCube->GetMesh(), NodePtr(), p_name);
        // The counters are required by the call and are not read afterwards.
        unsigned int l_nbFaces = 0;
        unsigned int l_nbVertex = 0;
        l_pGeometry->CreateBuffers(eFlat, l_nbFaces, l_nbVertex);
        return l_pGeometry;
    };
    l_pNode->AttachGeometry(l_pCube.get());
    EXPECT_EQ(l_draws(), 1u);

    GeometryPtr l_pSecond = l_built("Second");
    l_pNode->AttachGeometry(l_pSecond.get());
    EXPECT_EQ(l_draws(), 2u);
    {
        // Locals die in reverse order, so at the end of this block the geometry leaves the child
        // node first and the child then leaves Holder.
        SceneNode l_child("Child");
        l_child.AttachTo(l_pNode.get());
        const GeometryPtr l_pThird = l_built("Third");
        l_child.AttachGeometry(l_pThird.get());
        EXPECT_EQ(l_draws(), 3u);
    }
    EXPECT_EQ(l_draws(), 2u) << "the child node and its geometry are gone";

    // The node was given a raw pointer and holds no share, so this reset destroys the geometry and
    // must also take it off the node's list.
    l_pSecond.reset();
    EXPECT_EQ(l_draws(), 1u) << "the second geometry is gone";

    // A geometry without a mesh takes the cube's name, and so its place.
    const GeometryPtr l_pNamesake = Geometry::Create(Geometry::MeshPtr(), NodePtr(), "Box");
    l_pNode->AttachGeometry(l_pNamesake.get());
    EXPECT_EQ(l_draws(), 0u);
    // Removing the namesake does not bring the cube back, because its entry was replaced; it has
    // to be attached again.
    l_pNode->DetachGeometry(l_pNamesake.get());
    l_pNode->AttachGeometry(l_pCube.get());
    EXPECT_EQ(l_draws(), 1u);
    // Holder keeps its cube but is no longer reachable from the root, where the walk starts.
    l_pNode->Detach();
    EXPECT_EQ(l_draws(), 0u);
}

TEST_F(SceneNodeTest, ADestroyedNodeLeavesItsParentAndLetsGoOfItsChildrenAndGeometries)
{
    SceneNode l_root("RootNode");
    SceneNode l_child("Child");
    const GeometryPtr l_pGeometry = Geometry::Create(Geometry::MeshPtr(), NodePtr(), "Hung");
    {
        // Sits in the middle of the tree, with a parent above and a child and a geometry below,
        // all of which outlive it. Its destruction has to clear the links on both sides, or the
        // survivors would point at a dead node.
        SceneNode l_doomed("Doomed");
        l_doomed.AttachTo(&l_root);
        l_child.AttachTo(&l_doomed);
        l_doomed.AttachGeometry(l_pGeometry.get());
        EXPECT_EQ(l_pGeometry->GetParent(), &l_doomed);
    }
    EXPECT_TRUE(l_root.GetChilds().empty());
    EXPECT_EQ(l_child.GetParent(), nullptr);
    EXPECT_FALSE(l_child.IsDisplayable());
    EXPECT_EQ(l_pGeometry->GetParent(), nullptr);
}

TEST_F(SceneNodeTest, ADestroyedGeometryLeavesItsNode)
{
    SceneNode l_node("Holder");
    {
        // Here the node is the survivor, so the geometry's destruction must remove its entry from
        // the node's map.
        const GeometryPtr l_pGeometry = Geometry::Create(Geometry::MeshPtr(), NodePtr(), "Doomed");
        l_node.AttachGeometry(l_pGeometry.get());
        EXPECT_EQ(l_node.GetAttachedGeometries().size(), 1u);
    }
    EXPECT_TRUE(l_node.GetAttachedGeometries().empty());
}

TEST_F(SceneNodeTest, AGeometryHangsOnOneNodeAndOnlyItselfIsDetached)
{
    SceneNode l_first("First");
    SceneNode l_second("Second");
    const GeometryPtr l_pGeometry = Geometry::Create(Geometry::MeshPtr(), NodePtr(), "Lamp");
    const GeometryPtr l_pNamesake = Geometry::Create(Geometry::MeshPtr(), NodePtr(), "Lamp");
    l_first.AttachGeometry(l_pGeometry.get());
    // A geometry has one parent, so attaching it here also removes it from the first node.
    l_second.AttachGeometry(l_pGeometry.get());
    EXPECT_TRUE(l_first.GetAttachedGeometries().empty());
    EXPECT_EQ(l_pGeometry->GetParent(), &l_second);

    // The names match but the objects do not, so nothing is removed: the entry is found by name
    // and then checked by identity.
    l_second.DetachGeometry(l_pNamesake.get());
    EXPECT_EQ(l_second.GetAttachedGeometries(), (SceneNode::MovableObjectMap{{"Lamp", l_pGeometry.get()}}));

    l_second.AttachGeometry(l_pNamesake.get());
    EXPECT_EQ(l_pGeometry->GetParent(), nullptr) << "replaced by the namesake";
    // The geometry has no parent any more. Detaching it must not remove the namesake now stored
    // under the same name.
    l_pGeometry->Detach();
    EXPECT_EQ(l_second.GetAttachedGeometries(), (SceneNode::MovableObjectMap{{"Lamp", l_pNamesake.get()}}));

    // SetParent takes the geometry off its old node but does not enter it in the new node's map.
    // Until AttachGeometry is called, the parent pointer and the map disagree.
    l_pNamesake->SetParent(&l_first);
    EXPECT_TRUE(l_second.GetAttachedGeometries().empty()) << "it no longer hangs there";
    EXPECT_TRUE(l_first.GetAttachedGeometries().empty()) << "not listed before its AttachGeometry";
}

TEST_F(SceneNodeTest, TheWriterGivesTheBlocksOfTheSubtreeEachNodeBeforeItsChildren)
{
    const NodePtr l_pArm = m_pScene->CreateSceneNode("Arm");
    const NodePtr l_pHand = m_pScene->CreateSceneNode("Hand", l_pArm);
    const NodePtr l_pBase = m_pScene->CreateSceneNode("Base");
    l_pArm->SetPosition(1.0f, 2.0f, 3.0f);
    l_pArm->SetScale(2.0f, 2.0f, 2.0f);
    // A quarter turn about y is written as 0 0.707107 0 0.707107, in the order x y z w, since the
    // sine and cosine of half the angle are equal.
    l_pHand->Yaw(PiDiv2);
    // The root gets no block, and its direct children carry no attach_to line. Hand names Arm,
    // whose block comes earlier, so someone reading from the top meets a parent before it is
    // referred to. The values are the local ones: Hand stays at 0 0 0 with scale 1 although Arm is
    // moved and scaled.
    EXPECT_EQ(TextWritten([this](File& p_file) { return m_pScene->GetRootNode()->Write(p_file); }),
              "scene_node Arm\n{\n"
              "\torientation 0.000000 0.000000 0.000000 1.000000\n"
              "\tposition 1.000000 2.000000 3.000000\n"
              "\tscale 2.000000 2.000000 2.000000\n"
              "}\n"
              "scene_node Hand\n{\n"
              "\tattach_to Arm\n"
              "\torientation 0.000000 0.707107 0.000000 0.707107\n"
              "\tposition 0.000000 0.000000 0.000000\n"
              "\tscale 1.000000 1.000000 1.000000\n"
              "}\n"
              "scene_node Base\n{\n"
              "\torientation 0.000000 0.000000 0.000000 1.000000\n"
              "\tposition 0.000000 0.000000 0.000000\n"
              "\tscale 1.000000 1.000000 1.000000\n"
              "}\n");
    // The log nests as the calls do, and a leaf such as Hand also reports its empty list of
    // children.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Writing Node RootNode", "Writing Childs", "Writing Node Arm", "Writing Childs",
                              "Writing Node Hand", "Writing Childs", "Childs Written", "Childs Written",
                              "Writing Node Base", "Writing Childs", "Childs Written", "Childs Written"}));
}

TEST_F(SceneNodeTest, TheWriterStopsAtTheFirstFailedLine)
{
    m_pScene->CreateSceneNode("Arm");
    ExpectFailureOnReadOnlyFile([this](File& p_file) { return m_pScene->GetRootNode()->Write(p_file); });
    // The root writes no line of its own, so the first failure falls in Arm's block. No closing
    // "Childs Written" follows, which shows that the failure is passed up at once.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Writing Node RootNode", "Writing Childs", "Writing Node Arm"}));
}

namespace
{
// Two cubes lie one behind the other on the ray's path: Near at the origin on the root, Far three
// units further along z on a child node.
class NearestGeometry : public SceneEngine
{
protected:
    void SetUp() override
    {
        // Comes first, because the cubes are hung on the scene the base sets up.
        SceneEngine::SetUp();
        m_pNear = BuiltCube("Near");
        m_pFar = BuiltCube("Far");
        m_pScene->GetRootNode()->AttachGeometry(m_pNear.get());
        const NodePtr l_pBehind = m_pScene->CreateSceneNode("Behind");
        l_pBehind->SetPosition(0.0f, 0.0f, 3.0f);
        l_pBehind->AttachGeometry(m_pFar.get());
    }

    void TearDown() override
    {
        // The cubes are let go before the base tears down, since members would otherwise hold them
        // until the fixture object itself is destroyed.
        m_pNear.reset();
        m_pFar.reset();
        SceneEngine::TearDown();
    }

    GeometryPtr m_pNear;
    GeometryPtr m_pFar;
    // The direction has length 1, so distances along the ray are in scene units.
    Ray m_ray{Point3(0.0f, 0.0f, -10.0f), Point3(0.0f, 0.0f, 1.0f)};
};
} // namespace

TEST_F(NearestGeometry, IsTheNearestOfTheTreeSharedWithTheSceneAndKeepsItsFaceAndSubmesh)
{
    // Serves as limit and as result: hits have to be nearer than this, and the nearest one
    // replaces it.
    float l_distance = 20000.0f;
    SharedPtr<Face> l_pFace;
    SharedPtr<Submesh> l_pSubmesh;
    // Taken before the search, so that the check can show the result adds exactly one owner to the
    // existing count instead of starting a separate one.
    const int l_owners = m_pNear.use_count();
    const GeometryPtr l_pFound =
        m_pScene->GetRootNode()->GetNearestGeometry(&m_ray, l_distance, &l_pFace, &l_pSubmesh);
    ASSERT_EQ(l_pFound, m_pNear);
    EXPECT_EQ(l_pFound.use_count(), l_owners + 1);
    // The near cube's front side lies at z = -0.5, and the ray starts at -10, which makes 9.5.
    EXPECT_FLOAT_EQ(l_distance, 9.5f);
    EXPECT_EQ(l_pSubmesh, m_pNear->GetMesh()->GetSubmesh(0));
    ASSERT_FALSE(l_pFace.null());
    for (const Face::Corner& l_corner : l_pFace->corners)
    {
        EXPECT_FLOAT_EQ((*l_corner.vertex)[2], -0.5f);
    }

    // The first search lowered the limit to 9.5, which would shut out the cube behind, so it is
    // raised again.
    l_distance = 20000.0f;
    // The search covers the subtree of the node it is called on, so the nearer cube on the root is
    // not considered. Face and submesh may be left out with null. Far's front is at 3 - 0.5 = 2.5,
    // which is 12.5 from the start.
    const GeometryPtr l_pBehind =
        m_pScene->GetNode("Behind")->GetNearestGeometry(&m_ray, l_distance, nullptr, nullptr);
    EXPECT_EQ(l_pBehind, m_pFar);
    EXPECT_FLOAT_EQ(l_distance, 12.5f);
}

TEST_F(NearestGeometry, NothingNearerThanTheDistanceGivenLeavesEverythingAsItWas)
{
    // Below the 9.5 of the nearest hit, so both cubes are too far away. The distance and the two
    // output pointers must then keep their values.
    float l_distance = 5.0f;
    SharedPtr<Face> l_pFace;
    SharedPtr<Submesh> l_pSubmesh;
    EXPECT_TRUE(
        m_pScene->GetRootNode()->GetNearestGeometry(&m_ray, l_distance, &l_pFace, &l_pSubmesh).null());
    EXPECT_FLOAT_EQ(l_distance, 5.0f);
    EXPECT_TRUE(l_pFace.null());
    EXPECT_TRUE(l_pSubmesh.null());

    // Runs parallel to the first ray but four units to the side, so it passes both cubes even with
    // a generous limit.
    Ray l_aside(Point3(4.0f, 0.0f, -10.0f), Point3(0.0f, 0.0f, 1.0f));
    l_distance = 20000.0f;
    EXPECT_TRUE(
        m_pScene->GetRootNode()->GetNearestGeometry(&l_aside, l_distance, &l_pFace, &l_pSubmesh).null());
    EXPECT_FLOAT_EQ(l_distance, 20000.0f);
}
