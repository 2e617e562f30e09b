/*
 * Owns the windows, the plug-ins and the driver list, and runs the frames, either from its own
 * thread after StartRendering or one by one through RenderOneFrame. Both ways end in
 * _renderOneFrame, which asks the windows for consent, advances the animations, draws and closes
 * the frame. The recursive sm_mutex covers the window map and the frame, so methods that hold it
 * can call others that take it again. Shutdown order matters: objects made by plug-ins are
 * released before the drivers, and the drivers before the libraries.
 */
#include "FrameTiming.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/OverlayManager.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/scene/AnimationManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/SceneManager.h>
#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/ScopedLock.h>

#include <algorithm>
#include <chrono>
#include <thread>

using Velmor::String;
using Velmor::MultiThreading::ScopedLock;
using Velmor::MultiThreading::Thread;
using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
Root* Root::sm_singleton = nullptr;
Velmor::MultiThreading::RecursiveMutex Root::sm_mutex;

// A wanted rate of 0 is raised to 1, which keeps the division finite: 0 gives a frame time of 1
// second, 50 gives 0.02.
Root::Root(unsigned int p_wantedFPS)
    : m_pRendererServer(new RendererServer), m_wantedFPS(std::max(p_wantedFPS, 1u)),
      m_frameTime(1.0f / static_cast<float>(m_wantedFPS)), m_remainingTime(m_frameTime)
{
    sm_singleton = this;
    // Asking for the managers here creates them now rather than at some first use during a frame.
    MaterialManager::GetSingleton();
    MeshManager::GetSingleton();
    SceneManager::GetSingleton();
    AnimationManager::GetSingleton();
    ShaderManager::GetSingleton();
    // Built before a root held in a static, so that it is destroyed after the root empties it at exit.
    BufferManager::GetSingleton();
    OverlayManager::GetSingleton();
    m_timer.Time();
}

Root::~Root()
{
    // EndRendering returns at once when the thread was never started, so the release below cannot
    // count on it and clears the managers itself.
    if (!m_bEnded)
    {
        EndRendering();
    }
    m_bEnded = true;
    _releasePluginObjects();
    if (RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr())
    {
        l_pRenderSystem->Cleanup();
    }
    m_windows.clear();
    // The drivers are the plug-ins' objects: they go before the libraries that hold their code.
    m_pRendererServer.reset();
    m_plugins.clear();
    sm_singleton = nullptr;
}

void Root::LoadPlugin(const String& p_fileName)
{
    // A plug-in already loaded under this name is left alone, so it does not register its drivers
    // twice.
    if (m_plugins.find(p_fileName) != m_plugins.end())
    {
        return;
    }
    // Declared before the attempt so that, on a failure, the library is unloaded only after the drivers
    // its registration may have added are gone.
    SharedPtr<Plugin> l_pPlugin;
    const unsigned int l_uiDriverCount = m_pRendererServer->GetDriverCount();
    try
    {
        l_pPlugin.reset(new Plugin(p_fileName));
        l_pPlugin->RegisterPlugin(*this);
        m_plugins.emplace(p_fileName, l_pPlugin);
    }
    catch (...)
    {
        // Drivers are appended, so cutting the list back to the earlier count removes just those
        // of this attempt: with two before and a third added ahead of the exception, the list
        // returns to two. The exception stops here, and the caller is told only through the log.
        m_pRendererServer->_removeDriversFrom(l_uiDriverCount);
        Log::LogMessage("Root :: LoadPlugin - Fail");
    }
}

SharedPtr<RenderWindow> Root::CreateRenderWindow(SharedPtr<Scene> p_pScene, void* p_hWnd, int p_iWidth,
                                                 int p_iHeight, Viewport::eTYPE p_eType,
                                                 ProjectionDirection p_eLook)
{
    // Locked before the construction, because the constructor takes its index from an unprotected
    // static counter, and the map must not change while the render thread walks it.
    ScopedLock l_lock(sm_mutex, true);
    SharedPtr<RenderWindow> l_pWindow(
        new RenderWindow(p_pScene, p_hWnd, p_iWidth, p_iHeight, p_eType, p_eLook));
    m_windows.emplace(l_pWindow->GetIndex(), l_pWindow);
    return l_pWindow;
}

bool Root::RemoveRenderWindow(SharedPtr<RenderWindow> p_pWindow)
{
    if (p_pWindow.null())
    {
        return false;
    }
    ScopedLock l_lock(sm_mutex, true);
    const auto l_it = m_windows.find(p_pWindow->GetIndex());
    // The index is not enough: a copied window bears the index of its source, so the pointer must
    // match as well before the entry is erased.
    if (l_it == m_windows.end() || l_it->second != p_pWindow)
    {
        return false;
    }
    m_windows.erase(l_it);
    return true;
}

bool Root::RemoveRenderWindow(unsigned int p_uiIndex)
{
    ScopedLock l_lock(sm_mutex, true);
    SharedPtr<RenderWindow> l_pRemoved;
    return Velmor::Templates::RemoveFromMap(m_windows, p_uiIndex, l_pRemoved);
}

