#include "GlEngineTest.h"

#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/scene/TextureUnit.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <thread>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
constexpr GlHost::Pixel g_black = {0, 0, 0};

class LumenLifecycle : public GlEngineTest
{
protected:
    // A cube textured with one colour and drawn by a program of the fixed pipeline's look: every kind of
    // graphics object the plug-in makes.
    GeometryPtr Furnished(const std::string& p_picture)
    {
        const MaterialPtr l_pMaterial = Flat("Textured", 1.0f, 1.0f, 1.0f);
        SharedPtr<TextureUnit> l_pUnit(new TextureUnit);
        l_pUnit->SetTexture2D(p_picture);
        l_pMaterial->GetPass(0)->AddTextureUnit(l_pUnit);
        const SharedPtr<ShaderProgram> l_pProgram =
            ShaderManager::GetSingleton().CreateShaderProgramFromFiles("", "", "");
        l_pProgram->SetVertexText("#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                  "gl_Position = ftransform(); }\n");
        l_pProgram->SetFragmentText(
            "#version 120\nuniform sampler2D picture;\n"
            "void main() { gl_FragColor = texture2D(picture, gl_TexCoord[0].st); }\n");
        l_pMaterial->GetPass(0)->SetShader(l_pProgram);
        const GeometryPtr l_pCube = Cube("Box", l_pMaterial);
        Sun();
        return l_pCube;
    }

    // The objects made and still held that each shutdown reported, in order.
    std::vector<std::pair<int, int>> Shutdowns() const
    {
        std::vector<std::pair<int, int>> l_shutdowns;
        for (const std::string& l_line : LinesWith("GlRenderSystem :: Cleanup"))
        {
            int l_iMade = -1;
            int l_iHeld = -1;
            if (std::sscanf(l_line.c_str(), "GlRenderSystem :: Cleanup - %d GL objects made, %d still held",
                            &l_iMade, &l_iHeld) == 2)
            {
                l_shutdowns.emplace_back(l_iMade, l_iHeld);
            }
        }
        return l_shutdowns;
    }

