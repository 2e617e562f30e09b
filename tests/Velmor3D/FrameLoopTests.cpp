/*
 * Runs the engine with its render calls recorded and checks their order and number, what makes a
 * window render, when removed objects and their buffers go, and how the engine thread works beside
 * a GUI thread. FrameLoop builds a scene with a cube, two lights and a window, then clears the
 * record, so that the tests start counting from there. A window has to be focused, marked with
 * SetToUpdate or forced before a frame draws it. In the threaded tests StartRendering hands the
 * frames to the engine thread, and EndRendering finishes on the caller. The frame's sleep time is
 * tested apart, without the engine.
 */
#include "../../Velmor3D/src/render_system/FrameTiming.h"

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Light.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene/SceneNode.h>

#include <RecordingEngine.h>
#include <VelmorUtils/ScopedLock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using namespace Velmor3D;

namespace
{
// Answers a fixed value and counts its runs.
class CountingEvent : public FrameEvent
{
public:
    CountingEvent(eTYPE p_eType, bool p_bResult, std::atomic<int>& p_runs)
        : FrameEvent(p_eType), m_bResult(p_bResult), m_runs(p_runs)
    {
    }
    bool Apply() override
    {
        ++m_runs;
        return m_bResult;
    }

private:
    bool m_bResult;
    // Atomic, so the count holds whichever thread runs the event. The counter belongs to the test
    // and has to be alive when the event runs.
    std::atomic<int>& m_runs;
};

class FrameLoop : public RecordingEngine
{
protected:
    void SetUp() override
    {
        RecordingEngine::SetUp();
        // As a host does, so that new submeshes draw with the default material.
        MaterialManager::Initialise();
        m_pScene = SceneManager::CreateElement("MainScene");
        m_pCube = m_pScene->CreatePrimitive("Cube", Mesh::eCube, "CubeMesh", {}, {1.0f, 1.0f, 1.0f});
        // A failure leaves SetUp here, before the null cube is used below; TearDown still runs.
        ASSERT_FALSE(m_pCube.null());
        m_pScene->GetRootNode()->AttachGeometry(m_pCube.get());
        // Created as B, then A, while the frame test expects the directional A first, so creation
        // order cannot pass for drawing order.
        m_pScene->CreateLight(Light::ePoint, "B");
        m_pScene->CreateLight(Light::eDirectional, "A");
        int l_handle = 0;
        m_pWindow = m_pRoot->CreateRenderWindow(m_pScene, &l_handle, 640, 480);
        CallRecorder::Instance().Clear();
    }

    // The members are destroyed only after TearDown, so their references are dropped here, before
    // the base class takes the engine down.
    void TearDown() override
    {
        m_pWindow.reset();
        m_pCube.reset();
        m_pScene.reset();
        RecordingEngine::TearDown();
    }

    // The recorded functions from the first call to p_first on.
    static std::vector<std::string> From(const std::string& p_first)
    {
        std::vector<std::string> l_functions = Functions();
        const auto l_it = std::find(l_functions.begin(), l_functions.end(), p_first);
        // If p_first was never called, both iterators are the end and the result is empty.
        return std::vector<std::string>(l_it, l_functions.end());
    }

    static size_t Count(const std::string& p_function)
    {
        return CallRecorder::Instance().CallsTo(p_function).size();
    }

    SharedPtr<Scene> m_pScene;
    SharedPtr<Geometry> m_pCube;
    SharedPtr<RenderWindow> m_pWindow;
};
} // namespace

