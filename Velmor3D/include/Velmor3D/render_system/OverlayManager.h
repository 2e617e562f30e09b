#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Overlay.h>
#include <VelmorUtils/AutoSingleton.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// The top-level overlays, drawn in ascending key order by RenderOverlays, which a host calls from an
// after-scene frame event. It takes no lock: a host changes it on the thread that renders, or under the
// root's lock.
class VELMOR3D_API OverlayManager : public Velmor::Theory::AutoSingleton<OverlayManager>
{
    friend class Velmor::Theory::AutoSingleton<OverlayManager>;

public:
    using OverlayPtr = Overlay::OverlayPtr;
    using OverlayPtrMap = Overlay::OverlayPtrMap;
    using OverlayPtrStrMap = std::map<Velmor::String, OverlayPtr>;

    // Drawn under p_iKey and found by its name. Refused, with a log line, for a null overlay, a child of
    // another overlay, a key or a name that is taken.
    bool AddOverlay(OverlayPtr p_pOverlay, int p_iKey);
    // False when no overlay has that name.
    bool RemoveOverlay(const Velmor::String& p_name);
    // The overlays' renderers are the plug-in's: the root empties the manager before it unloads it.
    void Clear();
    OverlayPtr GetOverlay(const Velmor::String& p_name) const;

    // Between the render system's overlay brackets, even with no overlay to draw.
    void RenderOverlays();

    const OverlayPtrMap& GetOverlays() const { return m_overlays; }

private:
    OverlayManager() = default;
    ~OverlayManager() = default;

    OverlayPtrMap m_overlays;
    OverlayPtrStrMap m_overlaysByName;
};
} // namespace Velmor3D
