/*
 * Moves a set of objects over the span from m_from to m_to. Update turns the time into a ratio of
 * that span and passes it, with the weight, to each moving object.
 */
#include <Velmor3D/scene/KeyFrame.h>
#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/NumericPolicy.h>

using Velmor::String;
using Velmor::Math::Quaternion;
using Velmor::Utils::File;

namespace Velmor3D
{
KeyFrame::KeyFrame(float p_from, float p_to) : m_to(p_to), m_from(p_from) {}

void KeyFrame::AddMovingObject(MovingObject::MovableObjectPtr p_pObject, const Point3& p_translate,
                               const Point3& p_scale, const Quaternion& p_rotate)
{
    // Objects are keyed by name: a second one with the same name is ignored and the first keeps
    // its movement.
    if (p_pObject.null() || Velmor::Templates::IsInMap(m_movingObjects, p_pObject->GetName()))
    {
        return;
    }
    m_movingObjects.emplace(p_pObject->GetName(),
                            MovingObjectPtr(new MovingObject(p_pObject, p_translate, p_scale, p_rotate)));
}

void KeyFrame::RemoveMovingObject(const String& p_name)
{
    MovingObjectPtr l_removed;
    Velmor::Templates::RemoveFromMap(m_movingObjects, p_name, l_removed);
}

void KeyFrame::Update(float p_time, float p_weight)
{
    // From 2 to 6, time 3 gives (3 - 2) / 4 = 0.25. The ratio is not clamped: time 8 gives 1.5.
    const float l_length = m_to - m_from;
    // An instant has no part to reach: it is reached whole.
    const float l_ratio =
        Velmor::Math::NumericPolicy<float>::IsNull(l_length) ? 1.0f : (p_time - m_from) / l_length;
    for (const auto& l_entry : m_movingObjects)
    {
        l_entry.second->Update(l_ratio, p_weight);
    }
}

bool KeyFrame::Read(File&)
{
    return true;
}

bool KeyFrame::Write(File&) const
{
    return true;
}
} // namespace Velmor3D
