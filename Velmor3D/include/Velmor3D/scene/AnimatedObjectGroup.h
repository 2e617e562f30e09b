#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/AnimatedObject.h>
#include <Velmor3D/scene/Animation.h>
#include <Velmor3D/scene/MovableObject.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// Animations and the objects they drive, each by name; the animation manager advances the group each
// frame.
class VELMOR3D_API AnimatedObjectGroup
{
public:
    using AnimationPtr = Velmor::Templates::SharedPtr<Animation>;
    using AnimationMap = AnimatedObject::AnimationMap;
    using AnimatedObjectPtr = Velmor::Templates::SharedPtr<AnimatedObject>;
    using AnimatedObjectMap = std::map<Velmor::String, AnimatedObjectPtr>;

    explicit AnimatedObjectGroup(const Velmor::String& p_name);
    AnimatedObjectGroup(const AnimatedObjectGroup&) = delete;
    AnimatedObjectGroup& operator=(const AnimatedObjectGroup&) = delete;

    // Nothing for a null animation or a name already present.
    void AddAnimation(AnimationPtr p_pAnimation);
    // Null for a null object or a name already present.
    AnimatedObjectPtr AddObject(AnimatedObject::MovableObjectPtr p_pObject);

    // On the animation of that name, when there is one.
    void StartAnimation(const Velmor::String& p_name);
    void StopAnimation(const Velmor::String& p_name);
    void PauseAnimation(const Velmor::String& p_name);
    // On every animation, in name order.
    void StartAllAnimations();
    void StopAllAnimations();
    void PauseAllAnimations();

    // Advances every animation, in name order.
    void Update(float p_elapsed);

    const Velmor::String& GetName() const { return m_name; }

    // Nothing is stored.
    bool Read(Velmor::Utils::File& p_file);
    bool Write(Velmor::Utils::File& p_file) const;

private:
    Velmor::String m_name;
    AnimationMap m_animations;
    AnimatedObjectMap m_objects;
};
} // namespace Velmor3D
