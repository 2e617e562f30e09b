/*
 * Gathers animations and the objects that use them under one name. Calls by name or for the whole
 * group go through two helpers that take the Animation method to run, and Update passes the
 * elapsed time on to the animations. Objects receive the group's own map by reference, so
 * animations added later are visible to them too.
 */
#include <Velmor3D/scene/AnimatedObjectGroup.h>
#include <VelmorUtils/ContainerHelpers.h>

using Velmor::String;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// An unknown name is ignored without a report.
void OnAnimation(AnimatedObjectGroup::AnimationMap& p_animations, const String& p_name,
                 void (Animation::*p_action)())
{
    const AnimatedObjectGroup::AnimationPtr l_pAnimation = Velmor::Templates::FindInMap(p_animations, p_name);
    if (!l_pAnimation.null())
    {
        (l_pAnimation.get()->*p_action)();
    }
}

void OnAllAnimations(AnimatedObjectGroup::AnimationMap& p_animations, void (Animation::*p_action)())
{
    for (const auto& l_entry : p_animations)
    {
        (l_entry.second.get()->*p_action)();
    }
}
} // namespace

AnimatedObjectGroup::AnimatedObjectGroup(const String& p_name) : m_name(p_name) {}

void AnimatedObjectGroup::AddAnimation(AnimationPtr p_pAnimation)
{
    // Null is kept out here because OnAllAnimations and Update dereference the entries without a
    // test.
    if (!p_pAnimation.null())
    {
        m_animations.emplace(p_pAnimation->GetName(), p_pAnimation);
    }
}

AnimatedObjectGroup::AnimatedObjectPtr
AnimatedObjectGroup::AddObject(AnimatedObject::MovableObjectPtr p_pObject)
{
    // A null object, or one whose name is already present, is refused with an empty pointer; the
    // object filed earlier stays.
    if (p_pObject.null() || Velmor::Templates::IsInMap(m_objects, p_pObject->GetName()))
    {
        return AnimatedObjectPtr();
    }
    // The new object points into this group's map, so it must not be used once the group is gone.
    AnimatedObjectPtr l_pObject(new AnimatedObject(p_pObject, m_animations));
    m_objects.emplace(p_pObject->GetName(), l_pObject);
    return l_pObject;
}

void AnimatedObjectGroup::StartAnimation(const String& p_name)
{
    OnAnimation(m_animations, p_name, &Animation::Play);
}

void AnimatedObjectGroup::StopAnimation(const String& p_name)
{
    OnAnimation(m_animations, p_name, &Animation::Stop);
}

void AnimatedObjectGroup::PauseAnimation(const String& p_name)
{
    OnAnimation(m_animations, p_name, &Animation::Pause);
}

void AnimatedObjectGroup::StartAllAnimations()
{
    OnAllAnimations(m_animations, &Animation::Play);
}

void AnimatedObjectGroup::StopAllAnimations()
{
    OnAllAnimations(m_animations, &Animation::Stop);
}

void AnimatedObjectGroup::PauseAllAnimations()
{
    OnAllAnimations(m_animations, &Animation::Pause);
}

void AnimatedObjectGroup::Update(float p_elapsed)
{
    for (const auto& l_entry : m_animations)
    {
        l_entry.second->Update(p_elapsed);
    }
}

bool AnimatedObjectGroup::Read(File&)
{
    return true;
}

bool AnimatedObjectGroup::Write(File&) const
{
    return true;
}
} // namespace Velmor3D
