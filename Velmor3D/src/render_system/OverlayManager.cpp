/*
 * Keeps top-level overlays in two maps, one by draw key and one by name, and draws them between
 * the render system's begin and end calls. AddOverlay fills both maps or neither, and removal
 * empties both, so that lookup and drawing agree. An overlay with a parent is turned away, because
 * its parent's Apply already draws it.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/OverlayManager.h>
#include <Velmor3D/render_system/RenderSystem.h>

using Velmor::String;

namespace Velmor3D
{
bool OverlayManager::AddOverlay(OverlayPtr p_pOverlay, int p_iKey)
{
    if (p_pOverlay.null())
    {
        Log::LogMessage("AddOverlay - Can't add a null overlay");
        return false;
    }
    const char* l_name = p_pOverlay->GetName().c_str();
    if (!p_pOverlay->GetParent().null())
    {
        Log::LogMessage("AddOverlay - Can't add overlay %s - It is drawn by its parent %s", l_name,
                        p_pOverlay->GetParent()->GetName().c_str());
        return false;
    }
    if (m_overlaysByName.find(p_pOverlay->GetName()) != m_overlaysByName.end())
    {
        Log::LogMessage(
            "AddOverlay - Can't add overlay %s - Another overlay with the same name already exists", l_name);
        return false;
    }
    // The key map comes first because a taken key makes this insertion fail. The name was checked
    // above, so the insertion after it succeeds and a refusal leaves neither map changed.
    if (!m_overlays.emplace(p_iKey, p_pOverlay).second)
    {
        Log::LogMessage("AddOverlay - Can't add overlay %s - Another overlay is drawn under the key %d",
                        l_name, p_iKey);
        return false;
    }
    m_overlaysByName.emplace(p_pOverlay->GetName(), p_pOverlay);
    return true;
}

bool OverlayManager::RemoveOverlay(const String& p_name)
{
    const auto l_found = m_overlaysByName.find(p_name);
    if (l_found == m_overlaysByName.end())
    {
        return false;
    }
    // By identity: the key map holds the very overlay the name gave.
    for (auto l_it = m_overlays.begin(); l_it != m_overlays.end(); ++l_it)
    {
        if (l_it->second == l_found->second)
        {
            m_overlays.erase(l_it);
            break;
        }
    }
    // Erased last, because the loop above still compares against l_found.
    m_overlaysByName.erase(l_found);
    return true;
}

void OverlayManager::Clear()
{
    m_overlays.clear();
    m_overlaysByName.clear();
}

// An unknown name gives a null pointer, not an error.
OverlayManager::OverlayPtr OverlayManager::GetOverlay(const String& p_name) const
{
    const auto l_found = m_overlaysByName.find(p_name);
    return l_found == m_overlaysByName.end() ? OverlayPtr() : l_found->second;
}

void OverlayManager::RenderOverlays()
{
    // Without a render system there is nothing to draw on, and the begin and end calls are skipped
    // together.
    RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr();
    if (!l_pRenderSystem)
    {
        return;
    }
    l_pRenderSystem->BeginOverlaysRendering();
    for (const auto& l_overlay : m_overlays)
    {
        l_overlay.second->Apply(eTriangles);
    }
    l_pRenderSystem->EndOverlaysRendering();
}
} // namespace Velmor3D
