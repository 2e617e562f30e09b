#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/render_system/ShaderManager.h>

#include <algorithm>

using Velmor::String;

namespace Velmor3D
{
Root* Root::sm_singleton = nullptr;

Root::Root(unsigned int p_wantedFPS)
    : m_pRendererServer(new RendererServer), m_wantedFPS(std::max(p_wantedFPS, 1u)),
      m_frameTime(1.0f / static_cast<float>(m_wantedFPS))
{
    sm_singleton = this;
    ShaderManager::GetSingleton();
    m_timer.Time();
}

Root::~Root()
{
    if (RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr())
    {
        l_pRenderSystem->Cleanup();
    }
    // Shader programs and GPU-side buffers are objects of the plug-in: none may outlive its code.
    ShaderManager::ClearShaders();
    ShaderManager::GetSingleton().Update();
    BufferManager::Cleanup();
    BufferManager::Update();
    // The drivers are the plug-ins' objects: they go before the libraries that hold their code.
    m_pRendererServer.reset();
    m_plugins.clear();
    sm_singleton = nullptr;
}

void Root::LoadPlugin(const String& p_fileName)
{
    if (m_plugins.find(p_fileName) != m_plugins.end())
    {
        return;
    }
    // Declared before the attempt so that, on a failure, the library is unloaded only after the drivers
    // its registration may have added are gone.
    Velmor::Templates::SharedPtr<Plugin> l_pPlugin;
    const unsigned int l_uiDriverCount = m_pRendererServer->GetDriverCount();
    try
    {
        l_pPlugin.reset(new Plugin(p_fileName));
        l_pPlugin->RegisterPlugin(*this);
        m_plugins.emplace(p_fileName, l_pPlugin);
    }
    catch (...)
    {
        m_pRendererServer->_removeDriversFrom(l_uiDriverCount);
        Log::LogMessage("Root :: LoadPlugin - Fail");
    }
}
} // namespace Velmor3D
