/*
 * Draws a bordered panel through the renderer and then its children, so a hidden panel hides its
 * whole subtree along with itself.
 */
#include <Velmor3D/render_system/BorderPanelOverlay.h>
#include <Velmor3D/scene/Material.h>

using Velmor::String;

namespace Velmor3D
{
BorderPanelOverlay::BorderPanelOverlay(const String& p_name, OverlayPtr p_pParent)
    : PanelOverlay(p_name, p_pParent)
{
}

BorderPanelOverlay::~BorderPanelOverlay() = default;

void BorderPanelOverlay::Apply(eDRAW_TYPE p_eDisplayMode)
{
    if (!m_bVisible)
    {
        return;
    }
    m_pRenderer->DrawBorderPanel();
    _applyChildren(p_eDisplayMode);
}
} // namespace Velmor3D