TEST_F(FrameLoop, AFrameRunsItsStepsInOrder)
{
    // The window has no focus, so it needs the mark to be drawn. The mark lasts for one drawn
    // frame, as the last check shows.
    m_pWindow->SetToUpdate();
    m_pRoot->RenderOneFrame();
    const std::vector<std::string> l_calls = Functions();
    ASSERT_FALSE(l_calls.empty());
    EXPECT_EQ(l_calls.front(), "WindowRenderer::StartRender");
    EXPECT_EQ(l_calls.back(), "WindowRenderer::EndRender");
    // The draw lists build the cube's buffers before anything is drawn.
    const auto l_position = [&l_calls](const std::string& p_function)
    { return std::find(l_calls.begin(), l_calls.end(), p_function) - l_calls.begin(); };
    // A function that was never called gets the position l_calls.size(), so a missing Initialise
    // fails here too.
    EXPECT_LT(l_position("SubmeshRenderer::Initialise"), l_position("ViewportRenderer::Apply"));
    const std::vector<std::string> l_draw = From("ViewportRenderer::Apply");
    // The state nests: what is applied for camera, node and pass is removed in reverse order
    // around the one Draw. The first light has no attenuation calls and is the directional one;
    // the second, with three of them, is the point light. Both stay enabled until the nodes are
    // drawn.
    const std::vector<std::string> l_expected = {"ViewportRenderer::Apply",
                                                 "CameraRenderer::ApplyTransformations",
                                                 "RenderSystem::ApplyAmbientLight",
                                                 "LightRenderer::Enable",
                                                 "LightRenderer::ApplyPosition",
                                                 "LightRenderer::ApplyAmbient",
                                                 "LightRenderer::ApplyDiffuse",
                                                 "LightRenderer::ApplySpecular",
                                                 "LightRenderer::Enable",
                                                 "LightRenderer::ApplyPosition",
                                                 "LightRenderer::ApplyAmbient",
                                                 "LightRenderer::ApplyDiffuse",
                                                 "LightRenderer::ApplySpecular",
                                                 "LightRenderer::ApplyConstantAtt",
                                                 "LightRenderer::ApplyLinearAtt",
                                                 "LightRenderer::ApplyQuadraticAtt",
                                                 "SceneNodeRenderer::ApplyTransformations",
                                                 "RenderSystem::ApplyTransformations",
                                                 "PassRenderer::Apply",
                                                 "SubmeshRenderer::Draw",
                                                 "PassRenderer::Remove",
                                                 "RenderSystem::RemoveTransformations",
                                                 "SceneNodeRenderer::RemoveTransformations",
                                                 "LightRenderer::Disable",
                                                 "LightRenderer::Disable",
                                                 "CameraRenderer::RemoveTransformations",
                                                 "WindowRenderer::EndRender"};
    EXPECT_EQ(l_draw, l_expected);
    EXPECT_FALSE(m_pWindow->IsToUpdate());
}

TEST_F(FrameLoop, AFalseBeforeFrameEventSkipsTheFrame)
{
    std::atomic<int> l_runs{0};
    m_pWindow->GetListener()->PostEvent(
        SharedPtr<FrameEvent>(new CountingEvent(FrameEvent::ePreRender, false, l_runs)));
    m_pWindow->SetToUpdate();
    m_pRoot->RenderOneFrame();
    EXPECT_EQ(l_runs.load(), 1);
    EXPECT_EQ(Count("WindowRenderer::StartRender"), 0u);
    // The skipped frame does not use up the mark, so the next call renders without a new
    // SetToUpdate. The event has left its queue and cannot stop that frame again.
    EXPECT_TRUE(m_pWindow->IsToUpdate());
    m_pRoot->RenderOneFrame();
    EXPECT_EQ(Count("WindowRenderer::StartRender"), 1u);
}

TEST_F(FrameLoop, AWindowRendersWhenFocusedMarkedOrForced)
{
    std::atomic<int> l_runs{0};
    m_pWindow->GetListener()->PostEvent(
        SharedPtr<FrameEvent>(new CountingEvent(FrameEvent::ePostRender, true, l_runs)));
    // Not focused, not marked and not forced, so nothing is drawn.
    m_pWindow->RenderOneFrame(0.04f, false);
    EXPECT_EQ(Count("WindowRenderer::StartRender"), 0u);
    // PostRender fires the after-frame events even though no frame was drawn.
    EXPECT_TRUE(m_pWindow->PostRender());
    EXPECT_EQ(l_runs.load(), 1);
    m_pWindow->Focus();
    m_pWindow->RenderOneFrame(0.04f, false);
    m_pWindow->UnFocus();
    // The focus is gone again, so this frame relies on the force flag.
    m_pWindow->RenderOneFrame(0.04f, true);
    EXPECT_EQ(Count("WindowRenderer::StartRender"), 2u);
}

