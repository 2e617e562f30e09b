#pragma once

// What the plug-in reports through its "LumenplugGetStatistics" entry point, for hosts that measure it.
// Counts are process-wide, over every render system the library made.
struct LumenplugStatistics
{
    // Window frames rendered.
    unsigned int m_uiFrames;
    // Draw calls of the last window frame.
    unsigned int m_uiDrawCalls;
    // Graphics objects (buffers, textures, shaders, programs, renderbuffers) made, and those not yet
    // deleted.
    unsigned int m_uiObjectsMade;
    unsigned int m_uiObjectsHeld;
    // Buffers and textures filled with data.
    unsigned int m_uiUploads;
    // Errors the graphics interface reported at the ends of frames.
    unsigned int m_uiErrors;
};

using LumenplugGetStatisticsFunction = void (*)(LumenplugStatistics& p_statistics);
