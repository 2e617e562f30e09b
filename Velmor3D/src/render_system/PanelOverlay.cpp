/*
 * Draws a plain panel through the renderer and then its children; while it is hidden, neither the
 * panel nor its children are drawn.
 */
#include <Velmor3D/render_system/PanelOverlay.h>
#include <Velmor3D/scene/Material.h>

using Velmor::String;

namespace Velmor3D
{
PanelOverlay::PanelOverlay(const String& p_name, OverlayPtr p_pParent) : Overlay(p_name, p_pParent) {}

PanelOverlay::~PanelOverlay() = default;

void PanelOverlay::Apply(eDRAW_TYPE p_eDisplayMode)
{
    if (!m_bVisible)
    {
        return;
    }
    m_pRenderer->DrawPanel();
    _applyChildren(p_eDisplayMode);
}
} // namespace Velmor3D
