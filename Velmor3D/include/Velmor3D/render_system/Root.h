#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Plugin.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <VelmorUtils/NonCopyable.h>
#include <VelmorUtils/PreciseTimer.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>
#include <memory>

namespace Velmor3D
{
// The engine's entry object: a host creates one, loads a render-system plug-in through it and lets it
// run the frames.
class VELMOR3D_API Root : public Velmor::Theory::noncopyable
{
public:
    using PluginMap = std::map<Velmor::String, Velmor::Templates::SharedPtr<Plugin>>;

    // A rate of 0 is taken as 1 frame per second.
    explicit Root(unsigned int p_wantedFPS = 1000);
    ~Root();

    static Root* GetSingletonPtr() { return sm_singleton; }

    RendererServer& GetRendererServer() { return *m_pRendererServer; }
    // Loads a plug-in once per name; a failure is logged as "Root :: LoadPlugin - Fail".
    void LoadPlugin(const Velmor::String& p_fileName);

    unsigned int GetWantedFPS() const { return m_wantedFPS; }
    float GetFrameTime() const { return m_frameTime; }

private:
    PluginMap m_plugins;
    std::unique_ptr<RendererServer> m_pRendererServer;
    Velmor::Utils::PreciseTimer m_timer;
    unsigned int m_wantedFPS;
    float m_frameTime;

    static Root* sm_singleton;
};
} // namespace Velmor3D
