#pragma once

#include <Velmor3D/render_system/WindowRenderer.h>

#include <atomic>
#include <memory>

namespace Lumen
{
class GlRenderSystem;
class GlxDisplay;

// The context of one X window: made on the thread that renders the window's first frame, current from
// StartRender to EndRender only, so that whichever thread renders the next frame can take it. A window
// that is gone renders its frames on the spare context, unseen, so that their work is still done.
class GlWindowRenderer : public Velmor3D::WindowRenderer
{
public:
    explicit GlWindowRenderer(GlRenderSystem& p_system) : m_system(p_system) {}
    ~GlWindowRenderer() override;

    // The context goes; the next frame makes a new one.
    void Cleanup() override;
    // Takes the window's X identifier and size; no X call here, on the host's thread.
    void Initialise() override;
    void StartRender() override;
    void EndRender() override;
    // Recorded; the next frame follows it.
    void Resize(int p_width, int p_height) override;

private:
    GlRenderSystem& m_system;
    std::shared_ptr<GlxDisplay> m_pDisplay;
    unsigned long m_window = 0;
    std::atomic<int> m_iWidth{0};
    std::atomic<int> m_iHeight{0};
    bool m_bInFrame = false;
    bool m_bOnSpare = false;
};
} // namespace Lumen
