#pragma once

#include <Velmor3D/render_system/SceneNodeRenderer.h>

namespace Lumen
{
class GlRenderSystem;

// Places a node for its geometries and children: its position, its rotation matrix read column by column,
// then its scale, on top of its parent's placement.
class GlSceneNodeRenderer : public Velmor3D::SceneNodeRenderer
{
public:
    explicit GlSceneNodeRenderer(GlRenderSystem& p_system) : m_system(p_system) {}

    void ApplyTransformations() override;
    void RemoveTransformations() override;

private:
    GlRenderSystem& m_system;
};
} // namespace Lumen
