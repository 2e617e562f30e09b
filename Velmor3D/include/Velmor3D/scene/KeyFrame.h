#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/MovableObject.h>
#include <Velmor3D/scene/MovingObject.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// One span of an animation's time, with what it does to each object it moves, by object name.
class VELMOR3D_API KeyFrame
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using MovingObjectPtr = Velmor::Templates::SharedPtr<MovingObject>;
    using MovingObjectMap = std::map<Velmor::String, MovingObjectPtr>;

    KeyFrame(float p_from, float p_to);

    // Nothing for a null object or for a name already moved by this key frame.
    void AddMovingObject(MovingObject::MovableObjectPtr p_pObject, const Point3& p_translate,
                         const Point3& p_scale, const Velmor::Math::Quaternion& p_rotate);
    void RemoveMovingObject(const Velmor::String& p_name);

    float GetTo() const { return m_to; }

    // Moves every object, in name order, by the part of the span that p_time reached; a span of no
    // length is applied whole.
    void Update(float p_time, float p_weight);

    // Nothing is stored.
    bool Read(Velmor::Utils::File& p_file);
    bool Write(Velmor::Utils::File& p_file) const;

private:
    MovingObjectMap m_movingObjects;
    float m_to;
    float m_from;
};
} // namespace Velmor3D
