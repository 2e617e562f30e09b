/*
 * Hooks an OpenGL renderer driver into the engine's root and hands running counts to a host that
 * measures.
 */
#include "GlRendererDriver.h"
#include "GlStatistics.h"

#include <Velmor3D/render_system/Root.h>

// The plug-in's entry points, looked up by these names.

extern "C" __attribute__((visibility("default"))) void GetRequiredVersion(int& p_version)
{
    p_version = 1;
}

extern "C" __attribute__((visibility("default"))) void RegisterPlugin(Velmor3D::Root& p_root)
{
    // The driver's code lives in this library, so the driver must be gone before the library is
    // unloaded.
    p_root.GetRendererServer().AddRendererDriver(
        Velmor::Templates::SharedPtr<Velmor3D::RendererDriver>(new Lumen::GlRendererDriver));
}

extern "C" __attribute__((visibility("default"))) void
LumenplugGetStatistics(LumenplugStatistics& p_statistics)
{
    Lumen::GlStatistics::Read(p_statistics);
}
