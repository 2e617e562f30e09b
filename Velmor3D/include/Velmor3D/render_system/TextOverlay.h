#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Overlay.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A caption over the scene. The render systems have no font: it draws nothing, nor do its children.
class VELMOR3D_API TextOverlay : public Overlay
{
public:
    TextOverlay(const Velmor::String& p_name, OverlayPtr p_pParent);
    ~TextOverlay() override;

    void Apply(eDRAW_TYPE p_eDisplayMode) override;

    const Velmor::String& GetCaption() const { return m_caption; }
    void SetCaption(const Velmor::String& p_caption) { m_caption = p_caption; }

private:
    Velmor::String m_caption;
};
} // namespace Velmor3D
