/*
 * Hands out scenes by name, making one only when the name is not registered yet, and can empty the
 * registered scenes without removing their entries.
 */
#include <Velmor3D/scene/SceneManager.h>

using Velmor::String;
using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
SharedPtr<Scene> SceneManager::CreateElement(const String& p_name)
{
    SharedPtr<Scene> l_pScene = GetElementByName(p_name);
    if (l_pScene.null())
    {
        l_pScene.reset(new Scene(p_name));
        AddElement(l_pScene);
    }
    return l_pScene;
}

void SceneManager::ClearScenes()
{
    for (const auto& l_entry : GetSingleton().m_elements)
    {
        l_entry.second->ClearScene();
    }
}
} // namespace Velmor3D
