#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <VelmorUtils/SharedPtr.h>

#include <vector>

namespace Velmor3D
{
// The three event queues of one render window, one per point of the frame, each in posting order.
// It takes no lock: a host that posts from another thread must not overlap a firing of the same listener.
class VELMOR3D_API FrameListener
{
public:
    using FrameEventPtr = Velmor::Templates::SharedPtr<FrameEvent>;

    // A null event, or one whose type is no point of the frame, is dropped.
    void PostEvent(FrameEventPtr p_pEvent);
    // Runs the type's queue in order until an event answers false, then empties the whole queue; true for
    // an empty queue, false for an unknown type. Events posted while the queue runs wait for its next
    // firing.
    bool FireEvents(FrameEvent::eTYPE p_eType);

private:
    std::vector<FrameEventPtr>* _queue(FrameEvent::eTYPE p_eType);

    std::vector<FrameEventPtr> m_queues[3];
};
} // namespace Velmor3D
