#pragma once

#include "GlObjectRegistry.h"

#include <memory>

namespace Lumen
{
class GlRenderSystem;

// One 2D texture object with mipmaps, repeated, made from 32-bit pixels (red, green, blue, alpha, the
// bottom row first, as images hold them). Shared with the uploads queued for it, so that it outlives a
// renderer that goes before its upload runs.
class GlTexture : public std::enable_shared_from_this<GlTexture>
{
public:
    explicit GlTexture(GlRenderSystem& p_system) : m_system(p_system) {}

    // The pixels replace the image now when a context is current, or in the next frame from a copy.
    void Upload(unsigned int p_uiWidth, unsigned int p_uiHeight, const unsigned char* p_pixels);
    // False without an image.
    bool Bind() const;
    void Release() { m_pObject.reset(); }

private:
    void _upload(unsigned int p_uiWidth, unsigned int p_uiHeight, const unsigned char* p_pixels);

    GlRenderSystem& m_system;
    GlObjectRegistry::ObjectPtr m_pObject;
};
} // namespace Lumen