    // Waits, up to a few seconds, for the window to show that colour at its centre.
    bool ShowsAtCentre(const GlHost::Pixel& p_colour) const
    {
        for (int i = 0; i < 500; ++i)
        {
            if (Near(Centre(), p_colour))
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};
} // namespace

// Each root's shutdown finds that every object its frames made was deleted when its holder let it go.
TEST_F(LumenLifecycle, RootMadeAndEndedTwiceLeavesNoGlObjectBehind)
{
    for (int l_iRoot = 0; l_iRoot < 2; ++l_iRoot)
    {
        if (l_iRoot > 0)
        {
            ASSERT_TRUE(m_pHost->Start());
            m_pRenderWindow = m_pHost->OpenRenderWindow(m_window, sm_iWidth, sm_iHeight);
        }
        {
            const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
            m_pHost->RenderFrames(2);
            EXPECT_TRUE(Near(Centre(), {255, 128, 0}));
        }
        m_pRenderWindow.reset();
        m_pHost->Stop();
    }
    const std::vector<std::pair<int, int>> l_shutdowns = Shutdowns();
    ASSERT_EQ(l_shutdowns.size(), 2u);
    for (const auto& l_shutdown : l_shutdowns)
    {
        // Four buffers (a 3D view draws no lines, and the line normals stay empty), a texture, two stages
        // and a program.
        EXPECT_EQ(l_shutdown.first, 8);
        EXPECT_EQ(l_shutdown.second, 0);
    }
}

// The engine thread renders the window it focuses; the last frame, run by EndRendering on the host's
// thread, takes the context the engine thread let go.
TEST_F(LumenLifecycle, EngineThreadDrawsAndTheHostThreadRunsTheLastFrame)
{
    {
        const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
        m_pRenderWindow->Focus();
        m_pHost->GetRoot().StartRendering();
        EXPECT_TRUE(ShowsAtCentre({255, 128, 0}));
    }
    m_pHost->GetRoot().EndRendering();
    EXPECT_TRUE(Near(Centre(), g_black));
    m_pRenderWindow.reset();
    m_pHost->Stop();
    const std::vector<std::pair<int, int>> l_shutdowns = Shutdowns();
    ASSERT_EQ(l_shutdowns.size(), 1u);
    EXPECT_EQ(l_shutdowns[0].second, 0);
}

// A window that is gone renders its frames on the spare context, unseen; shutting down touches it no
// more, and X reports no error.
TEST_F(LumenLifecycle, WindowDestroyedByTheHostEndsWithoutAnXError)
{
    {
        const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
        m_pHost->RenderFrames(1);
        m_pHost->DestroyWindow(m_window);
        m_pHost->RenderFrames(2);
    }
    EXPECT_EQ(LinesWith("GlxDisplay :: Bind - window " + std::to_string(m_window) + " is gone").size(), 1u);
    m_pRenderWindow.reset();
    m_pHost->Stop();
    EXPECT_EQ(Shutdowns().at(0).second, 0);
}

TEST_F(LumenLifecycle, WindowThatNeverExistedIsReportedAndNeverInitialised)
{
    const unsigned long l_missing = m_window + 0x1000;
    const SharedPtr<RenderWindow> l_pWindow = m_pHost->OpenRenderWindow(l_missing, sm_iWidth, sm_iHeight);
    m_pHost->RenderFrames(2);
    EXPECT_FALSE(l_pWindow->IsInitialised());
    EXPECT_TRUE(m_pRenderWindow->IsInitialised());
    EXPECT_EQ(
        LinesWith("GlxDisplay :: Bind - window " + std::to_string(l_missing) + " does not exist").size(), 1u);
}

// What is asked for where no context is current waits for the next frame: a new picture initialised on the
// host's thread shows in the next frame, in the texture the unit had.
TEST_F(LumenLifecycle, UploadAskedOutsideAFrameIsDoneInTheNext)
{
    const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
    m_pHost->RenderFrames(2);
    const LumenplugStatistics l_before = m_pHost->GetStatistics();
    const SharedPtr<Pass> l_pPass = l_pCube->GetMesh()->GetSubmesh(0)->GetMaterial()->GetPass(0);
    l_pPass->GetTextureUnit(0)->SetTexture2D(Picture("teal.png", {{0, 128, 128}}));
    l_pPass->Initialise();
    EXPECT_EQ(m_pHost->GetStatistics().m_uiUploads, l_before.m_uiUploads);
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(Centre(), {0, 128, 128}));
    EXPECT_EQ(m_pHost->GetStatistics().m_uiUploads, l_before.m_uiUploads + 1);
    EXPECT_EQ(m_pHost->GetStatistics().m_uiObjectsMade, l_before.m_uiObjectsMade);
}

// A texture unit destroyed on the host's thread, as the viewer's editor does, lets its texture go; the
// texture is deleted at the start of the next frame.
TEST_F(LumenLifecycle, DeletionAskedOutsideAFrameIsDoneInTheNext)
{
    const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
    m_pHost->RenderFrames(2);
    const unsigned int l_uiHeld = m_pHost->GetStatistics().m_uiObjectsHeld;
    ASSERT_TRUE(l_pCube->GetMesh()->GetSubmesh(0)->GetMaterial()->GetPass(0)->DestroyTextureUnit(0));
    EXPECT_EQ(m_pHost->GetStatistics().m_uiObjectsHeld, l_uiHeld);
    m_pHost->RenderFrames(1);
    EXPECT_EQ(m_pHost->GetStatistics().m_uiObjectsHeld, l_uiHeld - 1);
}

// A program initialised where no context is current waits for a pass to apply it in a frame.
TEST_F(LumenLifecycle, ProgramLinksOnlyOnTheThreadThatRenders)
{
    const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
    const SharedPtr<ShaderProgram> l_pProgram =
        l_pCube->GetMesh()->GetSubmesh(0)->GetMaterial()->GetPass(0)->GetShader();
    l_pProgram->Initialise();
    EXPECT_FALSE(l_pProgram->IsLinked());
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(l_pProgram->IsLinked());
}

