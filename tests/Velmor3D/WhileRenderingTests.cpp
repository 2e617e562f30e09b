#include "SceneFileEngine.h"

#include <SampleScenes.h>

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/scene/Geometry.h>
#include <VelmorUtils/ScopedLock.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
// Counts the frames of a window on the thread that renders them, each run posting its successor.
class FrameCounter : public FrameEvent
{
public:
    FrameCounter(FrameListener& p_listener, std::atomic<unsigned int>& p_frames)
        : FrameEvent(ePostRender), m_listener(p_listener), m_frames(p_frames)
    {
    }

    bool Apply() override
    {
        ++m_frames;
        m_listener.PostEvent(SharedPtr<FrameEvent>(new FrameCounter(m_listener, m_frames)));
        return true;
    }

private:
    FrameListener& m_listener;
    std::atomic<unsigned int>& m_frames;
};

// The engine thread renders "MainScene" into a focused window while the test's own thread, the host's GUI
// thread, loads scene files into it and sets the window's flags.
class WhileRendering : public SceneFileEngine
{
protected:
    // The engine thread renders as often as its loop allows, so that its frames fall into the loads.
    WhileRendering() { m_wantedFPS = 1000; }

    void SetUp() override
    {
        SceneFileEngine::SetUp();
        int l_handle = 0;
        m_pWindow = m_pRoot->CreateRenderWindow(m_pMainScene, &l_handle, 640, 480);
        m_pWindow->GetListener()->PostEvent(
            SharedPtr<FrameEvent>(new FrameCounter(*m_pWindow->GetListener(), m_frames)));
        m_pWindow->Focus();
        m_pRoot->StartRendering();
    }

    void TearDown() override
    {
        m_pRoot->EndRendering();
        m_pWindow.reset();
        SceneFileEngine::TearDown();
    }

    // As the viewer's scene loader does it. The engine thread's calls go unrecorded until the next wait.
    void Load(const std::string& p_path)
    {
        CallRecorder::Instance().SetRecording(false);
        m_pMainScene->ClearScene();
        MeshManager::Clear();
        MaterialManager::Clear();
        MaterialManager::Read(p_path);
        SceneFileParser().ParseFile(p_path);
    }

