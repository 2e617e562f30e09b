/*
 * Holds the atomic counters and turns the running draw count into the last frame's figure.
 * CountFrame has to run once per frame for that figure to mean one frame; Read copies the counters
 * one by one, not as a single snapshot.
 */
#include "GlStatistics.h"

namespace Lumen
{
std::atomic<unsigned int> GlStatistics::sm_uiFrames{0};
std::atomic<unsigned int> GlStatistics::sm_uiFrameDrawCalls{0};
std::atomic<unsigned int> GlStatistics::sm_uiDrawCalls{0};
std::atomic<unsigned int> GlStatistics::sm_uiObjectsMade{0};
std::atomic<unsigned int> GlStatistics::sm_uiObjectsHeld{0};
std::atomic<unsigned int> GlStatistics::sm_uiUploads{0};
std::atomic<unsigned int> GlStatistics::sm_uiErrors{0};

void GlStatistics::CountFrame()
{
    ++sm_uiFrames;
    // The exchange reads and clears in one step, so a draw counted from another thread meanwhile
    // falls into one frame or the next and is not lost.
    sm_uiDrawCalls = sm_uiFrameDrawCalls.exchange(0);
}

void GlStatistics::Read(LumenplugStatistics& p_statistics)
{
    p_statistics.m_uiFrames = sm_uiFrames;
    p_statistics.m_uiDrawCalls = sm_uiDrawCalls;
    p_statistics.m_uiObjectsMade = sm_uiObjectsMade;
    p_statistics.m_uiObjectsHeld = sm_uiObjectsHeld;
    p_statistics.m_uiUploads = sm_uiUploads;
    p_statistics.m_uiErrors = sm_uiErrors;
}
} // namespace Lumen
