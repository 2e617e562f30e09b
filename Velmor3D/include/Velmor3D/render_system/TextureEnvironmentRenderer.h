#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Sets a texture unit's combiner.
class VELMOR3D_API TextureEnvironmentRenderer
    : public Renderer<TextureEnvironment, TextureEnvironmentRenderer>
{
public:
    virtual void Apply() = 0;

protected:
    TextureEnvironmentRenderer() = default;
};
} // namespace Velmor3D
