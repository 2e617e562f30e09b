#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Lumen
{
// Graphics work asked for on a thread where no context of the plug-in is current: creations, uploads and
// deletions wait here for the start of the next frame, on the thread that renders it. Any thread may
// push; nobody waits for the other thread beyond the push itself.
class GlWorkQueue
{
public:
    using Work = std::function<void()>;

    void Push(Work p_work);
    // A context of the plug-in is current. Work pushed meanwhile waits for the next run.
    void Run();
    // What is left is dropped: nothing can run it any more.
    void Clear();

private:
    std::mutex m_mutex;
    std::vector<Work> m_works;
};
} // namespace Lumen
