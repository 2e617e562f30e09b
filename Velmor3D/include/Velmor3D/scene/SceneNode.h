#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/render_system/SceneNodeRenderer.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>
#include <vector>

namespace Velmor3D
{
class Geometry;
class MovableObject;
class Ray;

// One node of a scene's transform tree: a local orientation, position and scale, the same composed with
// its parent's when it is attached or they are set (the derived values), its children and the movable
// objects hung on it. A node knows its children and objects by plain pointers, and every side unhooks
// itself from the other when it is destroyed.
class VELMOR3D_API SceneNode : public Renderable<SceneNode, SceneNodeRenderer>
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using NodeMap = std::map<Velmor::String, SceneNode*>;
    using MovableObjectMap = std::map<Velmor::String, MovableObject*>;

    // An empty name becomes "SceneNode_" and the number of nodes built before; the render system must
    // exist.
    explicit SceneNode(const Velmor::String& p_name = Velmor::String());
    // Leaves its parent; its children and objects are left without parent.
    ~SceneNode() override;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // p_pNode is attached here, as by its AttachTo.
    void AddChild(SceneNode* p_pNode);
    void DetachChild(const Velmor::String& p_name);
    void DetachChild(SceneNode* p_pNode);
    void DetachAllChilds();
    void Detach();
    // Leaves the current parent, then joins p_pParent (null: none) and takes its displayable flag and
    // derived values. False, changing nothing, when p_pParent is this node or one of its descendants;
    // false, leaving the node without parent, when p_pParent has another child of that name.
    bool AttachTo(SceneNode* p_pParent);
    // The object leaves the node it hung on; another object of the same name here is left without
    // parent.
    void AttachGeometry(MovableObject* p_pObject);
    // Only the object itself is detached, not another one carrying its name.
    void DetachGeometry(MovableObject* p_pObject);
    // Among the children or any of their descendants.
    bool HasChild(const Velmor::String& p_name) const;
    // A direct child, or null.
    SceneNode* GetChild(const Velmor::String& p_name) const;
    // The object hung here under that name, or null.
    MovableObject* GetAttachedGeometry(const Velmor::String& p_name) const;
    NodeMap GetChilds() const { return m_childs; }
    MovableObjectMap GetAttachedGeometries() const { return m_attachedGeometries; }

    // The derived values follow when there is a parent; the children's are not pushed down.
    void SetPosition(float p_x, float p_y, float p_z);
    void SetPosition(const Point3& p_position);
    void SetScale(float p_x, float p_y, float p_z);
    void SetScale(const Point3& p_scale);
    void SetOrientation(const Velmor::Math::Quaternion& p_orientation);
    // The derived position does not follow.
    void Translate(const Point3& p_offset);
    void Rotate(const Velmor::Math::Quaternion& p_rotation);
    // About Y, X and Z, in radians.
    void Yaw(float p_angle);
    void Pitch(float p_angle);
    void Roll(float p_angle);

    // The matrix of the local orientation.
    float* Get4x4RotationMatrix() { return m_matrix; }
    const Point3& GetPosition() const { return m_position; }
    const Velmor::Math::Quaternion& GetOrientation() const { return m_orientation; }
    const Point3& GetScale() const { return m_scale; }
    Point3 GetDerivedPosition() const { return m_derivedPosition; }
    Velmor::Math::Quaternion GetDerivedOrientation() const { return m_derivedOrientation; }
    Point3 GetDerivedScale() const { return m_derivedScale; }
    void GetAxisAngle(Point3& p_axis, Velmor::Math::Angle& p_angle) const;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool p_visible) { m_visible = p_visible; }
    bool IsDisplayable() const { return m_displayable; }
    SceneNode* GetParent() const { return m_pParent; }
    const Velmor::String& GetName() const { return m_name; }
    // The parent's and the scene's tables keep the old name.
    void SetName(const Velmor::String& p_name) { m_name = p_name; }

    // Builds the buffers of every geometry of the subtree, objects before children, each in name order.
    void CreateList(NormalsMode p_eMode, bool p_showNormals, unsigned int& p_nbFaces,
                    unsigned int& p_nbVertex);
    // Draws the subtree depth first while the node is visible and displayable.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;
    // The geometry of the subtree that p_pRay meets nearer than p_distance, which becomes its distance,
    // with the face and submesh met stored where given; null, leaving all three, when none is nearer.
    Velmor::Templates::SharedPtr<Geometry>
    GetNearestGeometry(Ray* p_pRay, float& p_distance, Velmor::Templates::SharedPtr<Face>* p_pFace,
                       Velmor::Templates::SharedPtr<Submesh>* p_pSubmesh);

    // The "scene_node" blocks of the subtree, each node before its children; the root node writes none
    // of its own. False at the first failed line.
    bool Write(Velmor::Utils::File& p_file) const override;
    bool WriteOne(Velmor::Utils::File& p_file) const;
    // Nodes are read from the scene text only.
    bool Read(Velmor::Utils::File&) override { return true; }

    // Every node ever built.
    static int s_nbSceneNodes;

private:
    bool _addChild(SceneNode* p_pNode);
    bool _isSelfOrAncestorOf(const SceneNode* p_pNode) const;
    void _unhookChild(NodeMap::iterator p_it);
    void _computeRotationMatrix();
    // Rebuilds the draw lists when the children or the objects changed since they were built.
    void _updateDrawLists();

    Velmor::String m_name;
    bool m_displayable;
    bool m_visible = true;
    Velmor::Math::Quaternion m_orientation;
    Point3 m_position;
    Point3 m_scale = Point3(1.0f, 1.0f, 1.0f);
    Velmor::Math::Quaternion m_derivedOrientation;
    Point3 m_derivedPosition;
    // Starts as the neutral scale, like the other derived values, so that scales compose from the root.
    Point3 m_derivedScale = Point3(1.0f, 1.0f, 1.0f);
    float m_matrix[16];
    SceneNode* m_pParent = nullptr;
    NodeMap m_childs;
    MovableObjectMap m_attachedGeometries;
    // The geometries and children that frames walk, in name order: built again only after a change of
    // the two maps, so that a frame neither walks the maps nor tests each object's type.
    std::vector<Geometry*> m_drawnGeometries;
    std::vector<SceneNode*> m_drawnChilds;
    bool m_bDrawListsChanged = true;
};
} // namespace Velmor3D
