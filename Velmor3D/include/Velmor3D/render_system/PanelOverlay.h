#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Overlay.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
class Material;

// A rectangle filled with the first pass of its material.
class VELMOR3D_API PanelOverlay : public Overlay
{
public:
    using MaterialPtr = Velmor::Templates::SharedPtr<Material>;

    PanelOverlay(const Velmor::String& p_name, OverlayPtr p_pParent);
    ~PanelOverlay() override;

    // Draws the panel, then its children; nothing at all when it is not visible.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;

    MaterialPtr GetMaterial() const { return m_pMaterial; }
    void SetMaterial(MaterialPtr p_pMaterial) { m_pMaterial = p_pMaterial; }

protected:
    MaterialPtr m_pMaterial;
};
} // namespace Velmor3D
