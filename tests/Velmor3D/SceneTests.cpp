/*
 * Exercises a scene's tables of nodes, geometries, lights and cameras, from creation and refused
 * names through list building, rendering, removal, clearing, merging, ray picking and writing, up
 * to the manager that holds scenes by name. Results are read through three channels: the scene's
 * getters, the exact log lines, and the calls a recorder notes while buffers are built or a frame
 * is drawn. The log and the recorder accumulate, so a test that needs only the later entries
 * resets them just before the step it examines. The merge tests add a second scene, TmpScene,
 * whose name becomes the prefix of keys that clash. Weak pointers and pointer comparisons tell
 * whether an object itself was kept, moved or released, as distinct from another object of the
 * same name.
 */
#include "MeshEngine.h"
#include "SceneEngine.h"

#include <Velmor3D/scene/Ray.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>

#include <set>

using namespace Velmor3D;
using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor::Utils::File;
using Point3 = Velmor::Math::Point<float, 3>;

namespace
{
using SceneTest = SceneEngine;

// Collects the table keys in iteration order, not the names the lights carry. The two can differ
// after a merge, when a light named Lamp may sit under the key TmpScene_Lamp.
std::vector<String> LightNames(const Scene& p_scene)
{
    std::vector<String> l_names;
    for (const auto& l_entry : p_scene.GetLights())
    {
        l_names.push_back(l_entry.first);
    }
    return l_names;
}
} // namespace

TEST_F(SceneTest, ANewSceneHasItsRootNodeAndRootCameraOutsideTheTables)
{
    EXPECT_EQ(m_pScene->GetName(), "MainScene");
    EXPECT_EQ(m_pScene->GetRootNode()->GetName(), "RootNode");
    EXPECT_TRUE(m_pScene->GetRootNode()->IsDisplayable());
    EXPECT_EQ(m_pScene->GetRootCamera()->GetName(), "RootCamera");
    EXPECT_TRUE(Near(m_pScene->GetRootCamera()->GetPosition(), Point3(0.0f, 0.0f, -5.0f)));
    EXPECT_EQ(m_pScene->GetRootCamera()->GetViewport()->GetType(), Viewport::e3DView);
    EXPECT_EQ(m_pScene->GetRootCamera()->GetViewport()->GetWindowWidth(), 800);
    EXPECT_EQ(m_pScene->GetRootCamera()->GetViewport()->GetWindowHeight(), 600);
    EXPECT_EQ(m_pScene->GetAmbientLight(), Velmor::Math::Colour(0.0f, 0.0f, 0.0f, 0.0f));
    // The change flag stands for geometries waiting for their buffers, so the roots alone do not
    // raise it.
    EXPECT_FALSE(m_pScene->HasChanged());
    // The root node is reached through its own getter; the node table starts empty, so its begin
    // and end coincide.
    EXPECT_EQ(m_pScene->GetNodesIterator(), m_pScene->GetNodesEnd());
}

TEST_F(SceneTest, TheRootNodeNameGivesTheRootNodeWhichNoCreationReplaces)
{
    // A taken node name hands back the existing node and logs a refusal, whereas lights, cameras
    // and primitives give null. A caller therefore cannot tell from the pointer alone that nothing
    // was created.
    EXPECT_EQ(m_pScene->CreateSceneNode("RootNode"), m_pScene->GetRootNode());
    // Lookup by name finds the root although it has no table entry, as the empty iteration on the
    // next line shows.
    EXPECT_EQ(m_pScene->GetNode("RootNode"), m_pScene->GetRootNode());
    EXPECT_EQ(m_pScene->GetNodesIterator(), m_pScene->GetNodesEnd());

    const NodePtr l_pArm = m_pScene->CreateSceneNode("Arm");
    const NodePtr l_pHand = m_pScene->CreateSceneNode("Hand", l_pArm);
    // The parent argument is ignored when the name exists. Honouring it would hang Arm below its
    // own child Hand and close a loop in the tree.
    EXPECT_EQ(m_pScene->CreateSceneNode("Arm", l_pHand), l_pArm);
    EXPECT_EQ(l_pArm->GetParent(), m_pScene->GetRootNode().get());
    EXPECT_EQ(l_pHand->GetParent(), l_pArm.get());
    // Looking up an unknown name gives null and creates nothing. It is silent too, since the log
    // below holds just the two refused creations.
    EXPECT_TRUE(m_pScene->GetNode("Leg").null());
    // Adjacent string literals are joined by the language, so these pieces make two log lines, one
    // for each refused creation.
    EXPECT_EQ(
        LogLines(),
        (std::vector<std::string>{
            "CreateSceneNode - Can't create scene node RootNode - Another scene node with the same name "
            "already "
            "exists",
            "CreateSceneNode - Can't create scene node Arm - Another scene node with the same name already "
            "exists"}));
}

TEST_F(SceneTest, CamerasGoToTheTableAndANameInUseIsRefused)
{
    Camera* l_pCamera = m_pScene->CreateCamera("Side", 320, 200, Viewport::e2DView);
    ASSERT_NE(l_pCamera, nullptr);
    EXPECT_EQ(l_pCamera->GetViewport()->GetType(), Viewport::e2DView);
    EXPECT_NE(l_pCamera, m_pScene->GetRootCamera().get());
    // A camera name in use yields null. Later tests rely on this to find out whether the camera
    // table holds a name.
    EXPECT_EQ(m_pScene->CreateCamera("Side", 1, 1, Viewport::e3DView), nullptr);
    // The creating line is written once, for the first call; the refused call stops before it and
    // logs its own reason.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "CreateCamera - Creating Camera Side",
                  "CreateCamera - Can't create camera Side - A camera with that name already exists"}));
}

