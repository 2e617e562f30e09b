#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/UniqueManager.h>

namespace Velmor3D
{
// The process-wide scenes by name. No lock of its own: each scene has its own.
class VELMOR3D_API SceneManager : public Velmor::Templates::UniqueManager<Scene, SceneManager>
{
    friend class Velmor::Templates::UniqueManager<Scene, SceneManager>;

public:
    // The scene of that name, made and managed when there is none.
    static Velmor::Templates::SharedPtr<Scene> CreateElement(const Velmor::String& p_name);
    // Clears every managed scene; the scenes stay managed.
    static void ClearScenes();

private:
    SceneManager() = default;
    ~SceneManager() = default;
};
} // namespace Velmor3D
