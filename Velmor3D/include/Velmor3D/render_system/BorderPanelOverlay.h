#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/PanelOverlay.h>
#include <VelmorUtils/Point.h>

namespace Velmor3D
{
// A panel with a border: four strips along its edges, inside its rectangle, their widths in pixels,
// filled with the border material; the panel's material fills what they leave.
class VELMOR3D_API BorderPanelOverlay : public PanelOverlay
{
public:
    using Point4 = Velmor::Math::Point<float, 4>;

    BorderPanelOverlay(const Velmor::String& p_name, OverlayPtr p_pParent);
    ~BorderPanelOverlay() override;

    // Draws the bordered panel, then its children; nothing at all when it is not visible.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;

    // Without one, no strip is drawn.
    MaterialPtr GetBorderMaterial() const { return m_pBorderMaterial; }
    void SetBorderMaterial(MaterialPtr p_pMaterial) { m_pBorderMaterial = p_pMaterial; }

    float GetLeftBorderSize() const { return m_borderSize[0]; }
    float GetRightBorderSize() const { return m_borderSize[1]; }
    float GetTopBorderSize() const { return m_borderSize[2]; }
    float GetBottomBorderSize() const { return m_borderSize[3]; }
    void SetLeftBorderSize(float p_size) { m_borderSize[0] = p_size; }
    void SetRightBorderSize(float p_size) { m_borderSize[1] = p_size; }
    void SetTopBorderSize(float p_size) { m_borderSize[2] = p_size; }
    void SetBottomBorderSize(float p_size) { m_borderSize[3] = p_size; }
    // Left, right, top and bottom.
    Point4 GetBorderSize() const { return m_borderSize; }
    void SetBorderSize(const Point4& p_size) { m_borderSize = p_size; }

protected:
    MaterialPtr m_pBorderMaterial;
    Point4 m_borderSize;
};
} // namespace Velmor3D
