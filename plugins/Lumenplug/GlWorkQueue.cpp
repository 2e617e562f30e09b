/*
 * Collects closures under a mutex and runs them in push order outside it.
 */
#include "GlWorkQueue.h"

namespace Lumen
{
void GlWorkQueue::Push(Work p_work)
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    m_works.push_back(std::move(p_work));
}

void GlWorkQueue::Run()
{
    std::vector<Work> l_works;
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        l_works.swap(m_works);
    }
    for (const Work& l_work : l_works)
    {
        l_work();
    }
}

void GlWorkQueue::Clear()
{
    // Declared before the lock, so the dropped closures are destroyed after the mutex is released.
    std::vector<Work> l_works;
    std::lock_guard<std::mutex> l_lock(m_mutex);
    l_works.swap(m_works);
}
} // namespace Lumen
