#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Uploads and binds a texture unit's image.
class VELMOR3D_API TextureRenderer : public Renderer<TextureUnit, TextureRenderer>
{
public:
    virtual void Cleanup() {}
    virtual void Initialise() = 0;
    virtual void Apply() = 0;
    virtual void Remove() = 0;

protected:
    TextureRenderer() = default;
};
} // namespace Velmor3D
