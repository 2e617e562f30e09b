/*
 * Creates, advances, saves and restores the animation groups, taking Root's mutex in each method
 * so that a frame and a caller on another thread do not use the element map together. Root calls
 * Update once per frame with that mutex already held, which works because it is recursive.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/AnimationManager.h>
#include <VelmorUtils/ScopedLock.h>

#include <cstdint>

using Velmor::String;
using Velmor::MultiThreading::ScopedLock;
using Velmor::Utils::File;

namespace Velmor3D
{
AnimationManager::GroupPtr AnimationManager::CreateAnimatedObjectGroup(const String& p_name)
{
    ScopedLock l_lock(Root::sm_mutex, true);
    GroupPtr l_pGroup(new AnimatedObjectGroup(p_name));
    // AddElement can refuse the group; the caller then gets an empty pointer and the new group is
    // discarded.
    if (!AddElement(l_pGroup))
    {
        Log::LogMessage("Can't add AnimatedObjectGroup %s", p_name.c_str());
        return GroupPtr();
    }
    Log::LogMessage("AnimatedObjectGroup %s added", p_name.c_str());
    return l_pGroup;
}

void AnimationManager::Update()
{
    ScopedLock l_lock(Root::sm_mutex, true);
    AnimationManager& l_manager = GetSingleton();
    // Read once before the loop, so the groups advance by the same amount.
    l_manager.m_lastElapsed = static_cast<float>(l_manager.m_timer.Time());
    for (const auto& l_entry : l_manager.m_elements)
    {
        l_entry.second->Update(l_manager.m_lastElapsed);
    }
}

bool AnimationManager::Write(File& p_file)
{
    ScopedLock l_lock(Root::sm_mutex, true);
    const TypeMap& l_groups = GetSingleton().m_elements;
    // The count leads, since Read needs it to know how many groups follow. The groups themselves
    // write nothing, so the count is the whole content.
    if (p_file.Write(static_cast<uint32_t>(l_groups.size())) != sizeof(uint32_t))
    {
        return false;
    }
    bool l_result = true;
    for (auto l_it = l_groups.begin(); l_it != l_groups.end() && l_result; ++l_it)
    {
        l_result = l_it->second->Write(p_file);
    }
    return l_result;
}

bool AnimationManager::Read(File& p_file)
{
    ScopedLock l_lock(Root::sm_mutex, true);
    uint32_t l_count = 0;
    if (p_file.Read(l_count) != sizeof(uint32_t))
    {
        return false;
    }
    // Every group read bears the empty name, so a second one is always refused: stopping there keeps a
    // count of four billion from looping for minutes over groups that cannot be added.
    for (uint32_t l_index = 0; l_index < l_count; ++l_index)
    {
        GroupPtr l_pGroup(new AnimatedObjectGroup(String()));
        // A group that cannot be read makes the call fail, whereas one that is refused only ends
        // the loop and the call still returns true. Groups already present are kept.
        if (!l_pGroup->Read(p_file))
        {
            return false;
        }
        if (!AddElement(l_pGroup))
        {
            break;
        }
    }
    return true;
}
} // namespace Velmor3D