TEST_F(FrameLoop, RemovedObjectsLiveUntilTheNextRender)
{
    // Watches the cube without keeping it alive.
    WeakPtr<Geometry> l_watch(m_pCube);
    m_pScene->RemoveGeometry(m_pCube);
    m_pCube.reset();
    // The fixture's own reference is gone, so the cube now lives through the engine alone.
    EXPECT_FALSE(l_watch.null());
    m_pWindow->SetToUpdate();
    m_pRoot->RenderOneFrame();
    EXPECT_TRUE(l_watch.null());
    // The cube lasted until this frame but is no longer drawn in it.
    EXPECT_EQ(Count("SubmeshRenderer::Draw"), 0u);
}

// The plug-in gives back the buffers of a renderer that goes: the buffer manager hears of them in the next
// frame and releases them at its end, so that a long run does not keep every buffer it ever made.
TEST_F(FrameLoop, TheBuffersOfASubmeshThatGoesAreReleasedByTheFrameAfter)
{
    // What is registered before the box is made has to be exactly what is left at the end.
    const std::vector<BufferManager::TBuffers<float>::BufferPtr> l_before =
        BufferManager::GetBuffers<float>().GetBuffers();
    SharedPtr<Geometry> l_pBox =
        m_pScene->CreatePrimitive("Box", Mesh::eCube, "BoxMesh", {}, {1.0f, 1.0f, 1.0f});
    // Weak pointers, since strong ones would themselves keep the buffers alive.
    std::vector<WeakPtr<Buffer3D<float>>> l_watched;
    {
        // The buffer list is a copy that holds references: it goes before the buffers are to go.
        const std::vector<BufferManager::TBuffers<float>::BufferPtr> l_registered =
            BufferManager::GetBuffers<float>().GetBuffers();
        ASSERT_EQ(l_registered.size(), l_before.size() + 7);
        // New buffers are appended, so those of the box start at l_before.size().
        l_watched.assign(l_registered.begin() + l_before.size(), l_registered.end());
    }

    // The scene, the local pointer and the mesh manager each hold the box or its mesh, so all
    // three have to let go.
    m_pScene->RemoveGeometry(l_pBox);
    l_pBox.reset();
    MeshManager::RemoveElement("BoxMesh");
    m_pWindow->Focus();
    // The first frame lets the removed geometry go; the second releases the buffers that were
    // given back.
    m_pRoot->RenderOneFrame();
    m_pRoot->RenderOneFrame();
    EXPECT_EQ(BufferManager::GetBuffers<float>().GetBuffers(), l_before);
    for (const WeakPtr<Buffer3D<float>>& l_buffer : l_watched)
    {
        EXPECT_TRUE(l_buffer.null());
    }
}

TEST_F(FrameLoop, WindowIndicesAreNeverReused)
{
    int l_handle = 0;
    SharedPtr<RenderWindow> l_second = m_pRoot->CreateRenderWindow(m_pScene, &l_handle, 10, 10);
    EXPECT_EQ(l_second->GetIndex(), m_pWindow->GetIndex() + 1);
    EXPECT_TRUE(m_pRoot->RemoveRenderWindow(l_second));
    // The window is already out of the root, so its index finds nothing. l_second still keeps the
    // object alive, which is why the index can be read.
    EXPECT_FALSE(m_pRoot->RemoveRenderWindow(l_second->GetIndex()));
    SharedPtr<RenderWindow> l_third = m_pRoot->CreateRenderWindow(m_pScene, &l_handle, 10, 10);
    // Numbering goes on from the removed window, so an old index cannot come to mean a new window.
    EXPECT_EQ(l_third->GetIndex(), l_second->GetIndex() + 1);
    m_pRoot->RemoveAllRenderWindows();
    m_pRoot->RenderOneFrame();
    EXPECT_EQ(Count("WindowRenderer::StartRender"), 0u);
}

