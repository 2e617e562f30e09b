#include "AnimationTesting.h"

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Animation.h>
#include <Velmor3D/scene/AnimationManager.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/ScopedLock.h>

#include <RecordingEngine.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace AnimationTesting;
using Velmor::MultiThreading::ScopedLock;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using namespace Velmor3D;

namespace
{
// The main scene with a cube hung on the node "Mover", drawn in one window, and the group "Movers"
// whose stopped animation "Slide" takes the cube along x by one unit a second.
class AnimatedScene : public RecordingEngine
{
protected:
    void SetUp() override
    {
        RecordingEngine::SetUp();
        MaterialManager::Initialise();
        m_pScene = SceneManager::CreateElement("MainScene");
        m_pNode = m_pScene->CreateSceneNode("Mover");
        m_pCube = m_pScene->CreatePrimitive("Cube", Mesh::eCube, "CubeMesh", {}, {1.0f, 1.0f, 1.0f});
        ASSERT_FALSE(m_pCube.null());
        m_pNode->AttachGeometry(m_pCube.get());
        int l_handle = 0;
        m_pWindow = m_pRoot->CreateRenderWindow(m_pScene, &l_handle, 640, 480);

        m_pGroup = AnimationManager::CreateAnimatedObjectGroup("Movers");
        ASSERT_FALSE(m_pGroup.null());
        m_pAnimation.reset(new Animation("Slide"));
        m_pKeyFrame = m_pAnimation->AddKeyFrame(0.0f, 10000.0f);
        m_pKeyFrame->AddMovingObject(m_pCube, Point3(10000.0f, 0.0f, 0.0f), Point3(1.0f, 1.0f, 1.0f),
                                     Velmor::Math::IdentityQuaternion);
        m_pGroup->AddAnimation(m_pAnimation);
        m_pGroup->AddObject(m_pCube);
        // The manager measures from its previous update, which may be another test's.
        AnimationManager::Update();
        CallRecorder::Instance().Clear();
    }

    void TearDown() override
    {
        LetGo();
        RecordingEngine::TearDown();
    }

    // Drops every engine object the fixture holds, so that the root's end decides what lives on.
    void LetGo()
    {
        m_pKeyFrame.reset();
        m_pAnimation.reset();
        m_pGroup.reset();
        m_pWindow.reset();
        m_pCube.reset();
        m_pNode.reset();
        m_pScene.reset();
    }

    // Where the cube was drawn, frame by frame: the position handed to the render system.
    static std::vector<float> DrawnAbscissas()
    {
        std::vector<float> l_abscissas;
        for (const RecordedCall& l_call :
             CallRecorder::Instance().CallsTo("RenderSystem::ApplyTransformations"))
        {
            std::istringstream l_stream(l_call.m_arguments);
            float l_x = 0.0f;
            l_stream >> l_x;
            l_abscissas.push_back(l_x);
        }
        return l_abscissas;
    }

    static size_t FramesEnded()
    {
        return CallRecorder::Instance().CallsTo("WindowRenderer::EndRender").size();
    }

