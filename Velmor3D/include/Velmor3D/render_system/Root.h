#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Plugin.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Viewport.h>
#include <VelmorUtils/NonCopyable.h>
#include <VelmorUtils/PreciseTimer.h>
#include <VelmorUtils/RecursiveMutex.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/Thread.h>

#include <atomic>
#include <map>
#include <memory>

namespace Velmor3D
{
// The engine's entry object: a host creates one, loads a render-system plug-in through it, opens render
// windows and lets its engine thread render them at the wanted frame rate.
class VELMOR3D_API Root : public Velmor::Theory::noncopyable
{
public:
    using PluginMap = std::map<Velmor::String, Velmor::Templates::SharedPtr<Plugin>>;
    using RenderWindowMap = std::map<unsigned int, Velmor::Templates::SharedPtr<RenderWindow>>;

    // A rate of 0 is taken as 1 frame per second.
    explicit Root(unsigned int p_wantedFPS = 1000);
    ~Root();

    static Root* GetSingletonPtr() { return sm_singleton; }

    RendererServer& GetRendererServer() { return *m_pRendererServer; }
    // Loads a plug-in once per name; a failure is logged as "Root :: LoadPlugin - Fail".
    void LoadPlugin(const Velmor::String& p_fileName);

    Velmor::Templates::SharedPtr<RenderWindow>
    CreateRenderWindow(Velmor::Templates::SharedPtr<Scene> p_pScene, void* p_hWnd, int p_iWidth,
                       int p_iHeight, Viewport::eTYPE p_eType = Viewport::e3DView,
                       ProjectionDirection p_eLook = eLookFront);
    bool RemoveRenderWindow(Velmor::Templates::SharedPtr<RenderWindow> p_pWindow);
    bool RemoveRenderWindow(unsigned int p_uiIndex);
    void RemoveAllRenderWindows();

    // Starts the engine thread, once in the root's life.
    void StartRendering();
    // Queues every plug-in object for release, renders one last forced frame on the calling thread to
    // release them, then ends the engine thread and empties the managers.
    void EndRendering();
    // One forced frame for a host that does not start the engine thread; nothing while it runs.
    void RenderOneFrame();

    // The engine thread's body.
    static unsigned int MainLoop(void* p_pRoot);

    unsigned int GetWantedFPS() const { return m_wantedFPS; }
    float GetFrameTime() const { return m_frameTime; }
    float GetRemainingTime() const { return m_remainingTime; }
    bool IsStarted() const { return m_bStarted; }
    bool IsEnded() const { return m_bEnded; }

    // Held for a whole frame, by the window table operations, by EndRendering and by a scene-file parse.
    // First in the lock order: Root::sm_mutex, then a scene's lock (a main scene's before the scratch
    // scene merged into it), then the material manager's. No thread takes it while it holds one of the
    // others.
    static Velmor::MultiThreading::RecursiveMutex sm_mutex;

private:
    void _renderOneFrame(bool p_bForce);
    bool _preUpdate();
    void _update(bool p_bForce);
    bool _postUpdate();
    // Releases every object of the plug-in the managers still hold, on the calling thread.
    void _releasePluginObjects();

    PluginMap m_plugins;
    std::unique_ptr<RendererServer> m_pRendererServer;
    RenderWindowMap m_windows;
    Velmor::Utils::PreciseTimer m_timer;
    std::atomic<bool> m_bEnded{false};
    std::unique_ptr<Velmor::MultiThreading::Thread> m_pThread;
    unsigned int m_wantedFPS;
    float m_frameTime;
    std::atomic<float> m_remainingTime;
    std::atomic<bool> m_bStarted{false};

    static Root* sm_singleton;
};
} // namespace Velmor3D