TEST_F(FrameLoop, TheEngineThreadRendersAndEndRenderingFinishesOnTheCaller)
{
    // A focused window is drawn without being marked again, so the engine thread can go on
    // producing frames.
    m_pWindow->Focus();
    m_pRoot->StartRendering();
    // Called while the engine thread runs, this must not draw on the caller: the first recorded
    // StartRender has to come from another thread.
    m_pRoot->RenderOneFrame();
    // Bounds the wait: if the thread never renders, the check after the loop fails instead of the
    // test hanging.
    const auto l_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Count("WindowRenderer::EndRender") < 3 && std::chrono::steady_clock::now() < l_deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(Count("WindowRenderer::EndRender"), 3u);
    EXPECT_NE(CallRecorder::Instance().CallsTo("WindowRenderer::StartRender").front().m_thread,
              std::this_thread::get_id());
    CallRecorder::Instance().Clear();
    m_pRoot->EndRendering();
    EXPECT_FALSE(m_pRoot->IsStarted());
    const std::vector<RecordedCall> l_last = CallRecorder::Instance().CallsTo("WindowRenderer::EndRender");
    ASSERT_EQ(l_last.size(), 1u);
    // The closing frame runs on the thread that called EndRendering.
    EXPECT_EQ(l_last[0].m_thread, std::this_thread::get_id());
    // A second call finds nothing to end and adds no frame.
    m_pRoot->EndRendering();
    EXPECT_EQ(CallRecorder::Instance().CallsTo("WindowRenderer::EndRender").size(), 1u);
    // A root renders on its own thread once in its life: a second start leaves at once.
    m_pRoot->StartRendering();
    // Gives a wrongly started thread time to draw. The window is still focused, so such a thread
    // would add to the one StartRender of the closing frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Count("WindowRenderer::StartRender"), 1u);
}

// Takes seconds and gives whole milliseconds, cutting off the fraction: 0.0009 s is 0.9 ms and
// becomes 0. When nothing is left, or the frame ran over, the answer is 10 and not 0.
TEST(FrameTiming, SleepsWhatIsLeftOrTenMilliseconds)
{
    EXPECT_EQ(FrameSleepMilliseconds(0.025f), 25u);
    EXPECT_EQ(FrameSleepMilliseconds(0.0009f), 0u);
    EXPECT_EQ(FrameSleepMilliseconds(0.0f), 10u);
    EXPECT_EQ(FrameSleepMilliseconds(-0.5f), 10u);
}

// The GUI thread edits the scene and the materials while the engine thread renders it.
TEST_F(FrameLoop, GuiEditsWhileTheEngineThreadRenders)
{
    m_pWindow->Focus();
    m_pRoot->StartRendering();
    std::thread l_gui(
        [this]
        {
            for (int i = 0; i < 40; ++i)
            {
                // Only this thread knows the scratch scene until Merge, so it is filled without
                // the frame lock.
                SharedPtr<Scene> l_pScratch(new Scene("TmpScene"));
                // The round number in the names keeps the objects of the 40 rounds apart.
                SharedPtr<Geometry> l_pGeometry =
                    l_pScratch->CreatePrimitive("Box" + std::to_string(i), Mesh::eCube,
                                                "BoxMesh" + std::to_string(i), {}, {0.5f, 0.5f, 0.5f});
                l_pScratch->GetRootNode()->AttachGeometry(l_pGeometry.get());
                l_pScratch->CreateLight(Light::eSpot, "Spot" + std::to_string(i));
                m_pScene->Merge(l_pScratch);
                Velmor3D::MaterialManager::CreateMaterial("Material" + std::to_string(i), 1);
                // Lights take no lock of their own: an editor changes them under the frame lock.
                Velmor::MultiThreading::ScopedLock l_frame(Root::sm_mutex, true);
                // Looked up by name in the main scene, where Merge has put it. The null check
                // covers a name the scene does not hold.
                if (SharedPtr<Light> l_pLight = m_pScene->GetLights()["Spot" + std::to_string(i)];
                    !l_pLight.null())
                {
                    l_pLight->SetPosition(float(i), 0.0f, 0.0f);
                    // Even rounds remove their light and every third round its box, so 20 lights
                    // and 26 boxes stay. Round 6 removes both, round 5 neither.
                    if (i % 2 == 0)
                    {
                        m_pScene->RemoveLight(l_pLight);
                    }
                }
                if (i % 3 == 0)
                {
                    m_pScene->RemoveGeometry(m_pScene->GetGeometry("Box" + std::to_string(i)));
                }
                // Released before the sleep, so that the engine thread can take the lock and
                // render between two edits.
                l_frame.Unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    // Joined first, so that all edits are done before the wait for frames begins.
    l_gui.join();
    const auto l_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Count("WindowRenderer::EndRender") < 5 && std::chrono::steady_clock::now() < l_deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Ends the rendering before the calls are counted, so the counts cover the closing frame as
    // well.
    m_pRoot->EndRendering();
    EXPECT_GE(Count("WindowRenderer::EndRender"), 5u);
    EXPECT_GT(Count("SubmeshRenderer::Draw"), 0u);
}
