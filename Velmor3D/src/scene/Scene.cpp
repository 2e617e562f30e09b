/*
 * Keeps the named nodes, geometries, lights and cameras of a scene in maps, builds their buffers,
 * draws them and finds what a ray meets. Objects enter through the create, add, import and merge
 * methods; new geometries also wait in m_newGeometries until CreateList builds their buffers.
 * Removed objects leave their map at once but are held in deletion lists until the next Render
 * empties them. The public methods lock m_mutex, and as some call others while holding it, the
 * lock has to be re-entrant.
 */
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/DirectionalLight.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/PointLight.h>
#include <Velmor3D/scene/Ray.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SpotLight.h>
#include <Velmor3D/scene_file/AseImporter.h>
#include <Velmor3D/scene_file/Md2Importer.h>
#include <Velmor3D/scene_file/Md3Importer.h>
#include <Velmor3D/scene_file/ObjImporter.h>
#include <Velmor3D/scene_file/PlyImporter.h>
#include <Velmor3D/scene_file/SMaxImporter.h>
#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/ScopedLock.h>

#include <algorithm>

using Velmor::String;
using Velmor::MultiThreading::ScopedLock;
using Velmor::Templates::FindInMap;
using Velmor::Templates::IsInMap;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// The root node is held in m_rootNode and not in m_nodes, so this name is reserved:
// CreateSceneNode makes no second node of that name and GetNode answers it with the root.
const char* const RootNodeName = "RootNode";

// Erases the entry that holds the object: the one under its name or, for an object merged under another
// key, the one under that key. Never another object's entry that carries the same name.
template <class Map>
void EraseIfHeld(Map& p_map, const typename Map::mapped_type& p_pObject)
{
    auto l_it = p_map.find(p_pObject->GetName());
    if (l_it == p_map.end() || l_it->second != p_pObject)
    {
        // Merge can store a light or camera under a prefixed key without renaming it, so the
        // lookup by name may miss and the map is searched by pointer.
        l_it = std::find_if(p_map.begin(), p_map.end(),
                            [&p_pObject](const typename Map::value_type& p_entry)
                            { return p_entry.second == p_pObject; });
    }
    if (l_it != p_map.end())
    {
        p_map.erase(l_it);
    }
}

// The key under which an incoming object is stored: its name when the map has no other object of that
// name, otherwise the other scene's name and "_" in front of it, as many times as it takes to find a key
// that neither the map nor p_takenBeside (the object's parent, for the name it will carry there) has for
// another object. No object is left behind.
template <class Map, class TakenBeside>
String MergeKey(const Map& p_map, const String& p_otherSceneName, const typename Map::mapped_type& p_pObject,
                TakenBeside p_takenBeside)
{
    const auto l_taken = [&p_map, &p_pObject](const String& p_key)
    {
        const auto l_it = p_map.find(p_key);
        // The same object under its own key does not count as taken: the caller's emplace then
        // changes nothing and the object stays stored once.
        return l_it != p_map.end() && l_it->second != p_pObject;
    };
    String l_key = p_pObject->GetName();
    if (!l_taken(l_key))
    {
        return l_key;
    }
    // With an other scene named B, an object Box, and both Box and B_Box taken here, the first
    // round gives B_Box and the second B_B_Box, which is returned. Each round lengthens the key by
    // at least the underscore, so the search comes to an end.
    do
    {
        l_key = p_otherSceneName + "_" + l_key;
    } while (l_taken(l_key) || p_takenBeside(l_key));
    return l_key;
}

// Serves as the parent check for lights and cameras, which Merge does not attach to a parent.
bool NeverTaken(const String&)
{
    return false;
}
} // namespace

// The root node and root camera live outside the maps, so ClearScene leaves them in place.
Scene::Scene(const String& p_name)
    : m_name(p_name), m_rootNode(new SceneNode(RootNodeName)),
      m_rootCamera(new Camera("RootCamera", 800, 600, Viewport::e3DView))
{
    // Ray takes the eye as the position undone: with an unturned camera, a position of (0, 0, -5)
    // puts the eye at (0, 0, 5).
    m_rootCamera->Translate(0.0f, 0.0f, -5.0f);
}

Scene::~Scene()
{
    // Nodes and geometries are detached here, before the members that hold the tree are destroyed;
    // the deletion lists then go with those members.
    ClearScene();
}

