#pragma once

#include <memory>

namespace Lumen
{
// The plug-in's own connection to the X server and its GLX contexts: one per X window handed over, made
// from a configuration of the window's own visual, all sharing their objects with a spare context that
// lives on a hidden window of the plug-in's, so that objects can be made and deleted whatever became of
// the host's windows. The X and GLX calls of the plug-in are all here; X errors they cause on this
// connection are caught and turn into results, never into the host's error handler.
class GlxDisplay
{
public:
    enum eBINDING
    {
        eFailed = 0,
        // The context was current before.
        eBound = 1,
        // The context is new: its state is the default one.
        eCreated = 2,
    };

    // The display the DISPLAY variable names; null, logged, when there is none.
    static std::shared_ptr<GlxDisplay> Open();
    ~GlxDisplay();
    GlxDisplay(const GlxDisplay&) = delete;
    GlxDisplay& operator=(const GlxDisplay&) = delete;

    // Whether one of this display's contexts is current on the calling thread.
    bool IsCurrent() const;
    // The number of the context current on the calling thread, 0 for none. Every context made gets a number
    // of its own, never given again: what a context holds alone (its vertex array objects) is known by it.
    unsigned int GetCurrentContext() const;
    // Makes the context of that window current on the calling thread, creating it the first time. A
    // window that is gone, or whose visual has no GLX configuration, fails (logged once).
    eBINDING Bind(unsigned long p_window);
    // Whether the configuration the window's context was made from has a depth buffer; false while the
    // window has no context.
    bool HasDepthBuffer(unsigned long p_window);
    // Shows what was drawn in the window, then leaves the calling thread without context.
    void Present(unsigned long p_window);
    // Destroys the window's context; the window may be gone. Answers the context's number, 0 when the window
    // had none.
    unsigned int Forget(unsigned long p_window);
    // Makes the spare context current; it exists once a window's context was made.
    eBINDING BindSpare();
    // Leaves the calling thread without context.
    void Release();

private:
    struct Impl;

    explicit GlxDisplay(std::unique_ptr<Impl> p_pImpl);

    std::unique_ptr<Impl> m_pImpl;
};
} // namespace Lumen
