/*
 * Keeps a tree of named nodes, each with its own position, scale and orientation and with derived
 * values that combine them with the parent's. AttachTo is the way into the tree: it refuses loops,
 * leaves the old parent, enters the new parent's map and then takes over the parent's derived
 * state. The maps hold raw pointers, so a node that is destroyed first clears the links that its
 * parent, children and geometries have to it. A change to either map raises m_bDrawListsChanged,
 * and drawing rebuilds its flat lists from the maps when it finds that flag.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/MovableObject.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/ContainerHelpers.h>

#include <algorithm>

using Velmor::String;
using Velmor::Math::Angle;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
const char* const RootNodeName = "RootNode";
} // namespace

// Counts constructions and is not lowered by the destructor, so the number in a generated name
// does not come back when a node dies.
int SceneNode::s_nbSceneNodes = 0;

// Only a node named "RootNode" starts displayable; the others take the flag from their parent in
// AttachTo. An empty name is replaced using the count before this node is added, so the first node
// made, if unnamed, is SceneNode_0.
SceneNode::SceneNode(const String& p_name) : m_name(p_name), m_displayable(p_name == RootNodeName)
{
    if (m_name.empty())
    {
        m_name = String("SceneNode_") << s_nbSceneNodes;
    }
    ++s_nbSceneNodes;
    _computeRotationMatrix();
}

// Deletes nothing: children and geometries outlive the node with a null parent.
SceneNode::~SceneNode()
{
    Detach();
    DetachAllChilds();
    for (const auto& l_entry : m_attachedGeometries)
    {
        // The link is cleared directly because DetachGeometry would erase from the map that this
        // loop is walking.
        l_entry.second->m_pParent = nullptr;
    }
}

void SceneNode::AddChild(SceneNode* p_pNode)
{
    if (p_pNode)
    {
        // The child does the work, since it must leave its former parent first. A refusal by
        // AttachTo is not passed on to the caller.
        p_pNode->AttachTo(this);
    }
}

void SceneNode::DetachChild(const String& p_name)
{
    const auto l_it = m_childs.find(p_name);
    if (l_it == m_childs.end())
    {
        Log::LogMessage("Can't remove SceneNode %s - Not in childs", p_name.c_str());
        return;
    }
    _unhookChild(l_it);
}

void SceneNode::DetachChild(SceneNode* p_pNode)
{
    if (!p_pNode)
    {
        return;
    }
    // By identity: a renamed child is still listed under the name it had when it joined, so only when
    // its own name does not lead to it are the children searched.
    auto l_it = m_childs.find(p_pNode->GetName());
    if (l_it == m_childs.end() || l_it->second != p_pNode)
    {
        l_it =
            std::find_if(m_childs.begin(), m_childs.end(),
                         [p_pNode](const NodeMap::value_type& p_entry) { return p_entry.second == p_pNode; });
    }
    if (l_it == m_childs.end())
    {
        Log::LogMessage("Can't remove SceneNode %s - Not in childs", p_pNode->GetName().c_str());
        return;
    }
    _unhookChild(l_it);
}

void SceneNode::DetachAllChilds()
{
    // _unhookChild erases the entry it is given, so each round starts again from begin() instead
    // of advancing an iterator that is no longer valid.
    while (!m_childs.empty())
    {
        _unhookChild(m_childs.begin());
    }
}

void SceneNode::Detach()
{
    if (m_pParent)
    {
        m_pParent->DetachChild(this);
    }
}

// A null parent only detaches the node and counts as success. False means either that the parent
// is this node or lies below it, and then nothing has changed, or that the new parent already
// lists a child of that name, and then the node is left without a parent.
bool SceneNode::AttachTo(SceneNode* p_pParent)
{
    if (p_pParent && _isSelfOrAncestorOf(p_pParent))
    {
        return false;
    }
    // Leaving first also lets a node be attached again to its present parent: its old entry would
    // otherwise make _addChild refuse the name.
    Detach();
    if (!p_pParent)
    {
        return true;
    }
    if (!p_pParent->_addChild(this))
    {
        return false;
    }
    m_pParent = p_pParent;
    m_displayable = p_pParent->m_displayable;
    // Quaternion products depend on their order, so the parent's orientation stays on the left,
    // here and in SetOrientation. The position is a plain sum: a parent at (10, 0, 0) and a local
    // (1, 2, 3) give (11, 2, 3).
    m_derivedOrientation = p_pParent->m_derivedOrientation * m_orientation;
    m_derivedPosition = p_pParent->m_derivedPosition + m_position;
    m_derivedScale = p_pParent->m_derivedScale * m_scale;
    return true;
}

void SceneNode::AttachGeometry(MovableObject* p_pObject)
{
    if (!p_pObject)
    {
        return;
    }
    p_pObject->SetParent(this);
    // A new name gets a null entry. A non-null one is the geometry that had the name before, which
    // is displaced and loses its parent link.
    MovableObject*& l_pEntry = m_attachedGeometries[p_pObject->GetName()];
    if (l_pEntry && l_pEntry != p_pObject)
    {
        l_pEntry->m_pParent = nullptr;
    }
    l_pEntry = p_pObject;
    m_bDrawListsChanged = true;
}

void SceneNode::DetachGeometry(MovableObject* p_pObject)
{
    if (!p_pObject)
    {
        return;
    }
    const auto l_it = m_attachedGeometries.find(p_pObject->GetName());
    // Another object may be listed under the same name, so the entry goes only if it is this very
    // object.
    if (l_it != m_attachedGeometries.end() && l_it->second == p_pObject)
    {
        m_attachedGeometries.erase(l_it);
        m_bDrawListsChanged = true;
        p_pObject->m_pParent = nullptr;
    }
}

// Searches the whole subtree, whereas GetChild looks at direct children only, so true here does
// not promise a result from GetChild.
bool SceneNode::HasChild(const String& p_name) const
{
    return Velmor::Templates::IsInMap(m_childs, p_name) ||
           std::any_of(m_childs.begin(), m_childs.end(),
                       [&p_name](const NodeMap::value_type& p_entry)
                       { return p_entry.second->HasChild(p_name); });
}

SceneNode* SceneNode::GetChild(const String& p_name) const
{
    const auto l_it = m_childs.find(p_name);
    return l_it == m_childs.end() ? nullptr : l_it->second;
}

MovableObject* SceneNode::GetAttachedGeometry(const String& p_name) const
{
    const auto l_it = m_attachedGeometries.find(p_name);
    return l_it == m_attachedGeometries.end() ? nullptr : l_it->second;
}

void SceneNode::SetPosition(float p_x, float p_y, float p_z)
{
    SetPosition(Point3(p_x, p_y, p_z));
}

void SceneNode::SetPosition(const Point3& p_position)
{
    m_position = p_position;
    // Without a parent there is nothing to combine with; AttachTo computes the derived value when
    // the node joins one.
    if (m_pParent)
    {
        m_derivedPosition = m_pParent->m_derivedPosition + m_position;
    }
}

void SceneNode::SetScale(float p_x, float p_y, float p_z)
{
    SetScale(Point3(p_x, p_y, p_z));
}

void SceneNode::SetScale(const Point3& p_scale)
{
    m_scale = p_scale;
    if (m_pParent)
    {
        m_derivedScale = m_pParent->m_derivedScale * m_scale;
    }
}

void SceneNode::SetOrientation(const Quaternion& p_orientation)
{
    m_orientation = p_orientation;
    if (m_pParent)
    {
        m_derivedOrientation = m_pParent->m_derivedOrientation * m_orientation;
    }
    // The matrix is a cache of the node's own orientation, not of the derived one, so it is
    // rebuilt with or without a parent.
    _computeRotationMatrix();
}

void SceneNode::Translate(const Point3& p_offset)
{
    m_position += p_offset;
}

// Yaw, Pitch and Roll all end here, which keeps the matrix in step with the quaternion.
void SceneNode::Rotate(const Quaternion& p_rotation)
{
    m_orientation *= p_rotation;
    _computeRotationMatrix();
}

void SceneNode::Yaw(float p_angle)
{
    Rotate(Quaternion(Point3(0.0f, 1.0f, 0.0f), Angle(p_angle)));
}

void SceneNode::Pitch(float p_angle)
{
    Rotate(Quaternion(Point3(1.0f, 0.0f, 0.0f), Angle(p_angle)));
}

void SceneNode::Roll(float p_angle)
{
    Rotate(Quaternion(Point3(0.0f, 0.0f, 1.0f), Angle(p_angle)));
}

void SceneNode::GetAxisAngle(Point3& p_axis, Angle& p_angle) const
{
    Quaternion l_orientation(m_orientation);
    l_orientation.ToAxisAngle(p_axis, p_angle);
}

// Does not look at the visibility flags, so hidden nodes get their buffers too. The same two
// counters are handed down through the whole subtree.
void SceneNode::CreateList(NormalsMode p_eMode, bool p_showNormals, unsigned int& p_nbFaces,
                           unsigned int& p_nbVertex)
{
    _updateDrawLists();
    for (Geometry* l_pGeometry : m_drawnGeometries)
    {
        l_pGeometry->CreateBuffers(p_eMode, p_nbFaces, p_nbVertex);
    }
    for (SceneNode* l_pChild : m_drawnChilds)
    {
        l_pChild->CreateList(p_eMode, p_showNormals, p_nbFaces, p_nbVertex);
    }
}

void SceneNode::Apply(eDRAW_TYPE p_eDisplayMode)
{
    // A hidden or detached node cuts off its whole subtree. The test comes before
    // ApplyTransformations so that each such call is matched by RemoveTransformations.
    if (!m_visible || !m_displayable)
    {
        return;
    }
    m_pRenderer->ApplyTransformations();
    _updateDrawLists();
    for (Geometry* l_pGeometry : m_drawnGeometries)
    {
        l_pGeometry->Render(p_eDisplayMode);
    }
    for (SceneNode* l_pChild : m_drawnChilds)
    {
        l_pChild->Apply(p_eDisplayMode);
    }
    // Comes after the children, whose own pairs of calls thus nest inside this one.
    m_pRenderer->RemoveTransformations();
}

// p_distance is both limit and result: the caller sets the farthest distance of interest and each
// nearer hit lowers it. Starting from 100, hits at 40, 60 and 25 take it to 40, leave it, then
// take it to 25. When null is returned it is unchanged.
SharedPtr<Geometry> SceneNode::GetNearestGeometry(Ray* p_pRay, float& p_distance, SharedPtr<Face>* p_pFace,
                                                  SharedPtr<Submesh>* p_pSubmesh)
{
    SharedPtr<Geometry> l_pNearest;
    for (const auto& l_entry : m_attachedGeometries)
    {
        auto* l_pGeometry = dynamic_cast<Geometry*>(l_entry.second);
        // The map holds raw pointers, so a geometry can be returned only if m_pSelf still leads to
        // a shared owner; other objects are passed over.
        const SharedPtr<Geometry> l_pShared =
            l_pGeometry ? l_pGeometry->m_pSelf.lock() : SharedPtr<Geometry>();
        if (l_pShared.null())
        {
            continue;
        }
        // A farther hit must not overwrite the caller's face and submesh.
        SharedPtr<Face> l_pFace;
        SharedPtr<Submesh> l_pSubmesh;
        const float l_distance = Intersects(*p_pRay, l_pShared, &l_pFace, &l_pSubmesh);
        // A negative distance counts as a miss. The strict comparison keeps the first of two hits
        // at equal distance.
        if (l_distance >= 0.0f && l_distance < p_distance)
        {
            p_distance = l_distance;
            l_pNearest = l_pShared;
            if (p_pFace)
            {
                *p_pFace = l_pFace;
            }
            if (p_pSubmesh)
            {
                *p_pSubmesh = l_pSubmesh;
            }
        }
    }
    for (const auto& l_entry : m_childs)
    {
        const SharedPtr<Geometry> l_pFound =
            l_entry.second->GetNearestGeometry(p_pRay, p_distance, p_pFace, p_pSubmesh);
        if (!l_pFound.null())
        {
            // A child returns a geometry only after going below p_distance, so its find is nearer
            // than the one kept so far and needs no further test.
            l_pNearest = l_pFound;
        }
    }
    return l_pNearest;
}

// Parents are written before their children, so an attach_to line names a node already in the
// file. The first failure ends the walk.
bool SceneNode::Write(File& p_file) const
{
    Log::LogMessage("Writing Node %s", m_name.c_str());
    bool l_ok = WriteOne(p_file);
    if (l_ok)
    {
        Log::LogMessage("Writing Childs");
        for (auto l_it = m_childs.begin(); l_ok && l_it != m_childs.end(); ++l_it)
        {
            l_ok = l_it->second->Write(p_file);
        }
    }
    if (l_ok)
    {
        Log::LogMessage("Childs Written");
    }
    return l_ok;
}

// The root is left out, and a child of the root has no attach_to line. The values written are
// local ones, which AttachTo can combine again with the parent's.
bool SceneNode::WriteOne(File& p_file) const
{
    if (m_name == RootNodeName)
    {
        return true;
    }
    bool l_ok = p_file.WriteText("scene_node " + m_name + "\n{\n");
    if (l_ok && m_pParent && m_pParent->GetName() != RootNodeName)
    {
        l_ok = p_file.WriteText("\tattach_to " + m_pParent->GetName() + "\n");
    }
    return l_ok &&
           p_file.Print("\torientation %f %f %f %f\n", m_orientation[0], m_orientation[1], m_orientation[2],
                        m_orientation[3]) &&
           p_file.Print("\tposition %f %f %f\n", m_position[0], m_position[1], m_position[2]) &&
           p_file.Print("\tscale %f %f %f\n", m_scale[0], m_scale[1], m_scale[2]) && p_file.WriteText("}\n");
}

bool SceneNode::_addChild(SceneNode* p_pNode)
{
    // emplace leaves an existing entry alone, so a duplicate name is refused here, while
    // AttachGeometry replaces.
    if (!m_childs.emplace(p_pNode->GetName(), p_pNode).second)
    {
        Log::LogMessage("Can't add SceneNode %s - Already in childs", p_pNode->GetName().c_str());
        return false;
    }
    m_bDrawListsChanged = true;
    return true;
}

// Climbs from p_pNode towards the root. Meeting this node means that attaching it there would
// close a loop, on which recursive walks such as Write would not end.
bool SceneNode::_isSelfOrAncestorOf(const SceneNode* p_pNode) const
{
    for (const SceneNode* l_pNode = p_pNode; l_pNode; l_pNode = l_pNode->m_pParent)
    {
        if (l_pNode == this)
        {
            return true;
        }
    }
    return false;
}

void SceneNode::_unhookChild(NodeMap::iterator p_it)
{
    // Read before the erase, which invalidates p_it.
    SceneNode* l_pChild = p_it->second;
    m_childs.erase(p_it);
    m_bDrawListsChanged = true;
    l_pChild->m_pParent = nullptr;
    l_pChild->m_displayable = false;
}

// Runs the dynamic_casts once per change of the maps instead of once per frame; attached objects
// that are no Geometry stay out of the list.
void SceneNode::_updateDrawLists()
{
    if (!m_bDrawListsChanged)
    {
        return;
    }
    m_drawnGeometries.clear();
    for (const auto& l_entry : m_attachedGeometries)
    {
        if (auto* l_pGeometry = dynamic_cast<Geometry*>(l_entry.second))
        {
            m_drawnGeometries.push_back(l_pGeometry);
        }
    }
    m_drawnChilds.clear();
    for (const auto& l_entry : m_childs)
    {
        m_drawnChilds.push_back(l_entry.second);
    }
    m_bDrawListsChanged = false;
}

void SceneNode::_computeRotationMatrix()
{
    m_orientation.ToRotationMatrix(m_matrix);
}
} // namespace Velmor3D