// A taken name gives back the node that already holds it, left under its present parent, whereas
// CreateCamera, CreateLight and CreatePrimitive return null in that case. A caller that needs a
// fresh node has to check the name beforehand.
Scene::NodePtr Scene::CreateSceneNode(const String& p_name, NodePtr p_pParent)
{
    ScopedLock l_lock(m_mutex, true);
    if (p_name == RootNodeName || IsInMap(m_nodes, p_name))
    {
        Log::LogMessage(
            "CreateSceneNode - Can't create scene node %s - Another scene node with the same name "
            "already exists",
            p_name.c_str());
        return GetNode(p_name);
    }
    NodePtr l_pNode(new SceneNode(p_name));
    // Without a given parent the node hangs on the root, where Render starts.
    l_pNode->AttachTo(p_pParent.null() ? m_rootNode.get() : p_pParent.get());
    m_nodes.emplace(l_pNode->GetName(), l_pNode);
    return l_pNode;
}

// Returns a bare pointer that does not keep the camera alive. The shared pointer in m_cameras
// does, and after RemoveCamera the one in m_camerasToDelete, until the next Render.
Camera* Scene::CreateCamera(const String& p_name, int p_width, int p_height, Viewport::eTYPE p_eType)
{
    ScopedLock l_lock(m_mutex, true);
    if (IsInMap(m_cameras, p_name))
    {
        Log::LogMessage("CreateCamera - Can't create camera %s - A camera with that name already exists",
                        p_name.c_str());
        return nullptr;
    }
    Log::LogMessage("CreateCamera - Creating Camera %s", p_name.c_str());
    CameraPtr l_pCamera(new Camera(p_name, p_width, p_height, p_eType));
    m_cameras.emplace(p_name, l_pCamera);
    return l_pCamera.get();
}

Scene::LightPtr Scene::CreateLight(Light::eTYPE p_eType, const String& p_name)
{
    ScopedLock l_lock(m_mutex, true);
    if (IsInMap(m_lights, p_name))
    {
        Log::LogMessage("CreateLight - Can't create light %s - A light with that name already exists",
                        p_name.c_str());
        return LightPtr();
    }
    if (m_lights.size() >= sm_maxLights)
    {
        Log::LogMessage("CreateLight - Can't create light %s - max light number reached", p_name.c_str());
        return LightPtr();
    }
    LightPtr l_pLight;
    switch (p_eType)
    {
    case Light::eSpot:
        l_pLight.reset(new SpotLight(p_name));
        break;
    case Light::ePoint:
        l_pLight.reset(new PointLight(p_name));
        break;
    case Light::eDirectional:
        l_pLight.reset(new DirectionalLight(p_name));
        break;
    default:
        // Leaving here keeps a null light out of the map, where Render would call it.
        Log::LogMessage("CreateLight - Can't create light %s - unknown light type", p_name.c_str());
        return LightPtr();
    }
    m_lights.emplace(p_name, l_pLight);
    return l_pLight;
}

Scene::GeometryPtr Scene::CreatePrimitive(const String& p_name, Mesh::eTYPE p_eType, const String& p_meshName,
                                          std::vector<unsigned int> p_counts, std::vector<float> p_sizes)
{
    ScopedLock l_lock(m_mutex, true);
    if (IsInMap(m_geometries, p_name))
    {
        Log::LogMessage("CreatePrimitive - Can't create primitive %s - Another primitive with the same name "
                        "already exists",
                        p_name.c_str());
        return GeometryPtr();
    }
    // Meshes are shared by name. When p_meshName exists already, that mesh is used as it is, and
    // p_eType, p_counts and p_sizes have no effect.
    Geometry::MeshPtr l_pMesh = MeshManager::GetElementByName(p_meshName);
    if (l_pMesh.null())
    {
        l_pMesh = MeshManager::CreateMesh(p_meshName, p_counts, p_sizes, p_eType);
        if (!l_pMesh.null())
        {
            Log::LogMessage("CreatePrimitive - Mesh %s created", p_meshName.c_str());
            // Done only for a mesh made here; a shared one keeps the normals it has.
            l_pMesh->SetNormals(false);
            Log::LogMessage("CreatePrimitive - Normals setting finished");
        }
    }
    if (l_pMesh.null())
    {
        Log::LogMessage("CreatePrimitive - Can't create primitive %s - Mesh creation failed", p_name.c_str());
        return GeometryPtr();
    }
    // The geometry gets no parent node. Render draws from the root down, so the caller has to
    // attach it before it can appear.
    const GeometryPtr l_pGeometry = Geometry::Create(l_pMesh, NodePtr(), p_name);
    Log::LogMessage("CreatePrimitive - Geometry %s created", p_name.c_str());
    m_geometries.emplace(p_name, l_pGeometry);
    // CreateList takes the geometry from here to build its buffers, and m_changed marks that work
    // as pending.
    m_newGeometries[p_name] = l_pGeometry;
    m_changed = true;
    return l_pGeometry;
}

