#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A render-system plug-in's driver, registered with the root's renderer server.
class VELMOR3D_API RendererDriver
{
public:
    virtual ~RendererDriver();
    virtual Velmor::String GetName() const = 0;
    // Creates the render system and sets RenderSystem::sm_singleton and Pipeline::sm_singleton; called
    // once, before the first drawable object is built.
    virtual RenderSystem* CreateRenderSystem() = 0;
};
} // namespace Velmor3D