TEST_F(SceneTest, ANinthLightIsRefusedByCreateLightButNotByAddLightOrMerge)
{
    // Lamp0 to Lamp7 fill the table up to the limit of eight that CreateLight enforces.
    for (int l_index = 0; l_index < 8; ++l_index)
    {
        ASSERT_FALSE(m_pScene->CreateLight(Light::ePoint, "Lamp" + std::to_string(l_index)).null());
    }
    // The table is full and the name is taken, yet the log gives the name as the reason, so the
    // name is checked before the limit.
    EXPECT_TRUE(m_pScene->CreateLight(Light::eSpot, "Lamp0").null());
    EXPECT_TRUE(m_pScene->CreateLight(Light::eSpot, "Extra").null());

    Scene l_other("Other");
    const Scene::LightPtr l_pAdded = l_other.CreateLight(Light::eDirectional, "Added");
    // AddLight does not apply the limit, so this becomes the ninth light. The second call with the
    // same light is refused for its name.
    m_pScene->AddLight(l_pAdded);
    m_pScene->AddLight(l_pAdded);
    const SharedPtr<Scene> l_pTmp(new Scene("TmpScene"));
    l_pTmp->CreateLight(Light::eSpot, "Merged");
    m_pScene->Merge(l_pTmp);
    // Eight lamps, Added and Merged make ten, two above the number CreateLight would allow.
    EXPECT_EQ(m_pScene->GetLights().size(), 10u);
    EXPECT_EQ(m_pScene->GetLights()["Merged"]->GetLightType(), Light::eSpot);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "CreateLight - Can't create light Lamp0 - A light with that name already exists",
                  "CreateLight - Can't create light Extra - max light number reached",
                  "AddLight - Can't add light Added - A light with that name already exists"}));
}

TEST_F(SceneTest, CreateLightBuildsTheKindOfItsTypeAndRefusesAnUnknownOne)
{
    EXPECT_EQ(m_pScene->CreateLight(Light::eDirectional, "Sun")->GetLightType(), Light::eDirectional);
    EXPECT_EQ(m_pScene->CreateLight(Light::ePoint, "Bulb")->GetLightType(), Light::ePoint);
    EXPECT_EQ(m_pScene->CreateLight(Light::eSpot, "Torch")->GetLightType(), Light::eSpot);
    // The cast value matches none of the three kinds created above. The call gives null and leaves
    // no entry, so the names checked next do not include Odd.
    EXPECT_TRUE(m_pScene->CreateLight(Light::eTYPE(3), "Odd").null());
    // The lights were created as Sun, Bulb, Torch, but the table iterates in name order.
    EXPECT_EQ(LightNames(*m_pScene), (std::vector<String>{"Bulb", "Sun", "Torch"}));
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"CreateLight - Can't create light Odd - unknown light type"}));
}

namespace
{
// One creation attempt: the mesh type and sizes passed in, and the log they must produce.
struct PrimitiveCase
{
    const char* m_name;
    Mesh::eTYPE m_eType;
    std::vector<float> m_sizes;
    // The complete expected log. Its last line also tells the test whether the creation should
    // have succeeded, so the order of the lines matters.
    std::vector<std::string> m_log;
};

// GoogleTest finds this overload through the namespace of the parameter type and prints the case
// name instead of the raw bytes of the struct.
void PrintTo(const PrimitiveCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// TEST_P needs a fixture that carries a parameter. SceneEngine is also used by plain tests, so the
// parameter interface is added here by a second base.
class ScenePrimitive : public SceneEngine, public ::testing::WithParamInterface<PrimitiveCase>
{
};
} // namespace

TEST_P(ScenePrimitive, NeedsAMeshAndAFreeName)
{
    const GeometryPtr l_pGeometry =
        m_pScene->CreatePrimitive("Box", GetParam().m_eType, "BoxMesh", {}, GetParam().m_sizes);
    const bool l_made = !l_pGeometry.null();
    // Success is read from the final expected log line, so a case states its outcome once and the
    // count, the change flag and the pointer are all checked against it.
    EXPECT_EQ(l_made, GetParam().m_log.back() == "CreatePrimitive - Geometry Box created");
    // A failed mesh must leave the scene as it was: no geometry in the table and nothing waiting
    // for buffers.
    EXPECT_EQ(m_pScene->GetNbGeometries(), l_made ? 1u : 0u);
    EXPECT_EQ(m_pScene->HasChanged(), l_made);
    EXPECT_EQ(LogLines(), GetParam().m_log);
}

// The lambda turns each case name into the test's suffix, so names must be unique and made of
// letters, digits or underscores. In TooFewSizes a cube wants 3 sizes and gets 1, hence the "0 and
// 1 given" in its log.
INSTANTIATE_TEST_SUITE_P(
    Scene, ScenePrimitive,
    ::testing::Values(PrimitiveCase{"Cube",
                                    Mesh::eCube,
                                    {1.0f, 2.0f, 3.0f},
                                    {"CubicMesh - BoxMesh - NbVertex : 8",
                                     "CreatePrimitive - Mesh BoxMesh created",
                                     "CreatePrimitive - Normals setting finished",
                                     "CreatePrimitive - Geometry Box created"}},
                      PrimitiveCase{"TooFewSizes",
                                    Mesh::eCube,
                                    {1.0f},
                                    {"Can't create mesh BoxMesh - 0 counts and 3 sizes needed, 0 and 1 given",
                                     "CreatePrimitive - Can't create primitive Box - Mesh creation failed"}},
                      PrimitiveCase{"UnknownType",
                                    Mesh::eTYPE(9),
                                    {},
                                    {"Can't create mesh BoxMesh - Undefined mesh type",
                                     "CreatePrimitive - Can't create primitive Box - Mesh creation failed"}}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& p_info) { return std::string(p_info.param.m_name); });

TEST_F(SceneTest, APrimitiveSharesAManagedMeshOfItsMeshNameAndRefusesATakenName)
{
    const GeometryPtr l_pFirst =
        m_pScene->CreatePrimitive("First", Mesh::eCube, "Shared", {}, {1.0f, 1.0f, 1.0f});
    // The mesh name Shared is already managed, so the existing cube mesh is taken and the cone
    // type and empty sizes have no effect.
    const GeometryPtr l_pSecond = m_pScene->CreatePrimitive("Second", Mesh::eCone, "Shared", {}, {});
    ASSERT_FALSE(l_pSecond.null());
    EXPECT_EQ(l_pSecond->GetMesh(), l_pFirst->GetMesh());
    // Setting the log file again here keeps the messages of the two creations above out of the
    // lines compared below.
    Velmor3D::Log::SetFileName(m_log);
    // The mesh name Other is free, so the geometry name alone causes the refusal. No mesh creation
    // line is logged, which shows that the name is checked before a mesh is built.
    EXPECT_TRUE(m_pScene->CreatePrimitive("First", Mesh::eCube, "Other", {}, {1.0f, 1.0f, 1.0f}).null());
    EXPECT_EQ(m_pScene->GetGeometry("First"), l_pFirst);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"CreatePrimitive - Can't create primitive First - Another "
                                        "primitive with the same name already exists"}));
}