// Enters the node in the map without attaching it to a parent. An entry of the same name is left
// untouched, and the given node is then not taken in.
void Scene::AddNode(NodePtr p_pNode)
{
    ScopedLock l_lock(m_mutex, true);
    if (!p_pNode.null() && !m_nodes.emplace(p_pNode->GetName(), p_pNode).second)
    {
        Log::LogMessage("AddNode - Can't add node %s - A node with that name already exists",
                        p_pNode->GetName().c_str());
    }
}

void Scene::AddLight(LightPtr p_pLight)
{
    ScopedLock l_lock(m_mutex, true);
    if (!p_pLight.null() && !m_lights.emplace(p_pLight->GetName(), p_pLight).second)
    {
        Log::LogMessage("AddLight - Can't add light %s - A light with that name already exists",
                        p_pLight->GetName().c_str());
    }
}

void Scene::AddGeometry(GeometryPtr p_pGeometry)
{
    ScopedLock l_lock(m_mutex, true);
    if (p_pGeometry.null())
    {
        return;
    }
    if (!m_geometries.emplace(p_pGeometry->GetName(), p_pGeometry).second)
    {
        Log::LogMessage("AddGeometry - Can't add geometry %s - A geometry with that name already exists",
                        p_pGeometry->GetName().c_str());
        // Going on would put the refused geometry over the pending entry of its namesake, and
        // CreateList would build buffers for the wrong one.
        return;
    }
    m_newGeometries[p_pGeometry->GetName()] = p_pGeometry;
    m_changed = true;
}

void Scene::RemoveNode(NodePtr p_pNode)
{
    ScopedLock l_lock(m_mutex, true);
    if (!p_pNode.null())
    {
        EraseIfHeld(m_nodes, p_pNode);
        // The list holds a reference until the next Render, so the scene lets go of the node on
        // the thread that draws. A node the map does not hold is queued all the same.
        m_nodesToDelete.push_back(p_pNode);
    }
}

void Scene::RemoveLight(LightPtr p_pLight)
{
    ScopedLock l_lock(m_mutex, true);
    if (!p_pLight.null())
    {
        EraseIfHeld(m_lights, p_pLight);
        m_lightsToDelete.push_back(p_pLight);
    }
}

void Scene::RemoveGeometry(GeometryPtr p_pGeometry)
{
    ScopedLock l_lock(m_mutex, true);
    if (!p_pGeometry.null())
    {
        EraseIfHeld(m_geometries, p_pGeometry);
        // The geometry stays attached to its parent until _deleteToDelete detaches it at the start
        // of the next Render.
        m_geometriesToDelete.push_back(p_pGeometry);
    }
}

void Scene::RemoveCamera(CameraPtr p_pCamera)
{
    ScopedLock l_lock(m_mutex, true);
    if (!p_pCamera.null())
    {
        EraseIfHeld(m_cameras, p_pCamera);
        m_camerasToDelete.push_back(p_pCamera);
    }
}

void Scene::RemoveAllNodes()
{
    ScopedLock l_lock(m_mutex, true);
    for (const auto& l_entry : m_nodes)
    {
        l_entry.second->Detach();
        m_nodesToDelete.push_back(l_entry.second);
    }
    m_nodes.clear();
}

void Scene::RemoveAllGeometries()
{
    ScopedLock l_lock(m_mutex, true);
    for (const auto& l_entry : m_geometries)
    {
        // RemoveGeometry leaves this step to _deleteToDelete, which will call Detach once more on
        // these geometries, so Detach has to accept one that has no parent.
        l_entry.second->Detach();
        m_geometriesToDelete.push_back(l_entry.second);
    }
    m_geometries.clear();
}

void Scene::RemoveAllLights()
{
    ScopedLock l_lock(m_mutex, true);
    for (const auto& l_entry : m_lights)
    {
        m_lightsToDelete.push_back(l_entry.second);
    }
    m_lights.clear();
}

