#pragma once

#include <Velmor3D/Export.h>

namespace Velmor3D
{
// A one-shot piece of work a host hands to the engine thread, run at a fixed point of the next frame of
// one render window. Hosts derive their events from it.
class VELMOR3D_API FrameEvent
{
public:
    // The point of the frame at which the event runs.
    enum eTYPE
    {
        // Before anything is drawn.
        ePreRender = 0,
        // Right after the scene is drawn, with the camera still applied.
        eQueueRender = 1,
        // After the frame.
        ePostRender = 2,
    };

    explicit FrameEvent(eTYPE p_eType) : m_eType(p_eType) {}
    FrameEvent(const FrameEvent&) = default;
    FrameEvent& operator=(const FrameEvent&) = default;
    virtual ~FrameEvent();

    // False stops the rest of the queue.
    virtual bool Apply() = 0;

    eTYPE GetType() const { return m_eType; }

private:
    eTYPE m_eType;
};
} // namespace Velmor3D