TEST_F(SceneTest, AddingATakenNameChangesNothing)
{
    const GeometryPtr l_pHeld =
        m_pScene->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, {1.0f, 1.0f, 1.0f});
    const NodePtr l_pArm = m_pScene->CreateSceneNode("Arm");
    // Building the lists first empties the queue of waiting geometries. The change flag is then
    // down, and the check below can show that a refused add queues nothing.
    m_pScene->CreateList(eFlat, false);
    Velmor3D::Log::SetFileName(m_log);
    // This is a different geometry that happens to carry the name Box, so the checks below can
    // tell by pointer whether the held one was replaced.
    m_pScene->AddGeometry(Geometry::Create(l_pHeld->GetMesh(), NodePtr(), "Box"));
    m_pScene->AddNode(NodePtr(new SceneNode("Arm")));
    EXPECT_FALSE(m_pScene->HasChanged());
    EXPECT_EQ(m_pScene->GetGeometry("Box"), l_pHeld);
    EXPECT_EQ(m_pScene->GetNode("Arm"), l_pArm);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "AddGeometry - Can't add geometry Box - A geometry with that name already exists",
                  "AddNode - Can't add node Arm - A node with that name already exists"}));
}

// With the second argument true, CreateList builds just the geometries still waiting for buffers.
// With false it goes through the whole node tree again, including geometries already built.
TEST_F(SceneTest, CreateListBuildsOnlyTheNewGeometriesOrElseTheWholeTree)
{
    const GeometryPtr l_pCube = BuiltCube();
    m_pScene->GetRootNode()->AttachGeometry(l_pCube.get());
    EXPECT_FALSE(m_pScene->HasChanged());
    // Loose is attached to no node, so the tree cannot lead to it; the first pass finds it because
    // it is waiting for its buffers.
    const GeometryPtr l_pLoose =
        m_pScene->CreatePrimitive("Loose", Mesh::eCube, "LooseMesh", {}, {1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(m_pScene->HasChanged());
    Velmor3D::Log::SetFileName(m_log);
    // The recorder still holds the calls made while the cubes were set up, so it is emptied before
    // each pass whose calls are compared.
    CallRecorder::Instance().Clear();

    m_pScene->CreateList(eSmooth, true);
    EXPECT_EQ(CallsAndTargets({"SubmeshRenderer::Initialise"}),
              (std::vector<std::string>{"SubmeshRenderer::Initialise@" +
                                        Address(l_pLoose->GetMesh()->GetSubmesh(0).get())}));
    CallRecorder::Instance().Clear();
    // Loose was built by the previous pass and no longer waits, so this pass over the tree reaches
    // the attached cube and not Loose.
    m_pScene->CreateList(eFlat, false);
    EXPECT_EQ(CallsAndTargets({"SubmeshRenderer::Initialise"}),
              (std::vector<std::string>{"SubmeshRenderer::Initialise@" +
                                        Address(l_pCube->GetMesh()->GetSubmesh(0).get())}))
        << "the tree holds the cube only";
    // Each pass handles a single cube, so the scene totals equal that geometry's own: 8 corners,
    // and 6 sides of 2 triangles make 12 faces.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Geometry :: CreateBuffers - 1",
                                                    "Geometry :: CreateBuffers - NbVertex : 8, NbFaces : 12",
                                                    "CreateList - MainScene - NbVertex : 8 - NbFaces : 12",
                                                    "Geometry :: CreateBuffers - 0",
                                                    "Geometry :: CreateBuffers - NbVertex : 8, NbFaces : 12",
                                                    "CreateList - MainScene - NbVertex : 8 - NbFaces : 12"}));
    EXPECT_FALSE(m_pScene->HasChanged());
}

TEST_F(SceneTest, ClearingKeepsTheGeometriesWhoseBuffersAreStillToBeBuilt)
{
    const GeometryPtr l_pCube =
        m_pScene->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, {1.0f, 1.0f, 1.0f});
    // Clearing empties the geometry table but not the queue of geometries waiting for buffers.
    m_pScene->ClearScene();
    EXPECT_EQ(m_pScene->GetNbGeometries(), 0u);
    // The cube is now in no table and on no node, so the queue is what leads this pass to it. A
    // full pass therefore serves the queue as well as the tree.
    m_pScene->CreateList(eFlat, false);
    EXPECT_TRUE(l_pCube->HasListsCreated());
}

TEST_F(SceneTest, RendersTheAmbientColourTheLightsInNameOrderTheTreeThenDisablesTheLights)
{
    const GeometryPtr l_pCube = BuiltCube();
    const NodePtr l_pHolder = m_pScene->CreateSceneNode("Holder");
    l_pHolder->AttachGeometry(l_pCube.get());
    // Lamp is created before Beam, so finding Beam enabled first below proves name order and not
    // creation order.
    const Scene::LightPtr l_pLamp = m_pScene->CreateLight(Light::ePoint, "Lamp");
    const Scene::LightPtr l_pBeam = m_pScene->CreateLight(Light::eDirectional, "Beam");
    m_pScene->SetAmbientLight(Velmor::Math::Colour(0.25f, 0.5f, 0.75f, 1.0f));
    CallRecorder::Instance().Clear();

    m_pScene->Render(eLines, 0.04f);
    const std::string l_root = Address(m_pScene->GetRootNode().get());
    const std::string l_holder = Address(l_pHolder.get());
    // The cube was given no material of its own, so drawing falls back on the first pass of the
    // default material.
    const std::string l_pass = Address(MaterialManager::GetDefaultMaterial()->GetPass(0).get());
    // The calls must nest: root and holder transformations go on before the draw and come off in
    // reverse order after it, and the lights stay enabled until the tree is done. The text after
    // each @ is the call's first argument, such as 0.25, the first component of the ambient
    // colour. Calls to functions not named in the list are left out of the comparison.
    EXPECT_EQ(
        CallsAndTargets({"RenderSystem::ApplyAmbientLight", "LightRenderer::Enable", "LightRenderer::Disable",
                         "SceneNodeRenderer::ApplyTransformations", "RenderSystem::ApplyTransformations",
                         "PassRenderer::Apply", "SubmeshRenderer::Draw", "PassRenderer::Remove",
                         "RenderSystem::RemoveTransformations", "SceneNodeRenderer::RemoveTransformations"}),
        (std::vector<std::string>{"RenderSystem::ApplyAmbientLight@0.25",
                                  "LightRenderer::Enable@" + Address(l_pBeam.get()),
                                  "LightRenderer::Enable@" + Address(l_pLamp.get()),
                                  "SceneNodeRenderer::ApplyTransformations@" + l_root,
                                  "SceneNodeRenderer::ApplyTransformations@" + l_holder,
                                  "RenderSystem::ApplyTransformations@0", "PassRenderer::Apply@" + l_pass,
                                  "SubmeshRenderer::Draw@" + Address(l_pCube->GetMesh()->GetSubmesh(0).get()),
                                  "PassRenderer::Remove@" + l_pass, "RenderSystem::RemoveTransformations@",
                                  "SceneNodeRenderer::RemoveTransformations@" + l_holder,
                                  "SceneNodeRenderer::RemoveTransformations@" + l_root,
                                  "LightRenderer::Disable@" + Address(l_pBeam.get()),
                                  "LightRenderer::Disable@" + Address(l_pLamp.get())}));
    // The loop would pass unnoticed without any recorded draw, but the sequence checked above
    // already proves that there is one.
    for (const RecordedCall& l_call : CallRecorder::Instance().CallsTo("SubmeshRenderer::Draw"))
    {
        // The arguments are recorded as text split by spaces, with the submesh address first, so
        // the two characters after the first space are the draw type. Taking the space along keeps
        // a value such as 10 from matching.
        EXPECT_EQ(l_call.m_arguments.substr(l_call.m_arguments.find(' ') + 1, 2), "1 ")
            << "the draw type passed down";
    }
}