void Scene::RemoveAllCameras()
{
    ScopedLock l_lock(m_mutex, true);
    for (const auto& l_entry : m_cameras)
    {
        m_camerasToDelete.push_back(l_entry.second);
    }
    m_cameras.clear();
}

void Scene::ClearScene()
{
    // Held across the four calls, the lock keeps other threads from finding the scene half
    // emptied. The objects go to the deletion lists, so the scene still holds them until the next
    // Render.
    ScopedLock l_lock(m_mutex, true);
    RemoveAllNodes();
    RemoveAllGeometries();
    RemoveAllLights();
    RemoveAllCameras();
}

Scene::NodePtr Scene::GetNode(const String& p_name) const
{
    ScopedLock l_lock(m_mutex, true);
    return p_name == RootNodeName ? m_rootNode : FindInMap(m_nodes, p_name);
}

Scene::GeometryPtr Scene::GetGeometry(const String& p_name) const
{
    ScopedLock l_lock(m_mutex, true);
    return FindInMap(m_geometries, p_name);
}

Scene::CameraPtr Scene::GetCamera(const String& p_name) const
{
    ScopedLock l_lock(m_mutex, true);
    return FindInMap(m_cameras, p_name);
}

std::map<String, bool> Scene::GetGeometriesVisibility() const
{
    ScopedLock l_lock(m_mutex, true);
    std::map<String, bool> l_visibility;
    for (const auto& l_entry : m_geometries)
    {
        // The answer is the visibility of the parent node, and a geometry without a parent counts
        // as hidden.
        const SceneNode* l_pNode = l_entry.second->GetParent();
        l_visibility.emplace(l_entry.first, l_pNode && l_pNode->IsVisible());
    }
    return l_visibility;
}

// Works in one of two ways. While new geometries wait, only they get buffers and the tree is not
// walked; with none waiting, the root node takes the call. The counters restart at 0 and are
// handed to the calls that fill them.
void Scene::CreateList(NormalsMode p_eMode, bool p_showNormals)
{
    ScopedLock l_lock(m_mutex, true);
    m_eNormalsMode = p_eMode;
    m_nbFaces = 0;
    m_nbVertex = 0;
    if (!m_newGeometries.empty())
    {
        for (const auto& l_entry : m_newGeometries)
        {
            l_entry.second->CreateBuffers(p_eMode, m_nbFaces, m_nbVertex);
        }
        // Emptied so that the next call does not build the same buffers again and can take the
        // other branch.
        m_newGeometries.clear();
    }
    else
    {
        m_rootNode->CreateList(p_eMode, p_showNormals, m_nbFaces, m_nbVertex);
    }
    Log::LogMessage("CreateList - %s - NbVertex : %d - NbFaces : %d", m_name.c_str(), int(m_nbVertex),
                    int(m_nbFaces));
    m_changed = false;
}

void Scene::Render(eDRAW_TYPE p_eDisplayMode, float)
{
    ScopedLock l_lock(m_mutex, true);
    // Done before anything is drawn, so a geometry removed since the last frame is already
    // detached from the tree.
    _deleteToDelete();
    RenderSystem::GetSingletonPtr()->ApplyAmbientLight(m_ambientLight);
    // Lights come before the tree, so that they are in force when the geometries are drawn.
    for (const auto& l_entry : m_lights)
    {
        l_entry.second->Apply(p_eDisplayMode);
    }
    m_rootNode->Apply(p_eDisplayMode);
    // Switched off again so that they do not carry over into whatever is drawn after this scene.
    for (const auto& l_entry : m_lights)
    {
        l_entry.second->Disable();
    }
}