    // Waits, for at most 20 s, until the cube was drawn p_count times.
    static bool WaitForDraws(size_t p_count)
    {
        const auto l_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (DrawnAbscissas().size() < p_count && std::chrono::steady_clock::now() < l_deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return DrawnAbscissas().size() >= p_count;
    }

    SharedPtr<Scene> m_pScene;
    SharedPtr<SceneNode> m_pNode;
    SharedPtr<Geometry> m_pCube;
    SharedPtr<RenderWindow> m_pWindow;
    AnimationManager::GroupPtr m_pGroup;
    SharedPtr<Animation> m_pAnimation;
    Animation::KeyFramePtr m_pKeyFrame;
};
} // namespace

TEST_F(AnimatedScene, AFrameAdvancesTheAnimationsBeforeTheWindowsDraw)
{
    m_pAnimation->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_pWindow->SetToUpdate();
    m_pRoot->RenderOneFrame();
    const std::vector<float> l_drawn = DrawnAbscissas();
    ASSERT_EQ(l_drawn.size(), 1u);
    EXPECT_GE(l_drawn[0], 0.02f);
    EXPECT_NEAR(l_drawn[0], m_pCube->GetPosition()[0], 1e-4f);
}

TEST_F(AnimatedScene, TheEngineThreadMovesTheObjectBetweenFramesAndEndRenderingEmptiesTheManager)
{
    m_pAnimation->Play();
    m_pWindow->Focus();
    m_pRoot->StartRendering();
    ASSERT_TRUE(WaitForDraws(4));
    const WeakPtr<AnimatedObjectGroup> l_watch(m_pGroup);
    m_pKeyFrame.reset();
    m_pAnimation.reset();
    m_pGroup.reset();
    m_pRoot->EndRendering();

    const std::vector<float> l_drawn = DrawnAbscissas();
    for (size_t i = 1; i < l_drawn.size(); ++i)
    {
        EXPECT_GT(l_drawn[i], l_drawn[i - 1]) << "frame " << i;
    }
    EXPECT_FALSE(AnimationManager::HasElement("Movers"));
    EXPECT_TRUE(l_watch.null());
}

TEST_F(AnimatedScene, ARootThatNeverRenderedLetsGoOfItsGroupsWhenItGoes)
{
    const WeakPtr<AnimatedObjectGroup> l_watch(m_pGroup);
    const WeakPtr<Geometry> l_cube(m_pCube);
    LetGo();
    m_pRoot.reset();
    EXPECT_FALSE(AnimationManager::HasElement("Movers"));
    EXPECT_TRUE(l_watch.null());
    EXPECT_TRUE(l_cube.null());
}

// This thread plays the GUI thread: it moves the animated cube and its node under the frame lock, as a
// host moves what the engine thread draws, removes the cube from the scene and puts it back, brings new
// geometries in, makes groups and changes the key frames, while the engine thread animates and draws.
TEST_F(AnimatedScene, TheGuiMovesAndRemovesAnAnimatedObjectWhileTheEngineThreadAnimatesIt)
{
    // Two short key frames, looped, so that the engine thread walks both of them again and again.
    m_pAnimation->RemoveKeyFrame(0.0f);
    m_pAnimation->SetLooped(true);
    m_pAnimation->AddKeyFrame(0.0f, 0.05f)
        ->AddMovingObject(m_pCube, Point3(1.0f, 0.0f, 0.0f), Point3(), TurnAboutZ(1.0f));
    const Animation::KeyFramePtr l_pTurn = m_pAnimation->AddKeyFrame(0.05f, 0.1f);
    m_pAnimation->Play();
    m_pWindow->Focus();
    m_pRoot->StartRendering();
    // On until the engine thread has run a dozen frames among the changes.
    for (int i = 0; i < 40 || (FramesEnded() < 12 && i < 4000); ++i)
    {
        const std::string l_suffix = std::to_string(i);
        AnimationManager::CreateAnimatedObjectGroup("Movers" + l_suffix);
        SharedPtr<Scene> l_pScratch(new Scene("TmpScene"));
        const SharedPtr<Geometry> l_pBox = l_pScratch->CreatePrimitive(
            "Box" + l_suffix, Mesh::eCube, "BoxMesh" + l_suffix, {}, {0.5f, 0.5f, 0.5f});
        l_pScratch->GetRootNode()->AttachGeometry(l_pBox.get());
        m_pScene->Merge(l_pScratch);
        {
            ScopedLock l_frame(Root::sm_mutex, true);
            m_pCube->SetPosition(Point3(float(i), 0.0f, 0.0f));
            m_pCube->SetOrientation(TurnAboutX(float(i)));
            m_pNode->SetPosition(0.0f, float(i), 0.0f);
            l_pTurn->RemoveMovingObject("Box" + std::to_string(i - 1));
            l_pTurn->AddMovingObject(l_pBox, Point3(0.0f, 1.0f, 0.0f), Point3(), TurnAboutZ(5.0f));
            m_pGroup->AddObject(l_pBox);
            // A node takes no lock of its own: the cube is hung on it again under the frame lock.
            if (i % 5 == 2)
            {
                m_pScene->AddGeometry(m_pCube);
                m_pNode->AttachGeometry(m_pCube.get());
            }
            if (i % 4 == 0)
            {
                m_pGroup->StopAnimation("Slide");
                m_pGroup->StartAnimation("Slide");
            }
        }
        if (i % 5 == 0)
        {
            m_pScene->RemoveGeometry(m_pCube);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(FramesEnded(), 12u);
    m_pRoot->EndRendering();
    EXPECT_FALSE(AnimationManager::HasElement("Movers"));
    EXPECT_FALSE(AnimationManager::HasElement("Movers39"));
}