TEST_F(SceneTest, RemovedObjectsLiveUntilTheNextRender)
{
    const GeometryPtr l_pCube = BuiltCube();
    m_pScene->GetRootNode()->AttachGeometry(l_pCube.get());
    // A weak pointer does not own its light, and the returned handle dies with the statement, so
    // from here on this pointer reports whether the scene still holds the object.
    WeakPtr<Light> l_light(m_pScene->CreateLight(Light::ePoint, "Lamp"));
    WeakPtr<SceneNode> l_node(m_pScene->CreateSceneNode("Arm"));
    m_pScene->RemoveGeometry(m_pScene->GetGeometry("Box"));
    m_pScene->RemoveLight(m_pScene->GetLights()["Lamp"]);
    m_pScene->RemoveNode(m_pScene->GetNode("Arm"));
    // Removing a null node is accepted and does nothing.
    m_pScene->RemoveNode(NodePtr());
    EXPECT_EQ(m_pScene->GetNbGeometries(), 0u);
    EXPECT_TRUE(m_pScene->GetLights().empty());
    EXPECT_TRUE(m_pScene->GetNode("Arm").null());
    EXPECT_FALSE(l_node.null());
    EXPECT_FALSE(l_light.null());
    // Leaving the table is immediate but detaching is not: the geometry still hangs on the root
    // until the next frame. Its parent is checked because l_pCube keeps the object itself alive.
    EXPECT_EQ(l_pCube->GetParent(), m_pScene->GetRootNode().get());

    CallRecorder::Instance().Clear();
    // Rendering empties the removal queue, which detaches and releases what was removed. The
    // removed light is not enabled in this frame, since it left the table earlier.
    m_pScene->Render(eTriangles, 0.0f);
    EXPECT_TRUE(CallRecorder::Instance().CallsTo("LightRenderer::Enable").empty());
    EXPECT_TRUE(l_node.null());
    EXPECT_TRUE(l_light.null());
    EXPECT_EQ(l_pCube->GetParent(), nullptr);
    EXPECT_TRUE(m_pScene->GetRootNode()->GetChilds().empty());
    EXPECT_TRUE(m_pScene->GetRootNode()->GetAttachedGeometries().empty());
}

TEST_F(SceneTest, AStrayGeometryIsStillQueuedDetachedAndReleased)
{
    const GeometryPtr l_pHeld = BuiltCube();
    // Made directly and not through the scene, so the geometry hangs on the root without an entry
    // in the geometry table.
    GeometryPtr l_pStray = Geometry::Create(l_pHeld->GetMesh(), m_pScene->GetRootNode(), "Stray");
    const WeakPtr<Geometry> l_stray(l_pStray);
    m_pScene->RemoveGeometry(l_pStray);
    // Once the test lets go of its handle, the removal queue is what keeps the geometry alive,
    // which the weak pointer confirms.
    l_pStray.reset();
    EXPECT_FALSE(l_stray.null());
    m_pScene->Render(eTriangles, 0.0f);
    // The frame detached the geometry before letting it go; otherwise the root would keep a
    // pointer to a destroyed object.
    EXPECT_TRUE(l_stray.null());
    EXPECT_TRUE(m_pScene->GetRootNode()->GetAttachedGeometries().empty());
    EXPECT_EQ(m_pScene->GetGeometry("Box"), l_pHeld);
}

TEST_F(SceneTest, ARemovalNeverTakesTheEntryOfAnotherObjectCarryingTheSameName)
{
    const GeometryPtr l_pGeometry = BuiltCube();
    const NodePtr l_pNode = m_pScene->CreateSceneNode("Arm");
    const Scene::LightPtr l_pLight = m_pScene->CreateLight(Light::ePoint, "Lamp");
    Scene l_other("Other");
    const NodePtr l_pOtherNode = l_other.CreateSceneNode("Arm");
    // A second geometry named Box that the table does not hold. Removal compares the object and
    // not just its name, so the entry for the first Box must stay.
    m_pScene->RemoveGeometry(Geometry::Create(l_pGeometry->GetMesh(), NodePtr(), "Box"));
    m_pScene->RemoveNode(l_pOtherNode);
    m_pScene->RemoveLight(l_other.CreateLight(Light::ePoint, "Lamp"));
    // Removal takes full effect at the next frame, so the tables are checked after one has been
    // drawn.
    m_pScene->Render(eTriangles, 0.0f);
    EXPECT_EQ(m_pScene->GetGeometry("Box"), l_pGeometry);
    EXPECT_EQ(m_pScene->GetNode("Arm"), l_pNode);
    EXPECT_EQ(m_pScene->GetLights()["Lamp"], l_pLight);
    // The other scene's node was handed to the wrong scene for removal, and its own table still
    // lists it.
    EXPECT_EQ(l_other.GetNode("Arm"), l_pOtherNode);
}