// Goes from mesh to submesh to face, and enters a mesh or submesh only when the ray meets its
// sphere and its box, which spares the triangle tests of those it passes by. A miss is a negative
// distance from Ray::Intersects. p_pRay must point to a ray; each of the output pointers may be
// null.
void Scene::Select(Ray* p_pRay, GeometryPtr* p_pGeometry, SharedPtr<Submesh>* p_pSubmesh,
                   SharedPtr<Face>* p_pFace, SharedPtr<Point3>* p_pVertex)
{
    ScopedLock l_lock(m_mutex, true);
    // Starting bound of the search for the nearest: a face at this distance or beyond is not
    // taken.
    float l_faceDistance = 10000000.0f;
    float l_vertexDistance = 10000000.0f;
    GeometryPtr l_pGeometry;
    SharedPtr<Submesh> l_pSubmesh;
    SharedPtr<Face> l_pFace;
    SharedPtr<Point3> l_pVertex;
    for (const auto& l_entry : m_geometries)
    {
        const Geometry::MeshPtr l_pMesh = l_entry.second->GetMesh();
        // A mesh whose containers were never computed has not been built: there is nothing to meet.
        if (!l_entry.second->IsVisible() || l_pMesh.null() || l_pMesh->GetSphere().null())
        {
            continue;
        }
        // The ray is brought into the frame of the mesh once, and then serves its bounds,
        // submeshes and faces.
        const Ray l_ray = InMeshFrame(*p_pRay, *l_entry.second);
        if (!(l_ray.Intersects(*l_pMesh->GetSphere()) > 0.0f &&
              l_ray.Intersects(*l_pMesh->GetComboBox()) > 0.0f))
        {
            continue;
        }
        for (unsigned int l_index = 0; l_index < l_pMesh->GetNbSubmeshes(); ++l_index)
        {
            const SharedPtr<Submesh> l_pCandidate = l_pMesh->GetSubmesh(l_index);
            if (l_pCandidate->GetSphere().null() || l_ray.Intersects(*l_pCandidate->GetSphere()) < 0.0f ||
                l_ray.Intersects(*l_pCandidate->GetComboBox()) < 0.0f)
            {
                continue;
            }
            for (const Submesh::SmoothGroupPtr& l_pGroup : l_pCandidate->GetSmoothGroups())
            {
                for (const SharedPtr<Face>& l_pCandidateFace : l_pGroup->faces)
                {
                    const float l_distance = l_ray.Intersects(*l_pCandidateFace);
                    // A face at the same distance as the kept one is passed over too, so the first
                    // one found stays.
                    if (l_distance < 0.0f || l_faceDistance <= l_distance)
                    {
                        continue;
                    }
                    for (const Face::Corner& l_corner : l_pCandidateFace->corners)
                    {
                        // Reading the vertex without a null check rests on the face test above: it
                        // gives -1 for a face with a null corner, and such a face has been
                        // skipped.
                        const float l_toVertex = l_ray.Intersects(*l_corner.vertex);
                        if (l_toVertex >= 0.0f && l_vertexDistance > l_toVertex)
                        {
                            // Set together, so that vertex, face, submesh and geometry belong to
                            // the same hit.
                            l_vertexDistance = l_toVertex;
                            l_faceDistance = l_distance;
                            l_pGeometry = l_entry.second;
                            l_pSubmesh = l_pCandidate;
                            l_pFace = l_pCandidateFace;
                            l_pVertex = l_corner.vertex;
                        }
                    }
                }
            }
        }
    }
    // The outputs are written even when nothing was met, so old pointers of the caller are
    // replaced by null ones.
    if (p_pGeometry)
    {
        *p_pGeometry = l_pGeometry;
    }
    if (p_pSubmesh)
    {
        *p_pSubmesh = l_pSubmesh;
    }
    if (p_pFace)
    {
        *p_pFace = l_pFace;
    }
    if (p_pVertex)
    {
        *p_pVertex = l_pVertex;
    }
}

