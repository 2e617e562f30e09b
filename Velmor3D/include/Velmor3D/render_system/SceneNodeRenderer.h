#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Places a scene node for its geometries and children.
class VELMOR3D_API SceneNodeRenderer : public Renderer<SceneNode, SceneNodeRenderer>
{
public:
    virtual void ApplyTransformations() = 0;
    virtual void RemoveTransformations() = 0;

protected:
    SceneNodeRenderer() = default;
};
} // namespace Velmor3D