TEST_F(SceneTest, ClearingDetachesAndQueuesEverythingButTheRoots)
{
    const GeometryPtr l_pCube = BuiltCube();
    const NodePtr l_pArm = m_pScene->CreateSceneNode("Arm");
    l_pArm->AttachGeometry(l_pCube.get());
    m_pScene->CreateLight(Light::eSpot, "Torch");
    m_pScene->CreateCamera("Side", 10, 10, Viewport::e3DView);
    // A colour unlike the default of four zeros, so that a reset by ClearScene would show.
    m_pScene->SetAmbientLight(Velmor::Math::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    m_pScene->ClearScene();
    // Clearing detaches at once, whereas removing a single geometry leaves its parent in place
    // until the next frame.
    EXPECT_EQ(l_pArm->GetParent(), nullptr);
    EXPECT_EQ(l_pCube->GetParent(), nullptr);
    EXPECT_EQ(m_pScene->GetNbGeometries(), 0u);
    EXPECT_TRUE(m_pScene->GetLights().empty());
    EXPECT_EQ(m_pScene->GetNodesIterator(), m_pScene->GetNodesEnd());
    EXPECT_NE(m_pScene->CreateCamera("Side", 10, 10, Viewport::e3DView), nullptr)
        << "the camera table is empty";
    EXPECT_EQ(m_pScene->GetAmbientLight(), Velmor::Math::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(m_pScene->GetRootCamera().null());
}

TEST_F(SceneTest, VisibilityIsThatOfTheGeometrysNode)
{
    const GeometryPtr l_pShown = BuiltCube("Shown");
    const GeometryPtr l_pHidden = BuiltCube("Hidden");
    // This cube is attached to no node and therefore counts as not visible.
    BuiltCube("Loose");
    m_pScene->GetRootNode()->AttachGeometry(l_pShown.get());
    const NodePtr l_pNode = m_pScene->CreateSceneNode("Dark");
    l_pNode->SetVisible(false);
    l_pNode->AttachGeometry(l_pHidden.get());
    EXPECT_EQ(m_pScene->GetGeometriesVisibility(),
              (std::map<String, bool>{{"Hidden", false}, {"Loose", false}, {"Shown", true}}));
}

namespace
{
// Adds a second scene named TmpScene to the base fixture, to serve as the source of merges.
class SceneMerge : public SceneEngine
{
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        m_pTmp.reset(new Scene("TmpScene"));
    }

    void TearDown() override
    {
        // Released before the base teardown, in the reverse of SetUp, so that the fixture's second
        // scene goes while what the base set up still stands.
        m_pTmp.reset();
        SceneEngine::TearDown();
    }

    SharedPtr<Scene> m_pTmp;
};
} // namespace

TEST_F(SceneMerge, AClashingNameTakesTheOtherScenesPrefixAsManyTimesAsItTakes)
{
    const Scene::LightPtr l_pOwnLamp = m_pScene->CreateLight(Light::ePoint, "Lamp");
    m_pScene->CreateLight(Light::ePoint, "Torch");
    // Torch and TmpScene_Torch are both taken now, so the incoming Torch needs the prefix twice
    // and ends up under TmpScene_TmpScene_Torch.
    m_pScene->CreateLight(Light::ePoint, "TmpScene_Torch");
    const Scene::LightPtr l_pLamp = m_pTmp->CreateLight(Light::eSpot, "Lamp");
    const Scene::LightPtr l_pTorch = m_pTmp->CreateLight(Light::eSpot, "Torch");
    const Scene::LightPtr l_pFresh = m_pTmp->CreateLight(Light::eSpot, "Fresh");
    m_pScene->Merge(m_pTmp);

    EXPECT_EQ(LightNames(*m_pScene),
              (std::vector<String>{"Fresh", "Lamp", "TmpScene_Lamp", "TmpScene_TmpScene_Torch",
                                   "TmpScene_Torch", "Torch"}));
    EXPECT_EQ(m_pScene->GetLights()["Lamp"], l_pOwnLamp);
    EXPECT_EQ(m_pScene->GetLights()["TmpScene_Lamp"], l_pLamp);
    // A merged light changes its key but keeps its own name, unlike nodes and geometries, which
    // are renamed to match their keys.
    EXPECT_EQ(l_pLamp->GetName(), "Lamp");
    EXPECT_EQ(m_pScene->GetLights()["Fresh"], l_pFresh);
    EXPECT_EQ(m_pScene->GetLights()["TmpScene_TmpScene_Torch"], l_pTorch);
    EXPECT_TRUE(m_pTmp->GetLights().empty());

    // A light kept under another key than its name still leaves the table when it is removed.
    m_pScene->RemoveLight(l_pLamp);
    // Absence is asked with count because subscripting a map with a missing key adds an entry for
    // it.
    EXPECT_EQ(m_pScene->GetLights().count("TmpScene_Lamp"), 0u);
    EXPECT_EQ(m_pScene->GetLights()["Lamp"], l_pOwnLamp);
}

TEST_F(SceneMerge, WhatHungOnTheOtherRootHangsOnThisOneAndTheRestKeepsItsParents)
{
    const NodePtr l_pBase = m_pTmp->CreateSceneNode("Base");
    const NodePtr l_pHand = m_pTmp->CreateSceneNode("Hand", l_pBase);
    const GeometryPtr l_pBox = m_pTmp->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, {1.0f, 1.0f, 1.0f});
    // BoxMesh already exists from the line above, so no sizes are needed and both geometries share
    // one mesh.
    const GeometryPtr l_pHeld = m_pTmp->CreatePrimitive("Held", Mesh::eCube, "BoxMesh", {}, {});
    m_pTmp->GetRootNode()->AttachGeometry(l_pBox.get());
    l_pHand->AttachGeometry(l_pHeld.get());
    m_pTmp->CreateCamera("Side", 10, 10, Viewport::e3DView);
    m_pScene->Merge(m_pTmp);

    const NodePtr l_pRoot = m_pScene->GetRootNode();
    EXPECT_EQ(m_pScene->GetNode("Base"), l_pBase);
    // Base hung on the other scene's root and is moved to this one. Hand hung on Base and keeps it
    // as parent, so the subtree travels whole.
    EXPECT_EQ(l_pBase->GetParent(), l_pRoot.get());
    EXPECT_TRUE(l_pBase->IsDisplayable());
    EXPECT_EQ(l_pHand->GetParent(), l_pBase.get());
    EXPECT_EQ(l_pBox->GetParent(), l_pRoot.get());
    EXPECT_EQ(l_pHeld->GetParent(), l_pHand.get());
    EXPECT_TRUE(m_pTmp->GetRootNode()->GetChilds().empty());
    EXPECT_TRUE(m_pTmp->GetRootNode()->GetAttachedGeometries().empty());
    EXPECT_EQ(m_pTmp->GetNbGeometries(), 0u);
    EXPECT_EQ(m_pTmp->GetNodesIterator(), m_pTmp->GetNodesEnd());
    EXPECT_EQ(m_pScene->CreateCamera("Side", 1, 1, Viewport::e3DView), nullptr) << "the camera came along";

    // Neither geometry had buffers before the merge, so their places in the waiting queue must
    // come along; otherwise this scene would report nothing to build.
    EXPECT_TRUE(m_pScene->HasChanged());
    CallRecorder::Instance().Clear();
    m_pScene->CreateList(eFlat, false);
    // The two geometries share one submesh, yet it is initialised once for each of them, which
    // makes two calls.
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Initialise").size(), 2u);
    EXPECT_TRUE(l_pBox->HasListsCreated());
    EXPECT_TRUE(l_pHeld->HasListsCreated());
}