// Moves the lights, nodes, geometries and cameras over, along with the geometries still waiting
// for buffers. The other scene keeps its own root node, root camera and ambient light.
void Scene::Merge(SharedPtr<Scene> p_pOther)
{
    // Merging a scene into itself would end in clearing the very maps it fills.
    if (p_pOther.null() || p_pOther.get() == this)
    {
        return;
    }
    // This scene's lock before the other's: the parser merges its scratch scene into the main scene, which
    // the engine thread draws, while it holds the frame lock (which comes before both).
    ScopedLock l_lock(m_mutex, true);
    ScopedLock l_otherLock(p_pOther->m_mutex, true);
    const String l_otherName = p_pOther->m_name;
    // What hung on the other root hangs on this one.
    const auto l_parentHere = [l_pOtherRoot = p_pOther->m_rootNode.get(), this](SceneNode* p_pParent)
    { return p_pParent == l_pOtherRoot ? m_rootNode.get() : p_pParent; };

    for (const auto& l_entry : p_pOther->m_lights)
    {
        m_lights.emplace(MergeKey(m_lights, l_otherName, l_entry.second, NeverTaken), l_entry.second);
    }
    p_pOther->m_lights.clear();

    // A renamed node or geometry takes its key as its name, and joins its parent again under it: a parent
    // lists its children and geometries by name, and the old name may be taken there.
    for (const auto& l_entry : p_pOther->m_nodes)
    {
        SceneNode* l_pNode = l_entry.second.get();
        // Read before any Detach, because the node is attached to this parent again further down.
        SceneNode* l_pParent = l_parentHere(l_pNode->GetParent());
        const String l_key = MergeKey(m_nodes, l_otherName, l_entry.second,
                                      [l_pParent, l_pNode](const String& p_key)
                                      {
                                          // A child of that name blocks the key even when m_nodes
                                          // does not hold that child; the node itself does not.
                                          const SceneNode* l_pChild =
                                              l_pParent ? l_pParent->GetChild(p_key) : nullptr;
                                          return l_pChild && l_pChild != l_pNode;
                                      });
        m_nodes.emplace(l_key, l_entry.second);
        // For a node Box under the root of a scene Tmp, with Box taken here, the key is Tmp_Box:
        // the node leaves its old parent, is renamed and joins this scene's root.
        if (l_key != l_pNode->GetName())
        {
            l_pNode->Detach();
            l_pNode->SetName(l_key);
        }
        // This also holds for a node that kept its name but hung on the other root, since
        // l_pParent is then this root. A node whose parent is unchanged stays where it is.
        if (l_pParent && l_pParent != l_pNode->GetParent())
        {
            l_pNode->AttachTo(l_pParent);
        }
    }
    p_pOther->m_nodes.clear();

    for (const auto& l_entry : p_pOther->m_geometries)
    {
        Geometry* l_pGeometry = l_entry.second.get();
        SceneNode* l_pParent = l_parentHere(l_pGeometry->GetParent());
        const String l_key = MergeKey(m_geometries, l_otherName, l_entry.second,
                                      [l_pParent, l_pGeometry](const String& p_key)
                                      {
                                          // Without a parent there is no list in which the name
                                          // could clash.
                                          if (!l_pParent)
                                          {
                                              return false;
                                          }
                                          const MovableObject* l_pHeld =
                                              l_pParent->GetAttachedGeometry(p_key);
                                          return l_pHeld && l_pHeld != l_pGeometry;
                                      });
        m_geometries.emplace(l_key, l_entry.second);
        if (l_key != l_pGeometry->GetName())
        {
            // Detach comes before the new name, because the parent lists the geometry under the
            // old one.
            l_pGeometry->Detach();
            l_pGeometry->m_name = l_key;
        }
        if (l_pParent && l_pParent != l_pGeometry->GetParent())
        {
            l_pParent->AttachGeometry(l_pGeometry);
        }
    }
    p_pOther->m_geometries.clear();

    // Only geometries merged above have buffers to build here; they carry their keys as names by now.
    for (const auto& l_entry : p_pOther->m_newGeometries)
    {
        const auto l_merged = m_geometries.find(l_entry.second->GetName());
        // Name and pointer both have to match: a geometry removed from the other scene can still
        // be in its pending list while a different one holds that name here.
        if (l_merged != m_geometries.end() && l_merged->second == l_entry.second)
        {
            m_newGeometries[l_entry.second->GetName()] = l_entry.second;
            m_changed = true;
        }
    }
    p_pOther->m_newGeometries.clear();

    for (const auto& l_entry : p_pOther->m_cameras)
    {
        m_cameras.emplace(MergeKey(m_cameras, l_otherName, l_entry.second, NeverTaken), l_entry.second);
    }
    p_pOther->m_cameras.clear();

    // The maps have to be empty by now: ClearScene detaches and queues for deletion whatever they
    // still hold, which would pull the merged nodes and geometries out of this scene.
    p_pOther->ClearScene();
}

// The root camera comes first, then the root node, the lights and the geometries. The first
// failure skips the rest, and what was written before it stays in the file.
bool Scene::Write(File& p_file) const
{
    ScopedLock l_lock(m_mutex, true);
    Log::LogMessage("Writing Scene Name");
    Log::LogMessage("Writing Root Camera");
    bool l_ok = m_rootCamera->Write(p_file);
    if (l_ok)
    {
        Log::LogMessage("Writing Root Scene Node");
        l_ok = m_rootNode->Write(p_file);
    }
    if (l_ok)
    {
        Log::LogMessage("Writing Lights");
        l_ok = _writeLights(p_file);
    }
    if (l_ok)
    {
        Log::LogMessage("Writing Geometries");
        l_ok = _writeGeometries(p_file);
    }
    return l_ok;
}

