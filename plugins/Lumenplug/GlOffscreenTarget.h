#pragma once

#include <epoxy/gl.h>

#include <memory>

namespace Lumen
{
class GlObject;
class GlObjectRegistry;

// A framebuffer with a depth buffer of its own, for a window whose visual has none: a frame is drawn into
// it and copied to the window at its end. The framebuffer belongs to the context it was made in, and goes
// with it; its colour and depth buffers are objects of the plug-in's registry.
class GlOffscreenTarget
{
public:
    explicit GlOffscreenTarget(GlObjectRegistry& p_objects) : m_objects(p_objects) {}
    GlOffscreenTarget(const GlOffscreenTarget&) = delete;
    GlOffscreenTarget& operator=(const GlOffscreenTarget&) = delete;

    // A context is current: whether it has framebuffer objects and their copies.
    static bool IsSupported();

    // The context the target was made in, or a new one, is current. The target, made or resized to that
    // size first, takes the drawing and the reading: GL_FRAMEBUFFER_COMPLETE. One that cannot be complete
    // goes, and answers its status.
    GLenum Bind(int p_iWidth, int p_iHeight);
    // Copies the picture to the window's own framebuffer, which takes the drawing and the reading again.
    void CopyToWindow();
    // Gives its buffers back; the framebuffer is forgotten, since only its own context knows it.
    void Release();

private:
    GlObjectRegistry& m_objects;
    GLuint m_uiFramebuffer = 0;
    std::shared_ptr<GlObject> m_pColour;
    std::shared_ptr<GlObject> m_pDepth;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iMaximum = 1;
};
} // namespace Lumen