namespace
{
// Builds the same names in whichever scene it is given; p_tag, the scene's name, tells apart what must
// not clash (the meshes, so that each geometry draws submeshes of its own).
using SceneBuilder = void (*)(Scene& p_scene, const std::string& p_tag);

// Creates a cube and hangs it on the given node. The mesh name joins tag and name: TmpScene and
// Box give TmpSceneBoxMesh, so the cubes of two scenes have separate submeshes and separate
// addresses in the recorder.
void CubeOn(Scene& p_scene, const std::string& p_tag, const std::string& p_name, SceneNode* p_pNode)
{
    const Scene::GeometryPtr l_pCube =
        p_scene.CreatePrimitive(p_name, Mesh::eCube, p_tag + p_name + "Mesh", {}, {1.0f, 1.0f, 1.0f});
    p_pNode->AttachGeometry(l_pCube.get());
}

// One way in which two scenes can clash: a builder that is run on both, and the keys the main
// scene must hold afterwards, in name order.
struct MergeClash
{
    const char* m_name;
    SceneBuilder m_build;
    // The keys of the main scene after the merge.
    std::vector<String> m_nodes;
    std::vector<String> m_geometries;
    std::vector<String> m_lights;
    // Cameras are not compared as a list; each key is tested by trying to create a camera under
    // it.
    std::vector<String> m_cameras;
};

void PrintTo(const MergeClash& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// Names built without the tag clash, while names that include it do not. In the Node case both
// scenes own a Base holding a box of a distinct name, so the incoming node becomes TmpScene_Base
// and both boxes must still be drawn.
const MergeClash g_mergeClashes[] = {
    {"Node",
     [](Scene& p_scene, const std::string& p_tag)
     { CubeOn(p_scene, p_tag, p_tag + "Box", p_scene.CreateSceneNode("Base").get()); },
     {"Base", "TmpScene_Base"},
     {"MainSceneBox", "TmpSceneBox"},
     {},
     {}},
    {"NestedNode",
     [](Scene& p_scene, const std::string& p_tag)
     {
         // The arms differ by tag, while Hand and Finger below them clash. Both incoming nodes
         // must be renamed, and the glove on Finger must still be reached through TmpSceneArm.
         const Scene::NodePtr l_pHand =
             p_scene.CreateSceneNode("Hand", p_scene.CreateSceneNode(p_tag + "Arm"));
         CubeOn(p_scene, p_tag, p_tag + "Glove", p_scene.CreateSceneNode("Finger", l_pHand).get());
     },
     {"Finger", "Hand", "MainSceneArm", "TmpSceneArm", "TmpScene_Finger", "TmpScene_Hand"},
     {"MainSceneGlove", "TmpSceneGlove"},
     {},
     {}},
    {"GeometryOnTheRoot",
     [](Scene& p_scene, const std::string& p_tag)
     { CubeOn(p_scene, p_tag, "Box", p_scene.GetRootNode().get()); },
     {},
     {"Box", "TmpScene_Box"},
     {},
     {}},
    {"GeometryOnANode",
     [](Scene& p_scene, const std::string& p_tag)
     { CubeOn(p_scene, p_tag, "Box", p_scene.CreateSceneNode(p_tag + "Shelf").get()); },
     {"MainSceneShelf", "TmpSceneShelf"},
     {"Box", "TmpScene_Box"},
     {},
     {}},
    {"Light",
     [](Scene& p_scene, const std::string&) { p_scene.CreateLight(Light::ePoint, "Lamp"); },
     {},
     {},
     {"Lamp", "TmpScene_Lamp"},
     {}},
    {"Camera",
     [](Scene& p_scene, const std::string&) { p_scene.CreateCamera("Side", 10, 10, Viewport::e3DView); },
     {},
     {},
     {},
     {"Side", "TmpScene_Side"}},
    {"EveryKeyTaken",
     [](Scene& p_scene, const std::string& p_tag)
     {
         CubeOn(p_scene, p_tag, p_tag + "Box", p_scene.CreateSceneNode("Base").get());
         // Only the main scene gets a TmpScene_Base, so the first prefixed key is taken as well
         // and the incoming Base moves on to TmpScene_TmpScene_Base. The chest makes that extra
         // node draw something, so losing it would show.
         if (p_tag == "MainScene")
         {
             CubeOn(p_scene, p_tag, "Chest", p_scene.CreateSceneNode("TmpScene_Base").get());
         }
     },
     {"Base", "TmpScene_Base", "TmpScene_TmpScene_Base"},
     {"Chest", "MainSceneBox", "TmpSceneBox"},
     {},
     {}},
};

// Runs each clash by comparing what the scenes draw before and after the merge, along with the
// resulting table keys.
class SceneMergeClash : public SceneMerge, public ::testing::WithParamInterface<MergeClash>
{
protected:
    // The submeshes and lights that a frame of the scene draws, by the address the recorder prints, each
    // as often as it is drawn.
    static std::multiset<std::string> Drawn(Scene& p_scene)
    {
        // Buffers are built before the frame, because after a merge or a fresh build there may be
        // geometries still waiting for them.
        p_scene.CreateList(eFlat, false);
        CallRecorder::Instance().Clear();
        p_scene.Render(eTriangles, 0.0f);
        std::multiset<std::string> l_drawn;
        for (const RecordedCall& l_call : CallRecorder::Instance().Calls())
        {
            if (l_call.m_function == "SubmeshRenderer::Draw" || l_call.m_function == "LightRenderer::Enable")
            {
                // The address is the text before the first space. When a call has a single
                // argument there is no space, find gives npos, and substr then takes the whole
                // text.
                l_drawn.insert(l_call.m_arguments.substr(0, l_call.m_arguments.find(' ')));
            }
        }
        return l_drawn;
    }

    // The keys of a table, each checked to be the name its object carries when p_renamed.
    template <class Iterator>
    static std::vector<String> Keys(Iterator p_begin, Iterator p_end, bool p_renamed)
    {
        std::vector<String> l_keys;
        for (Iterator l_it = p_begin; l_it != p_end; ++l_it)
        {
            l_keys.push_back(l_it->first);
            if (p_renamed)
            {
                // A mismatch is recorded without stopping, so the full list of keys is still
                // returned and compared.
                EXPECT_EQ(l_it->second->GetName(), l_it->first);
            }
        }
        return l_keys;
    }
};
} // namespace

// Whatever either scene drew before the merge, the main scene draws after it, once each: a node under its
// own name or the renamed one, with its subtree, a geometry in its place, a light beside the other.
TEST_P(SceneMergeClash, KeepsDrawingEveryObjectOfBothScenes)
{
    GetParam().m_build(*m_pScene, "MainScene");
    GetParam().m_build(*m_pTmp, "TmpScene");
    std::multiset<std::string> l_before = Drawn(*m_pScene);
    // The second scene must be drawn before the merge, since merging empties its tables.
    const std::multiset<std::string> l_other = Drawn(*m_pTmp);
    // The expected result is the sum of both frames. In the Light case each scene enables one
    // lamp, so two different addresses are expected afterwards.
    l_before.insert(l_other.begin(), l_other.end());
    m_pScene->Merge(m_pTmp);

    // Drawn objects are matched by address, so a light that was copied instead of moved would fail
    // here, as would an object drawn twice or not at all.
    EXPECT_EQ(Drawn(*m_pScene), l_before);
    EXPECT_EQ(Keys(m_pScene->GetNodesIterator(), m_pScene->GetNodesEnd(), true), GetParam().m_nodes);
    EXPECT_EQ(Keys(m_pScene->GetGeometriesIterator(), m_pScene->GetGeometriesEnd(), true),
              GetParam().m_geometries);
    // The name check is switched off for lights, which keep their own name under a prefixed key.
    EXPECT_EQ(Keys(m_pScene->GetLightsIterator(), m_pScene->GetLightsEnd(), false), GetParam().m_lights);
    for (const String& l_camera : GetParam().m_cameras)
    {
        EXPECT_EQ(m_pScene->CreateCamera(l_camera, 1, 1, Viewport::e3DView), nullptr)
            << l_camera << " is held";
    }
    EXPECT_EQ(m_pTmp->GetNodesIterator(), m_pTmp->GetNodesEnd());
    EXPECT_EQ(m_pTmp->GetNbGeometries(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Clashes, SceneMergeClash, ::testing::ValuesIn(g_mergeClashes),
                         [](const ::testing::TestParamInfo<MergeClash>& p_info)
                         { return p_info.param.m_name; });

TEST_F(SceneMerge, MovesObjectsByIdentity)
{
    const GeometryPtr l_pShared = BuiltCube("Shared");
    // The same geometry now sits in both scenes. The merge must recognise the object and not treat
    // it as a clash, so the count stays at one and no prefixed entry appears.
    m_pTmp->AddGeometry(l_pShared);
    const Scene::LightPtr l_pLamp = m_pScene->CreateLight(Light::ePoint, "Lamp");
    m_pTmp->AddLight(l_pLamp);
    const NodePtr l_pNode = m_pScene->CreateSceneNode("Arm");
    m_pTmp->AddNode(l_pNode);
    m_pScene->Merge(m_pTmp);
    EXPECT_EQ(m_pScene->GetNbGeometries(), 1u);
    EXPECT_EQ(LightNames(*m_pScene), (std::vector<String>{"Lamp"}));
    EXPECT_EQ(m_pScene->GetNode("Arm"), l_pNode);
    EXPECT_TRUE(m_pScene->GetNode("TmpScene_Arm").null());
    EXPECT_EQ(l_pNode->GetParent(), m_pScene->GetRootNode().get());

    // This node shares the root's name but is not the root. If the merge recognised the root by
    // name, Child would be moved to the main root and lose its real parent.
    const NodePtr l_pImpostor(new SceneNode("RootNode"));
    const NodePtr l_pChild = m_pTmp->CreateSceneNode("Child", l_pImpostor);
    m_pScene->Merge(m_pTmp);
    EXPECT_EQ(l_pChild->GetParent(), l_pImpostor.get()) << "a parent named like a root node is not the root";
    // Without a guard, moving a scene's contents into itself and then emptying the source would
    // leave nothing.
    m_pScene->Merge(m_pScene);
    EXPECT_EQ(m_pScene->GetNode("Child"), l_pChild) << "merging a scene into itself clears nothing";
}

TEST_F(SceneTest, SelectFindsTheFaceAndVertexThatARayThroughTheCubeMeets)
{
    const GeometryPtr l_pCube = BuiltCube();
    // An invisible geometry must not be picked, so the answer has to be the other cube.
    BuiltCube("Attic")->SetVisible(false);
    // The ray starts at z = 5 and runs along -z, so with x and y at 0.5 it meets the cube's corner
    // (0.5, 0.5, 0.5) after 4.5 units.
    Ray l_ray(Point3(0.5f, 0.5f, 5.0f), Point3(0.0f, 0.0f, -1.0f));
    GeometryPtr l_pGeometry;
    SharedPtr<Submesh> l_pSubmesh;
    SharedPtr<Face> l_pFace;
    SharedPtr<Point3> l_pVertex;
    m_pScene->Select(&l_ray, &l_pGeometry, &l_pSubmesh, &l_pFace, &l_pVertex);
    EXPECT_EQ(l_pGeometry, l_pCube);
    ASSERT_EQ(l_pSubmesh, l_pCube->GetMesh()->GetSubmesh(0));
    ASSERT_FALSE(l_pFace.null());
    ASSERT_FALSE(l_pVertex.null());
    EXPECT_TRUE(Near(*l_pVertex, Point3(0.5f, 0.5f, 0.5f)));
    bool l_cornerOfTheFace = false;
    for (const Face::Corner& l_corner : l_pFace->corners)
    {
        EXPECT_FLOAT_EQ((*l_corner.vertex)[2], 0.5f) << "the near side";
        // The vertex is compared by pointer, so the point returned must be the face's own shared
        // corner and not an equal copy.
        l_cornerOfTheFace = l_cornerOfTheFace || l_corner.vertex == l_pVertex;
    }
    EXPECT_TRUE(l_cornerOfTheFace);

    // This ray crosses the near side at (0.2, 0.3) but touches no corner, and without a vertex on
    // the ray nothing is selected.
    Ray l_aside(Point3(0.2f, 0.3f, 5.0f), Point3(0.0f, 0.0f, -1.0f));
    // The three results still point at the first selection, so Select has to reset them to null. A
    // null pointer for the vertex result is accepted.
    m_pScene->Select(&l_aside, &l_pGeometry, &l_pSubmesh, &l_pFace, nullptr);
    EXPECT_TRUE(l_pGeometry.null()) << "no vertex on the ray";
    EXPECT_TRUE(l_pSubmesh.null());
    EXPECT_TRUE(l_pFace.null());
}

TEST_F(SceneTest, TheWriterGivesTheNodesTheLightsAndTheGeometriesInNameOrder)
{
    const GeometryPtr l_pCube = BuiltCube();
    const NodePtr l_pArm = m_pScene->CreateSceneNode("Arm");
    const NodePtr l_pHand = m_pScene->CreateSceneNode("Hand", l_pArm);
    l_pHand->AttachGeometry(l_pCube.get());
    m_pScene->CreateLight(Light::eDirectional, "Sun");
    m_pScene->CreateCamera("Side", 10, 10, Viewport::e3DView);
    Velmor3D::Log::SetFileName(m_log);
    // Arm has no attach_to line because its parent is the root, while Hand names Arm. The camera
    // Side and the two roots produce no text. Floats are written with six decimals, so the
    // comparison depends on exact formatting.
    EXPECT_EQ(TextWritten([this](File& p_file) { return m_pScene->Write(p_file); }),
              "scene_node Arm\n{\n"
              "\torientation 0.000000 0.000000 0.000000 1.000000\n"
              "\tposition 0.000000 0.000000 0.000000\n"
              "\tscale 1.000000 1.000000 1.000000\n"
              "}\n"
              "scene_node Hand\n{\n"
              "\tattach_to Arm\n"
              "\torientation 0.000000 0.000000 0.000000 1.000000\n"
              "\tposition 0.000000 0.000000 0.000000\n"
              "\tscale 1.000000 1.000000 1.000000\n"
              "}\n"
              "light Sun\n{\n"
              "\ttype directional\n"
              "\tposition 0.000000 0.000000 1.000000\n"
              "\tdiffuse 0.000000 0.000000 0.000000 0.000000\n"
              "\tspecular 1.000000 1.000000 1.000000 1.000000\n"
              "\tambient 1.000000 1.000000 1.000000 1.000000\n"
              "}\n"
              "object Box\n{\n"
              "\tparent Hand\n"
              "\tmesh\n\t{\n\t\ttype custom\n\t\tfile BoxMesh.vmsh\n\t}\n"
              "}\n");
    // Nodes are written by walking down from the root, parent before child. Each of the three
    // nodes opens with a Writing Childs line, and the three closing lines follow together once
    // Hand, the deepest, is finished.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Writing Scene Name", "Writing Root Camera", "Writing Root Scene Node",
                              "Writing Node RootNode", "Writing Childs", "Writing Node Arm", "Writing Childs",
                              "Writing Node Hand", "Writing Childs", "Childs Written", "Childs Written",
                              "Childs Written", "Writing Lights", "NbLights : 1", "Writing Light Sun",
                              "Writing Geometries", "NbGeometries : 1", "Writing Geometry Box"}));
}

