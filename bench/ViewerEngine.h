#pragma once

#include "CubeScene.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <CallRecorder.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// The engine as the viewer sets it up, on the recording render system with recording off: a root, its
// plug-in, the main scene, one window on it and a log file.
class ViewerEngine
{
public:
    explicit ViewerEngine(const CubeScene& p_scene) : m_path(p_scene.GetPath())
    {
        CallRecorder::Instance().SetRecording(false);
        Velmor3D::Log::SetFileName(p_scene.GetLogPath());
        m_pRoot = std::make_unique<Velmor3D::Root>(25);
        m_pRoot->LoadPlugin("RecordingPlugin.so");
        if (m_pRoot->GetRendererServer().GetDriverCount() != 1)
        {
            std::fprintf(stderr, "the recording render system did not load\n");
            std::abort();
        }
        m_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
        m_pScene = Velmor3D::SceneManager::CreateElement("MainScene");
        m_pWindow = m_pRoot->CreateRenderWindow(m_pScene, &m_handle, 800, 600);
        // As a plug-in declares its window ready: until then every frame would build the buffers again.
        m_pWindow->SetInitialised();
    }

    ~ViewerEngine()
    {
        Stop();
        Velmor3D::Log::SetFileName("");
        CallRecorder::Instance().SetRecording(true);
    }

    ViewerEngine(const ViewerEngine&) = delete;
    ViewerEngine& operator=(const ViewerEngine&) = delete;

    // The material library, then the scene.
    void Load() const
    {
        Velmor3D::MaterialManager::Read(m_path);
        Velmor3D::SceneFileParser().ParseFile(m_path);
    }

    void RenderFrame() const { m_pRoot->RenderOneFrame(); }

    // As the viewer does before it loads another scene. The next frame releases what the scene held, and
    // the buffers that the plug-in gives back then are released by the frame after.
    void Unload() const
    {
        m_pScene->ClearScene();
        Velmor3D::MeshManager::Clear();
        Velmor3D::MaterialManager::Clear();
        m_pRoot->RenderOneFrame();
        m_pRoot->RenderOneFrame();
    }

    void Start() const { m_pRoot->StartRendering(); }

    // As the viewer closes: the end of the engine thread with its last frame, then the root's destruction.
    void Stop()
    {
        if (!m_pRoot)
        {
            return;
        }
        m_pWindow.reset();
        m_pScene.reset();
        m_pRoot->EndRendering();
        m_pRoot.reset();
    }

private:
    std::string m_path;
    std::unique_ptr<Velmor3D::Root> m_pRoot;
    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pScene;
    Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> m_pWindow;
    int m_handle = 0;
};
