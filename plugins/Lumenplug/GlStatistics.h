/*
 * Counts draws, objects, uploads and errors in static atomics that any thread may increment
 * without a lock. Draws gather in a running count until CountFrame publishes them, while Read
 * reports the published figure.
 */
#pragma once

#include "LumenplugStatistics.h"

#include <atomic>

namespace Lumen
{
// The process-wide counts behind LumenplugStatistics.
class GlStatistics
{
public:
    static void CountDrawCall() { ++sm_uiFrameDrawCalls; }
    // The frame's draw calls become the last frame's.
    static void CountFrame();
    static void CountObjectMade()
    {
        // The made count only grows, while the held one also falls: five made and two deleted
        // leave 5 and 3.
        ++sm_uiObjectsMade;
        ++sm_uiObjectsHeld;
    }
    // The count must not exceed the objects held, or the unsigned value wraps round to a huge one.
    static void CountObjectsDeleted(unsigned int p_uiCount) { sm_uiObjectsHeld -= p_uiCount; }
    static void CountUpload() { ++sm_uiUploads; }
    static void CountError() { ++sm_uiErrors; }
    static void Read(LumenplugStatistics& p_statistics);

private:
    static std::atomic<unsigned int> sm_uiFrames;
    static std::atomic<unsigned int> sm_uiFrameDrawCalls;
    static std::atomic<unsigned int> sm_uiDrawCalls;
    static std::atomic<unsigned int> sm_uiObjectsMade;
    static std::atomic<unsigned int> sm_uiObjectsHeld;
    static std::atomic<unsigned int> sm_uiUploads;
    static std::atomic<unsigned int> sm_uiErrors;
};
} // namespace Lumen