// Buffers are uploaded when the scene is built, not by the frames: one draw call per submesh and pass.
TEST_F(LumenLifecycle, FramesDrawFromBuffersUploadedOnce)
{
    const MaterialPtr l_pRed = Flat("Red", 1.0f, 0.0f, 0.0f);
    const GeometryPtr l_pLeft = Cube("Left", l_pRed, -1.5f);
    const GeometryPtr l_pMiddle = Cube("Middle", l_pRed);
    const GeometryPtr l_pRight = Cube("Right", l_pRed, 1.5f);
    m_pHost->RenderFrames(2);
    const LumenplugStatistics l_before = m_pHost->GetStatistics();
    m_pHost->RenderFrames(10);
    const LumenplugStatistics l_after = m_pHost->GetStatistics();
    EXPECT_EQ(l_after.m_uiDrawCalls, 3u);
    EXPECT_EQ(l_after.m_uiObjectsMade, l_before.m_uiObjectsMade);
    EXPECT_EQ(l_after.m_uiUploads, l_before.m_uiUploads);
    EXPECT_EQ(l_after.m_uiFrames, l_before.m_uiFrames + 10);
}

// Every window has a context of its own, all sharing their objects: a second window shows the texture
// and the buffers the first one's frames made.
TEST_F(LumenLifecycle, TwoWindowsShareTexturesAndBuffers)
{
    const GeometryPtr l_pCube = Furnished(Picture("orange.png", {{255, 128, 0}}));
    m_pHost->RenderFrames(1);
    const unsigned int l_uiMade = m_pHost->GetStatistics().m_uiObjectsMade;
    const unsigned long l_second = m_pHost->CreateWindow(sm_iWidth, sm_iHeight);
    const SharedPtr<RenderWindow> l_pSecond = m_pHost->OpenRenderWindow(l_second, sm_iWidth, sm_iHeight);
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 128, 0}));
    EXPECT_TRUE(Near(m_pHost->ReadPixel(l_second, sm_iWidth / 2, sm_iHeight / 2), {255, 128, 0}));
    EXPECT_EQ(m_pHost->GetStatistics().m_uiObjectsMade, l_uiMade);
}

// After a resize the frames cover the new size, with its aspect: the cube stays square and centred.
TEST_F(LumenLifecycle, FramesFollowTheResizedWindow)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    Sun();
    m_pHost->RenderFrames(1);
    const int l_iWidth = 200;
    const int l_iHeight = 100;
    ResizeWindows(l_iWidth, l_iHeight);
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(IsCentredSquare(m_pHost->Read(m_window, l_iWidth, l_iHeight), l_iWidth, l_iHeight,
                                [](const GlHost::Pixel& p_pixel) { return p_pixel.m_iRed > 128; }));
}

// The host resizes on its thread while frames render on another: each frame takes one of the sizes given,
// never the width of one and the height of the other.
TEST_F(LumenLifecycle, ASizeGivenOnAnotherThreadIsTakenWhole)
{
    const size_t l_frames = 300;
    std::vector<std::pair<int, int>> l_sizes;
    // Each frame's event posts the next frame's, up to the last frame.
    std::function<void()> l_record;
    const auto l_post = [&]()
    {
        m_pRenderWindow->GetListener()->PostEvent(
            SharedPtr<FrameEvent>(new Calling(FrameEvent::eQueueRender, l_record)));
    };
    l_record = [&]()
    {
        GLint l_viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, l_viewport);
        l_sizes.emplace_back(l_viewport[2], l_viewport[3]);
        if (l_sizes.size() < l_frames)
        {
            l_post();
        }
    };
    l_post();
    std::atomic<bool> l_bResizing{true};
    std::thread l_host(
        [&]()
        {
            while (l_bResizing)
            {
                m_pRenderWindow->Resize(200, 100);
                m_pRenderWindow->Resize(100, 200);
            }
        });
    m_pHost->RenderFrames(int(l_frames));
    l_bResizing = false;
    l_host.join();
    ASSERT_EQ(l_sizes.size(), l_frames);
    const std::vector<std::pair<int, int>> l_given{{sm_iWidth, sm_iHeight}, {200, 100}, {100, 200}};
    std::vector<std::pair<int, int>> l_torn;
    std::copy_if(l_sizes.begin(), l_sizes.end(), std::back_inserter(l_torn),
                 [&l_given](const std::pair<int, int>& p_size)
                 { return std::find(l_given.begin(), l_given.end(), p_size) == l_given.end(); });
    EXPECT_EQ(l_torn, (std::vector<std::pair<int, int>>()));
}

