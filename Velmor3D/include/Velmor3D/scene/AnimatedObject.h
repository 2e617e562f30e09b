#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Animation.h>
#include <Velmor3D/scene/MovableObject.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// A movable object that a group's animations drive; the group owns it.
class VELMOR3D_API AnimatedObject
{
public:
    using AnimationMap = std::map<Velmor::String, Velmor::Templates::SharedPtr<Animation>>;
    using MovableObjectPtr = Velmor::Templates::SharedPtr<MovableObject>;

    AnimatedObject(MovableObjectPtr p_pObject, AnimationMap& p_animations);

    MovableObjectPtr GetObject() const { return m_pObject; }
    // The animations of its group.
    const AnimationMap& GetAnimations() const { return *m_pAnimations; }

    // Nothing is stored.
    bool Read(Velmor::Utils::File& p_file);
    bool Write(Velmor::Utils::File& p_file) const;

private:
    AnimationMap* m_pAnimations;
    MovableObjectPtr m_pObject;
};
} // namespace Velmor3D
