#pragma once

#include <Velmor3D/render_system/SceneNodeRenderer.h>

namespace Lumen
{
// Places a node for its geometries and children: its position, its rotation matrix read column by column,
// then its scale, on top of its parent's placement.
class GlSceneNodeRenderer : public Velmor3D::SceneNodeRenderer
{
public:
    void ApplyTransformations() override;
    void RemoveTransformations() override;
};
} // namespace Lumen
