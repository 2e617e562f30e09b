#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/AnimatedObjectGroup.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/PreciseTimer.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/UniqueManager.h>

namespace Velmor3D
{
// The process-wide animated object groups by name, advanced once per frame by the time its own timer
// measured since the previous frame.
//
// The objects the animations move belong to scenes that the GUI thread changes while the engine thread
// animates them. The order between the two is the frame lock, Root::sm_mutex: the frame holds it while
// it advances the groups, the four operations below take it, and a host that changes a group, its
// animations or key frames, or moves an animated object while the engine thread runs, holds it too, as
// it does for lights. The scene's own operations (removals, merges) touch no position or orientation and
// need only the scene's lock, which they take. The collection operations inherited from the manager take
// no lock.
class VELMOR3D_API AnimationManager
    : public Velmor::Templates::UniqueManager<AnimatedObjectGroup, AnimationManager>
{
    friend class Velmor::Templates::UniqueManager<AnimatedObjectGroup, AnimationManager>;

public:
    using GroupPtr = Velmor::Templates::SharedPtr<AnimatedObjectGroup>;

    // The new group, logged "AnimatedObjectGroup %s added"; null for a name in use, logged "Can't add
    // AnimatedObjectGroup %s".
    static GroupPtr CreateAnimatedObjectGroup(const Velmor::String& p_name);
    // Advances every group, in name order, by the seconds since the previous call.
    static void Update();
    // The group count as 4 bytes, then each group (which stores nothing). False at the first failure.
    static bool Write(Velmor::Utils::File& p_file);
    // The group count, then for each one a group with an empty name, which stores nothing: the file
    // cannot give more than one group, and the reading stops at the first the manager refuses. False
    // when the count cannot be read.
    static bool Read(Velmor::Utils::File& p_file);

private:
    AnimationManager() = default;
    ~AnimationManager() = default;

    Velmor::Utils::PreciseTimer m_timer;
    float m_lastElapsed = 0.0f;
};
} // namespace Velmor3D
