#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Light.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/RecursiveMutex.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <atomic>
#include <map>
#include <vector>

namespace Velmor3D
{
class ExternalImporter;
class Ray;

// One named world: a tree of nodes under a fixed root node, the geometries hung on them, lights, cameras
// and an ambient colour. The GUI thread changes it while the engine thread draws it: every operation but
// the plain accessors and the iterators holds the scene's lock, and removed objects live on until the
// next Render releases them on the thread that draws. A table entry is removed only for the very object
// it holds, never for another one carrying the same name.
class VELMOR3D_API Scene
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using NodePtr = Velmor::Templates::SharedPtr<SceneNode>;
    using LightPtr = Velmor::Templates::SharedPtr<Light>;
    using GeometryPtr = Velmor::Templates::SharedPtr<Geometry>;
    using CameraPtr = Velmor::Templates::SharedPtr<Camera>;
    using NodeMap = std::map<Velmor::String, NodePtr>;
    using LightMap = std::map<Velmor::String, LightPtr>;
    using GeometryMap = std::map<Velmor::String, GeometryPtr>;
    using CameraMap = std::map<Velmor::String, CameraPtr>;

    static constexpr unsigned int sm_maxLights = 8;

    // With the root node "RootNode" and the root camera "RootCamera", 800 x 600, 3D, at (0, 0, -5).
    explicit Scene(const Velmor::String& p_name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Attached to p_pParent, or to the root node without one. A name in use, "RootNode" included, gives
    // the node of that name.
    NodePtr CreateSceneNode(const Velmor::String& p_name, NodePtr p_pParent = NodePtr());
    // Null for a name in use; the scene owns the camera.
    Camera* CreateCamera(const Velmor::String& p_name, int p_width, int p_height, Viewport::eTYPE p_eType);
    // Null for a name in use, beyond the eighth light and for an unknown type.
    LightPtr CreateLight(Light::eTYPE p_eType, const Velmor::String& p_name);
    // A geometry on the managed mesh of that name, or on a new mesh of that type built from the numbers,
    // hung on no node. Null for a geometry name in use or a mesh that cannot be built. The new submeshes
    // take the material manager's lock inside the scene's, as the lock order has it.
    GeometryPtr CreatePrimitive(const Velmor::String& p_name, Mesh::eTYPE p_eType,
                                const Velmor::String& p_meshName, std::vector<unsigned int> p_counts,
                                std::vector<float> p_sizes);
    // The node is not attached to anything; the light limit does not apply here.
    void AddNode(NodePtr p_pNode);
    void AddLight(LightPtr p_pLight);
    // Its buffers are built by the next CreateList.
    void AddGeometry(GeometryPtr p_pGeometry);
    // The object leaves its table, when the table holds it, and waits for the next Render.
    void RemoveNode(NodePtr p_pNode);
    void RemoveLight(LightPtr p_pLight);
    void RemoveGeometry(GeometryPtr p_pGeometry);
    void RemoveCamera(CameraPtr p_pCamera);
    void RemoveAllNodes();
    void RemoveAllGeometries();
    void RemoveAllLights();
    void RemoveAllCameras();
    // Every table; the root node, the root camera, the ambient colour and the geometries whose buffers
    // are still to be built stay.
    void ClearScene();

    // "RootNode" names the root node.
    NodePtr GetNode(const Velmor::String& p_name) const;
    GeometryPtr GetGeometry(const Velmor::String& p_name) const;
    // A camera of the table, such as one an import made; the root camera is not among them.
    CameraPtr GetCamera(const Velmor::String& p_name) const;
    // By geometry name, whether its node is visible; false for a geometry hung on no node.
    std::map<Velmor::String, bool> GetGeometriesVisibility() const;

    // Builds the buffers of the geometries added since the last call or, when there is none, of every
    // geometry of the tree, and counts their faces and vertices.
    void CreateList(NormalsMode p_eMode, bool p_showNormals);
    // Releases what was removed, then draws: the ambient colour, every light in name order, the tree,
    // and the lights are disabled again. The frame time is not used.
    void Render(eDRAW_TYPE p_eDisplayMode, float p_frameTime);
    // The visible geometry, submesh, face and vertex that p_pRay meets where they are drawn (each mesh
    // placed by its geometry and nodes, as InMeshFrame places it), stored in every holder given; empty
    // holders when nothing is met. The vertex is the mesh's own, in the mesh's frame.
    void Select(Ray* p_pRay, GeometryPtr* p_pGeometry, Velmor::Templates::SharedPtr<Submesh>* p_pSubmesh,
                Velmor::Templates::SharedPtr<Face>* p_pFace, Velmor::Templates::SharedPtr<Point3>* p_pVertex);
    // Moves every object of p_pOther here, under its name or, when that is taken, under p_pOther's name,
    // "_" and its name (the prefix repeated until the key is free); p_pOther is cleared. A node or a
    // geometry stored under another key is renamed to it, so that it keeps its place under its parent
    // and nothing that was drawn is lost; lights and cameras keep their names. What hung on p_pOther's
    // root node hangs on this one's. Takes this scene's lock, then p_pOther's.
    void Merge(Velmor::Templates::SharedPtr<Scene> p_pOther);

    // The scene text: nodes, lights and geometries in name order. False at the first failed line.
    bool Write(Velmor::Utils::File& p_file) const;

    // A model file imported under the frame lock and this scene's lock: the geometry named after the file
    // comes here unless the name is taken, its node goes into "MainScene". False, with a log line naming
    // the file and nothing made, for a file that cannot be opened or is not of the format.
    bool ImportObj(const Velmor::String& p_path);
    bool ImportPLY(const Velmor::String& p_path);
    bool Import3DS(const Velmor::String& p_path);
    // The same, but every object of the file is a geometry named after the object, its node in
    // "MainScene", and every camera a camera of "MainScene".
    bool ImportASE(const Velmor::String& p_path);
    // p_texture: the skin picture's file name, used as it is; empty for none.
    bool ImportMD2(const Velmor::String& p_path, const Velmor::String& p_texture);
    // The ".skin" and ".shader" files beside the model give its submeshes their materials.
    bool ImportMD3(const Velmor::String& p_path);
    // Not read: always false.
    bool ImportBSP(const Velmor::String& p_path);

    Velmor::String GetName() const { return m_name; }
    NodePtr GetRootNode() const { return m_rootNode; }
    CameraPtr GetRootCamera() const { return m_rootCamera; }
    unsigned int GetNbGeometries() const { return static_cast<unsigned int>(m_geometries.size()); }
    LightMap GetLights() const { return m_lights; }
    // Under the scene's lock: a host sets it while the engine thread renders the scene.
    Velmor::Math::Colour GetAmbientLight() const;
    void SetAmbientLight(const Velmor::Math::Colour& p_colour);
    bool HasChanged() const { return m_changed; }
    NodeMap::iterator GetNodesIterator() { return m_nodes.begin(); }
    NodeMap::iterator GetNodesEnd() { return m_nodes.end(); }
    LightMap::iterator GetLightsIterator() { return m_lights.begin(); }
    LightMap::iterator GetLightsEnd() { return m_lights.end(); }
    GeometryMap::iterator GetGeometriesIterator() { return m_geometries.begin(); }
    GeometryMap::iterator GetGeometriesEnd() { return m_geometries.end(); }

private:
    void _deleteToDelete();
    bool _writeLights(Velmor::Utils::File& p_file) const;
    bool _writeGeometries(Velmor::Utils::File& p_file) const;
    // Runs the importer, then adopts each geometry it made whose name is free here.
    bool _importExternal(const Velmor::String& p_path,
                         Velmor::Templates::SharedPtr<ExternalImporter> p_pImporter);

    Velmor::String m_name;
    NodePtr m_rootNode;
    CameraPtr m_rootCamera;
    LightMap m_lights;
    NodeMap m_nodes;
    GeometryMap m_geometries;
    CameraMap m_cameras;
    std::vector<LightPtr> m_lightsToDelete;
    std::vector<NodePtr> m_nodesToDelete;
    std::vector<GeometryPtr> m_geometriesToDelete;
    std::vector<CameraPtr> m_camerasToDelete;
    // Whose buffers the next CreateList builds.
    GeometryMap m_newGeometries;
    unsigned int m_nbFaces = 0;
    unsigned int m_nbVertex = 0;
    std::atomic<bool> m_changed{false};
    NormalsMode m_eNormalsMode = eFlat;
    Velmor::Math::Colour m_ambientLight;
    // In the lock order after Root::sm_mutex and before the material manager's lock; a scene merged into
    // another takes its lock after the other's.
    mutable Velmor::MultiThreading::RecursiveMutex m_mutex;
};
} // namespace Velmor3D
