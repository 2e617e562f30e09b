#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/MovableObject.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
// What one key frame does to one movable object across its span: a translation and a rotation, reached
// in full at the end of the span. The scale is kept but not applied.
class VELMOR3D_API MovingObject
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using MovableObjectPtr = Velmor::Templates::SharedPtr<MovableObject>;

    // No object, no translation, scale (0, 0, 0), the identity rotation.
    MovingObject();
    MovingObject(MovableObjectPtr p_pObject, const Point3& p_translate, const Point3& p_scale,
                 const Velmor::Math::Quaternion& p_rotate);

    void SetObject(MovableObjectPtr p_pObject) { m_pObject = p_pObject; }
    MovableObjectPtr GetObject() const { return m_pObject; }
    void SetTranslate(const Point3& p_translate) { m_translate = p_translate; }
    void SetScale(const Point3& p_scale) { m_scale = p_scale; }
    // Normalised.
    void SetRotate(const Velmor::Math::Quaternion& p_rotate) { m_rotate = p_rotate; }

    // Composes onto the object's orientation the rotation slerped from the identity (ratio 0) to the full
    // rotation (ratio 1), and adds the translation times the ratio to its position, so that successive
    // updates accumulate. Only the sign of the weight counts; a weight of 0 leaves the orientation as it
    // is. Nothing without an object.
    void Update(float p_ratio, float p_weight);

private:
    Point3 m_translate;
    Point3 m_scale;
    Velmor::Math::Quaternion m_rotate;
    MovableObjectPtr m_pObject;
};
} // namespace Velmor3D
