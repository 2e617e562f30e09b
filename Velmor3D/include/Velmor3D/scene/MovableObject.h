#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// Anything that hangs on a scene node: a name, a centre and an orientation. A node lists the objects
// that name it as their parent, and an object being destroyed leaves its node.
class VELMOR3D_API MovableObject
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;

    // Hung on p_pParent when it is given.
    MovableObject(Velmor::Templates::SharedPtr<SceneNode> p_pParent, const Velmor::String& p_name);
    virtual ~MovableObject();
    MovableObject(const MovableObject&) = delete;
    MovableObject& operator=(const MovableObject&) = delete;

    void Detach();
    // Leaves the node it hung on; p_pParent does not list it until its AttachGeometry.
    void SetParent(SceneNode* p_pParent);
    SceneNode* GetParent() const { return m_pParent; }
    const Velmor::String& GetName() const { return m_name; }
    const Point3& GetCenter() const { return m_center; }
    const Point3& GetPosition() const { return m_center; }
    const Velmor::Math::Quaternion& GetOrientation() const { return m_orientation; }
    void SetPosition(const Point3& p_position) { m_center = p_position; }
    void SetOrientation(const Velmor::Math::Quaternion& p_orientation) { m_orientation = p_orientation; }
    // Recomputed from the orientation.
    float* Get4x4RotationMatrix();

    // The "parent" line, when there is a parent.
    bool Write(Velmor::Utils::File& p_file) const;

protected:
    Velmor::String m_name;
    Point3 m_center;
    Velmor::Math::Quaternion m_orientation;
    float m_matrix[16];
    SceneNode* m_pParent = nullptr;

private:
    friend class SceneNode;
    // A merge renames an object whose name the scene already holds.
    friend class Scene;
};
} // namespace Velmor3D
