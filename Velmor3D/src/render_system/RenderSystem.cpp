#include <Velmor3D/render_system/RenderSystem.h>

namespace Velmor3D
{
RenderSystem* RenderSystem::sm_singleton = nullptr;
bool RenderSystem::sm_initialised = false;
bool RenderSystem::sm_useShaders = false;
bool RenderSystem::sm_useMultiTexturing = false;

RenderSystem::RenderSystem() = default;

// Nothing may reach a render system whose plug-in is going away.
RenderSystem::~RenderSystem()
{
    if (sm_singleton == this)
    {
        sm_singleton = nullptr;
        sm_initialised = false;
        sm_useShaders = false;
        sm_useMultiTexturing = false;
    }
}
} // namespace Velmor3D