    // The recorder starts empty, and at least one whole frame is rendered and recorded from then on. The
    // recorder is emptied before each wait so that a long test does not keep every call it ever saw.
    bool RenderWholeFrame()
    {
        CallRecorder::Instance().Clear();
        CallRecorder::Instance().SetRecording(true);
        const unsigned int l_first = m_frames + 2;
        const auto l_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (m_frames < l_first)
        {
            if (std::chrono::steady_clock::now() > l_deadline)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The distinct targets of the recorded calls to p_function, as the recorder prints them.
    static std::set<std::string> Targets(const std::string& p_function)
    {
        std::set<std::string> l_targets;
        for (const RecordedCall& l_call : CallRecorder::Instance().CallsTo(p_function))
        {
            l_targets.insert(l_call.m_arguments.substr(0, l_call.m_arguments.find(' ')));
        }
        return l_targets;
    }

    std::atomic<unsigned int> m_frames{0};
    SharedPtr<RenderWindow> m_pWindow;
};
} // namespace

namespace
{
class WhileRenderingSample : public WhileRendering, public ::testing::WithParamInterface<std::string>
{
};
} // namespace

// A sample, with its material library and the material blocks of the scene file itself, built on this
// thread again and again while the engine thread initialises and draws what it can reach of the last one.
TEST_P(WhileRenderingSample, ReloadsAsTheViewerLoadsIt)
{
    const std::string l_path = std::string(VELMOR_SAMPLES_DIR) + "/" + GetParam() + ".vscn";
    for (int l_load = 0; l_load < 2; ++l_load)
    {
        Load(l_path);
        ASSERT_TRUE(RenderWholeFrame());
        ASSERT_GT(m_pMainScene->GetNbGeometries(), 0u);
        EXPECT_GE(Targets("SubmeshRenderer::Draw").size(), m_pMainScene->GetNbGeometries());
    }
    EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Samples, WhileRenderingSample,
                         ::testing::ValuesIn(SampleSceneNames(VELMOR_SAMPLES_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& p_info) { return p_info.param; });

// Each reload replaces a material of 400 textured passes while the engine thread may be initialising or
// drawing the one before.
TEST_F(WhileRendering, AMaterialOfFourHundredPassesReloadsThreeHundredTimes)
{
    std::string l_text = "material Layers\n{\n";
    for (int l_pass = 0; l_pass < 400; ++l_pass)
    {
        l_text += "pass\n{\ndiffuse 0.5 0.5 0.5 1\ntexture_unit\n{\nimage layer.png\ncolour 1 1 1 1\n}\n}\n";
    }
    l_text += "}\nobject Cube\n{\nparent RootNode\nmesh\n{\ntype cube 1 1 1\nmaterial Layers\n}\n}\n";
    WritePicture("layer.png");
    const std::string l_path = PathOf("layers.vscn");
    WriteBytes(l_path, l_text);

    for (int l_reload = 0; l_reload < 300; ++l_reload)
    {
        Load(l_path);
    }
    ASSERT_TRUE(RenderWholeFrame());
    EXPECT_EQ(Targets("SubmeshRenderer::Draw").size(), 1u);
    EXPECT_EQ(Targets("PassRenderer::Apply").size(), 400u);
    EXPECT_EQ(Targets("TextureRenderer::Apply").size(), 400u);
    EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

// The host sets the flags without any lock while the engine thread reads them in every frame; the last
// normals mode set is the one the engine thread builds the buffers with.
TEST_F(WhileRendering, TheWindowFlagsFollowTheGuiThread)
{
    Scene::GeometryPtr l_pCube;
    {
        // A host building a scene in code orders its work with the frames by the frame lock.
        Velmor::MultiThreading::ScopedLock l_frame(Root::sm_mutex, true);
        l_pCube = m_pMainScene->CreatePrimitive("Cube", Mesh::eCube, "CubeMesh", {}, {1.0f, 1.0f, 1.0f});
        ASSERT_FALSE(l_pCube.null());
        m_pMainScene->GetRootNode()->AttachGeometry(l_pCube.get());
    }
    for (int l_step = 0; l_step < 400; ++l_step)
    {
        l_step % 2 ? m_pWindow->UnFocus() : m_pWindow->Focus();
        m_pWindow->SetToUpdate();
        m_pWindow->SetNormalsMode(NormalsMode(l_step % 2));
        m_pWindow->SetNormalsVisibility(l_step % 3 == 0);
        m_pWindow->SetChanged(l_step % 5 == 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    m_pWindow->Focus();
    m_pWindow->SetNormalsMode(eFlat);
    ASSERT_TRUE(RenderWholeFrame());
    m_pWindow->SetNormalsMode(eSmooth);
    ASSERT_TRUE(RenderWholeFrame());
    m_pRoot->EndRendering();
    EXPECT_EQ(l_pCube->GetMesh()->GetSubmesh(0)->GetNormalsMode(), eSmooth);
}

// A host that builds a primitive in the main scene takes the scene's lock, then the material manager's
// (for the new submeshes' default material); reading a material library whose parse builds a geometry
// and merges it into the main scene takes them in the same order.
TEST_F(WhileRendering, AHostAndALibraryTakeTheLocksInOneOrder)
{
    {
        Velmor::MultiThreading::ScopedLock l_frame(Root::sm_mutex, true);
        ASSERT_FALSE(
            m_pMainScene->CreatePrimitive("Cube", Mesh::eCube, "CubeMesh", {}, {1.0f, 1.0f, 1.0f}).null());
    }
    WriteBytes(PathOf("shelf.vmtl"), "object Box\n{\nparent RootNode\nmesh\n{\ntype cube 1 1 1\n}\n}\n");
    ASSERT_TRUE(MaterialManager::Read(PathOf("shelf.vscn")));
    EXPECT_FALSE(m_pMainScene->GetGeometry("Box").null());
}

// A model imported into another scene adds a submesh to the mesh of its name, which the engine thread
// draws in the main scene, and refills the buffers of the submeshes it has.
TEST_F(WhileRendering, AModelImportedAgainWhileItsMeshIsDrawn)
{
    const std::string l_path = std::string(VELMOR_FIXTURES_DIR) + "/obj/blender-style.obj";
    ASSERT_TRUE(m_pMainScene->ImportObj(l_path));
    ASSERT_TRUE(RenderWholeFrame());
    const SharedPtr<Scene> l_pOther = SceneManager::CreateElement("Other");
    for (int l_import = 0; l_import < 20; ++l_import)
    {
        ASSERT_TRUE(l_pOther->ImportObj(l_path));
    }
    ASSERT_TRUE(RenderWholeFrame());
    EXPECT_EQ(m_pMainScene->GetGeometry("blender-style")->GetMesh()->GetNbSubmeshes(), 21u);
}