// Between the overlay brackets, drawing is in window pixels from the top left, unlit and over the scene.
TEST_F(LumenLifecycle, OverlayBracketsDrawInWindowPixels)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    m_pRenderWindow->GetListener()->PostEvent(
        SharedPtr<FrameEvent>(new Calling(FrameEvent::eQueueRender,
                                          []()
                                          {
                                              RenderSystem::GetSingletonPtr()->BeginOverlaysRendering();
                                              glColor3f(0.0f, 1.0f, 0.0f);
                                              glBegin(GL_QUADS);
                                              glVertex2f(10.0f, 10.0f);
                                              glVertex2f(20.0f, 10.0f);
                                              glVertex2f(20.0f, 20.0f);
                                              glVertex2f(10.0f, 20.0f);
                                              glEnd();
                                              RenderSystem::GetSingletonPtr()->EndOverlaysRendering();
                                          })));
    m_pHost->RenderFrames(1);
    EXPECT_TRUE(Near(At(15, 15), {0, 255, 0}));
    EXPECT_TRUE(Near(At(25, 25), g_black));
    EXPECT_TRUE(Near(At(15, sm_iHeight - 16), g_black));
}

// A submesh that goes, as when the viewer reloads a scene, gives its buffer objects back and, by the next
// frame, its buffers' place in the buffer manager.
TEST_F(LumenLifecycle, ASubmeshThatGoesGivesItsBuffersBack)
{
    const MaterialPtr l_pRed = Flat("Red", 1.0f, 0.0f, 0.0f);
    m_pHost->RenderFrames(1);
    const unsigned int l_uiHeld = m_pHost->GetStatistics().m_uiObjectsHeld;
    const size_t l_buffers = BufferManager::GetBuffers<float>().GetBuffers().size();
    Cube("Gone", l_pRed);
    Sun();
    m_pHost->RenderFrames(2);
    ASSERT_TRUE(Near(Centre(), {255, 0, 0}));
    EXPECT_EQ(BufferManager::GetBuffers<float>().GetBuffers().size(), l_buffers + 7);
    EXPECT_GT(m_pHost->GetStatistics().m_uiObjectsHeld, l_uiHeld);
    Scene()->ClearScene();
    MeshManager::Clear();
    m_pHost->RenderFrames(2);
    EXPECT_EQ(m_pHost->GetStatistics().m_uiObjectsHeld, l_uiHeld);
    EXPECT_EQ(BufferManager::GetBuffers<float>().GetBuffers().size(), l_buffers);
    EXPECT_TRUE(BufferManager::GetBuffers<float>().GetToDelete().empty());
}

// A graphics error made during a frame is logged at the frame's end, once, and counted.
TEST_F(LumenLifecycle, AGlErrorOfAFrameIsLoggedAtItsEnd)
{
    const unsigned int l_uiErrors = m_pHost->GetStatistics().m_uiErrors;
    m_pRenderWindow->GetListener()->PostEvent(
        SharedPtr<FrameEvent>(new Calling(FrameEvent::eQueueRender, []() { glEnable(GLenum(0xFFFF)); })));
    m_pHost->RenderFrames(2);
    EXPECT_EQ(LinesWith("GL error"),
              std::vector<std::string>{"GlRenderSystem :: EndFrame - GL error 0x0500"});
    EXPECT_EQ(m_pHost->GetStatistics().m_uiErrors, l_uiErrors + 1);
    // The error was made on purpose: the fixture's check for errors starts from an empty log.
    Velmor3D::Log::SetFileName(m_log);
}
