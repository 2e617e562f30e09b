#include <Velmor3D/render_system/FrameListener.h>

#include <iterator>

namespace Velmor3D
{
void FrameListener::PostEvent(FrameEventPtr p_pEvent)
{
    std::vector<FrameEventPtr>* l_pQueue = p_pEvent.null() ? nullptr : _queue(p_pEvent->GetType());
    if (l_pQueue)
    {
        l_pQueue->push_back(p_pEvent);
    }
}

bool FrameListener::FireEvents(FrameEvent::eTYPE p_eType)
{
    std::vector<FrameEventPtr>* l_pQueue = _queue(p_eType);
    if (!l_pQueue)
    {
        return false;
    }
    // Taken out first, so that an event may post to its own queue without moving the one being run.
    std::vector<FrameEventPtr> l_events;
    l_events.swap(*l_pQueue);
    bool l_result = true;
    for (auto l_it = l_events.begin(); l_result && l_it != l_events.end(); ++l_it)
    {
        l_result = (*l_it)->Apply();
    }
    return l_result;
}

std::vector<FrameListener::FrameEventPtr>* FrameListener::_queue(FrameEvent::eTYPE p_eType)
{
    const int l_index = p_eType;
    return l_index >= 0 && l_index < int(std::size(m_queues)) ? &m_queues[l_index] : nullptr;
}
} // namespace Velmor3D