TEST_F(SceneTest, TheWriterStopsAtTheFirstFailedLine)
{
    m_pScene->CreateLight(Light::eDirectional, "Sun");
    BuiltCube();
    Velmor3D::Log::SetFileName(m_log);
    // Without extra nodes nothing is written before the light, so its first line is the one that
    // fails. The log ends there and the geometries are not started.
    ExpectFailureOnReadOnlyFile([this](File& p_file) { return m_pScene->Write(p_file); });
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Writing Scene Name", "Writing Root Camera",
                                                    "Writing Root Scene Node", "Writing Node RootNode",
                                                    "Writing Childs", "Childs Written", "Writing Lights",
                                                    "NbLights : 1", "Writing Light Sun"}));
}

TEST_F(SceneTest, TheSceneManagerMakesEachSceneOnceForTheWholeProcessAndClearsThemAll)
{
    const SharedPtr<Scene> l_pMain = SceneManager::CreateElement("ManagedScene");
    // Asking again for an existing name gives the same scene, not a new one and not null.
    EXPECT_EQ(SceneManager::CreateElement("ManagedScene"), l_pMain);
    EXPECT_EQ(SceneManager::GetElementByName("ManagedScene"), l_pMain)
        << "one manager across the library boundary";
    const SharedPtr<Scene> l_pOther = SceneManager::CreateElement("OtherScene");
    l_pMain->CreateSceneNode("Arm");
    l_pOther->CreateLight(Light::ePoint, "Lamp");
    SceneManager::ClearScenes();
    EXPECT_EQ(l_pMain->GetNodesIterator(), l_pMain->GetNodesEnd());
    EXPECT_TRUE(l_pOther->GetLights().empty());
    // ClearScenes empties the scenes but leaves them registered under their names.
    EXPECT_TRUE(SceneManager::HasElement("OtherScene"));
    // The manager lasts for the whole process, so its scenes are dropped here and do not carry
    // over into tests that run later.
    SceneManager::Clear();
}