void Root::RemoveAllRenderWindows()
{
    ScopedLock l_lock(sm_mutex, true);
    m_windows.clear();
}

void Root::StartRendering()
{
    if (m_bStarted)
    {
        return;
    }
    // The thread is created suspended so that m_bStarted is already true when it runs its first
    // frame. If creation fails the flag stays false and RenderOneFrame remains usable.
    m_pThread.reset(
        Velmor::MultiThreading::NewThread(&Root::MainLoop, this, Thread::eCreateSuspended, nullptr));
    if (m_pThread && m_pThread->GetHandle())
    {
        m_bStarted = true;
        m_pThread->Resume();
    }
}

void Root::EndRendering()
{
    {
        ScopedLock l_lock(sm_mutex, true);
        if (!m_bStarted)
        {
            return;
        }
        // These calls come before the last forced frame, because the windows call the managers'
        // Update while drawing, and that is where queued releases are carried out.
        MaterialManager::DeleteAll();
        SceneManager::ClearScenes();
        ShaderManager::ClearShaders();
        BufferManager::Cleanup();
        _renderOneFrame(true);
        m_bEnded = true;
    }
    // The lock is given back before the join: an engine thread waiting for it takes it, finds the end
    // flag and leaves without rendering.
    m_pThread.reset();
    // The render thread is gone by now, so the managers can be emptied without a frame still using
    // their content.
    ScopedLock l_lock(sm_mutex, true);
    m_bStarted = false;
    MaterialManager::Clear();
    SceneManager::Clear();
    MeshManager::Clear();
    AnimationManager::Clear();
}

void Root::RenderOneFrame()
{
    // While the thread runs, frames belong to it, and a call from outside does nothing.
    if (m_bStarted)
    {
        return;
    }
    _renderOneFrame(true);
}

unsigned int Root::MainLoop(void* p_pRoot)
{
    Root* l_pRoot = static_cast<Root*>(p_pRoot);
    while (!l_pRoot->m_bEnded)
    {
        {
            ScopedLock l_lock(sm_mutex, true);
            // Tested again under the lock: EndRendering may have set the flag while this thread
            // waited for the mutex, and its last frame must not be followed by another.
            if (l_pRoot->m_bEnded)
            {
                break;
            }
            l_pRoot->_renderOneFrame(false);
        }
        // The sleep lies outside the lock's block, which leaves other threads time to add or
        // remove windows between frames.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(FrameSleepMilliseconds(l_pRoot->m_remainingTime)));
    }
    return 0;
}

void Root::_renderOneFrame(bool p_bForce)
{
    ScopedLock l_lock(sm_mutex, true);
    if (_preUpdate())
    {
        _update(p_bForce);
        _postUpdate();
    }
}

// Stops at the first window that refuses, and the frame is then skipped for the whole set, not
// just for that window.
bool Root::_preUpdate()
{
    bool l_bResult = true;
    for (auto l_it = m_windows.begin(); l_it != m_windows.end() && l_bResult; ++l_it)
    {
        l_bResult = l_it->second->PreRender();
    }
    return l_bResult;
}

void Root::_update(bool p_bForce)
{
    // Advanced once per frame and ahead of the windows, so that several windows show the same
    // moment and speed does not depend on their number.
    AnimationManager::Update();
    for (const auto& l_window : m_windows)
    {
        l_window.second->RenderOneFrame(m_frameTime, p_bForce);
    }
    // What is left of the frame's time, used by MainLoop for its sleep: a frame time of 0.04 with
    // 0.01 on the timer leaves 0.03.
    m_remainingTime = m_frameTime - static_cast<float>(m_timer.Time());
}

// After a refusal the windows that follow are not asked, so their redraw requests stay set for the
// next frame.
bool Root::_postUpdate()
{
    bool l_bResult = true;
    for (auto l_it = m_windows.begin(); l_it != m_windows.end() && l_bResult; ++l_it)
    {
        l_bResult = l_it->second->PostRender();
    }
    return l_bResult;
}

// Queues the objects, then calls Update directly, since no later frame will do it. It must run
// while the plug-ins are still loaded, because the destructors it sets off may be code of theirs.
void Root::_releasePluginObjects()
{
    ScopedLock l_lock(sm_mutex, true);
    MaterialManager::DeleteAll();
    MaterialManager::Update();
    MaterialManager::Clear();
    SceneManager::ClearScenes();
    SceneManager::Clear();
    MeshManager::Clear();
    // The groups hold the geometries they animate, and with them meshes whose renderers are the plug-in's.
    AnimationManager::Clear();
    ShaderManager::ClearShaders();
    // ClearShaders only moves the programs to the waiting list; this call lets go of them.
    ShaderManager::GetSingleton().Update();
    BufferManager::Cleanup();
    BufferManager::Update();
    OverlayManager::GetSingleton().Clear();
}
} // namespace Velmor3D
