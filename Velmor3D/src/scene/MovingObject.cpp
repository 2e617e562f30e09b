#include <Velmor3D/scene/MovingObject.h>
#include <VelmorUtils/NumericPolicy.h>

using Velmor::Math::IdentityQuaternion;
using Velmor::Math::Quaternion;

namespace Velmor3D
{
MovingObject::MovingObject() = default;

MovingObject::MovingObject(MovableObjectPtr p_pObject, const Point3& p_translate, const Point3& p_scale,
                           const Quaternion& p_rotate)
    : m_translate(p_translate), m_scale(p_scale), m_rotate(p_rotate), m_pObject(p_pObject)
{
}

void MovingObject::Update(float p_ratio, float p_weight)
{
    if (m_pObject.null())
    {
        return;
    }
    const Quaternion l_rotation = m_rotate.Slerp(IdentityQuaternion, 1.0f - p_ratio, true);
    const Quaternion l_orientation = (m_pObject->GetOrientation() * l_rotation) * p_weight;
    // A weight of 0 scales the orientation to the null quaternion, which turns nothing into anything:
    // the object keeps the orientation it has.
    if (!Velmor::Math::NumericPolicy<float>::IsNull(l_orientation.GetLength()))
    {
        m_pObject->SetOrientation(l_orientation);
    }
    m_pObject->SetPosition(m_pObject->GetPosition() + m_translate * p_ratio);
}
} // namespace Velmor3D