// Takes no lock of its own: Render calls it with m_mutex held.
void Scene::_deleteToDelete()
{
    m_lightsToDelete.clear();
    // Geometries are detached while the queued nodes are still held, so a parent removed since the
    // last frame is there when Detach needs it.
    for (const GeometryPtr& l_pGeometry : m_geometriesToDelete)
    {
        l_pGeometry->Detach();
    }
    m_geometriesToDelete.clear();
    m_nodesToDelete.clear();
    m_camerasToDelete.clear();
}

bool Scene::_writeLights(File& p_file) const
{
    Log::LogMessage("NbLights : %d", int(m_lights.size()));
    bool l_ok = true;
    // Stops at the first light that fails; a scene without lights counts as success.
    for (auto l_it = m_lights.begin(); l_ok && l_it != m_lights.end(); ++l_it)
    {
        l_ok = l_it->second->Write(p_file);
    }
    return l_ok;
}

bool Scene::_writeGeometries(File& p_file) const
{
    Log::LogMessage("NbGeometries : %d", int(m_geometries.size()));
    bool l_ok = true;
    for (auto l_it = m_geometries.begin(); l_ok && l_it != m_geometries.end(); ++l_it)
    {
        l_ok = l_it->second->Write(p_file);
    }
    return l_ok;
}

Velmor::Math::Colour Scene::GetAmbientLight() const
{
    ScopedLock l_lock(m_mutex, true);
    // Returned by value, so the copy is made under the lock and a later SetAmbientLight does not
    // alter it.
    return m_ambientLight;
}

void Scene::SetAmbientLight(const Velmor::Math::Colour& p_colour)
{
    ScopedLock l_lock(m_mutex, true);
    m_ambientLight = p_colour;
}

// The import methods for the single formats differ in the importer they create; locking, loading
// and adding the geometries are common to them in _importExternal.
bool Scene::ImportObj(const String& p_path)
{
    return _importExternal(p_path, SharedPtr<ExternalImporter>(new ObjImporter));
}

bool Scene::ImportPLY(const String& p_path)
{
    return _importExternal(p_path, SharedPtr<ExternalImporter>(new PlyImporter));
}

bool Scene::ImportASE(const String& p_path)
{
    return _importExternal(p_path, SharedPtr<ExternalImporter>(new AseImporter));
}

bool Scene::Import3DS(const String& p_path)
{
    return _importExternal(p_path, SharedPtr<ExternalImporter>(new SMaxImporter));
}

bool Scene::ImportMD2(const String& p_path, const String& p_texture)
{
    // The texture is named by the caller and handed to the importer when it is built, while the
    // other importers here get nothing but the path.
    return _importExternal(p_path, SharedPtr<ExternalImporter>(new Md2Importer(p_texture)));
}

bool Scene::ImportMD3(const String& p_path)
{
    return _importExternal(p_path, SharedPtr<ExternalImporter>(new Md3Importer));
}

bool Scene::ImportBSP(const String&)
{
    return false;
}

bool Scene::_importExternal(const String& p_path, SharedPtr<ExternalImporter> p_pImporter)
{
    // An import adds to the managed mesh of the file's name, which geometries of any scene may be drawing,
    // and its materials are queued for initialisation as they are created: the engine thread reaches them
    // only once the import is over. The frame lock comes first, then this scene's.
    ScopedLock l_frame(Root::sm_mutex, true);
    ScopedLock l_lock(m_mutex, true);
    // A failed import returns before this method has added anything to the scene's maps.
    if (!p_pImporter->Import(p_path))
    {
        return false;
    }
    // A geometry whose name is taken goes with the importer.
    for (const auto& l_entry : p_pImporter->GetGeometries())
    {
        // Only a geometry that was taken in is queued for CreateList, so a refused one cannot
        // replace the pending entry of its namesake.
        if (m_geometries.emplace(l_entry.first, l_entry.second).second)
        {
            m_newGeometries[l_entry.first] = l_entry.second;
            Log::LogMessage("_importExternal - Geometry %s added", l_entry.first.c_str());
        }
    }
    m_changed = true;
    return true;
}
} // namespace Velmor3D
