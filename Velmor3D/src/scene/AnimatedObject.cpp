/*
 * Ties an object to an animation map it keeps by address, so the map must outlive it; Read and
 * Write transfer nothing.
 */
#include <Velmor3D/scene/AnimatedObject.h>

using Velmor::Utils::File;

namespace Velmor3D
{
AnimatedObject::AnimatedObject(MovableObjectPtr p_pObject, AnimationMap& p_animations)
    : m_pAnimations(&p_animations), m_pObject(p_pObject)
{
}

bool AnimatedObject::Read(File&)
{
    return true;
}

bool AnimatedObject::Write(File&) const
{
    return true;
}
} // namespace Velmor3D
