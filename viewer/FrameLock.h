#pragma once

#include <Velmor3D/render_system/Root.h>
#include <VelmorUtils/ScopedLock.h>

// Orders an edit of the GUI thread with the engine thread's frames: while it is held no frame runs, so
// nothing the engine walks changes under it. Held only around engine calls, never across a dialog, and
// taken before the material manager's lock, as the engine takes them. Some of those calls read the file
// they are given: a shader program reads its sources, and a texture unit decodes its image into the
// image manager, which the engine thread fills and empties too and which has no lock but this one.
class FrameLock : public Velmor::MultiThreading::ScopedLock
{
public:
    FrameLock() : ScopedLock(Velmor3D::Root::sm_mutex, true) {}
};
