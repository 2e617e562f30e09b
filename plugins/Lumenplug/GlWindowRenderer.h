#pragma once

#include "GlOffscreenTarget.h"

#include <Velmor3D/render_system/WindowRenderer.h>

#include <atomic>
#include <memory>

namespace Lumen
{
class GlRenderSystem;
class GlxDisplay;

// The context of one X window: made on the thread that renders the window's first frame, current from
// StartRender to EndRender only, so that whichever thread renders the next frame can take it. A window
// that is gone renders its frames on the spare context, unseen, so that their work is still done. A
// window whose visual has no depth buffer is drawn through an off-screen target that has one.
class GlWindowRenderer : public Velmor3D::WindowRenderer
{
public:
    explicit GlWindowRenderer(GlRenderSystem& p_system);
    ~GlWindowRenderer() override;

    // The context goes; the next frame makes a new one.
    void Cleanup() override;
    // Takes the window's X identifier and size; no X call here, on the host's thread.
    void Initialise() override;
    void StartRender() override;
    void EndRender() override;
    // Recorded, on the host's thread; the next frame follows it.
    void Resize(int p_width, int p_height) override;

    // A context of the plug-in is current: the off-screen target gives its buffers back.
    void ReleaseTarget();

private:
    // Width and height in one value: the thread that renders takes both from the same Resize.
    struct Size
    {
        int m_iWidth;
        int m_iHeight;
    };
    static_assert(std::atomic<Size>::is_always_lock_free, "the size is read without waiting");

    // The window's context is new: whether its frames go through the off-screen target, logged.
    void _chooseTarget();

    GlRenderSystem& m_system;
    std::shared_ptr<GlxDisplay> m_pDisplay;
    unsigned long m_window = 0;
    std::atomic<Size> m_size{Size{0, 0}};
    GlOffscreenTarget m_target;
    bool m_bInFrame = false;
    bool m_bOnSpare = false;
    // For the window's context: the frames go through the target.
    bool m_bThroughTarget = false;
    // For this frame.
    bool m_bOnTarget = false;
};
} // namespace Lumen
