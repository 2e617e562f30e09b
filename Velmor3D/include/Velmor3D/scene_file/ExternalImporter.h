#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>
#include <vector>

namespace Velmor3D
{
// The base of the model importers: a scene's Import operation runs one over a file and adopts the
// geometries it made. It also holds the steps the importers share: the file's base name, the mesh of that
// name, the pictures its materials name, the pass of a material to fill in, the finishing of the mesh and the
// geometry on a node of "MainScene". An importer serves one import and owns no file once it is done, so it is
// not copied.
class VELMOR3D_API ExternalImporter
{
public:
    using GeometryPtr = Velmor::Templates::SharedPtr<Geometry>;
    using GeometryMap = std::map<Velmor::String, GeometryPtr>;
    using NodePtr = Velmor::Templates::SharedPtr<SceneNode>;
    using MeshPtr = Velmor::Templates::SharedPtr<Mesh>;
    using SubmeshPtr = Velmor::Templates::SharedPtr<Submesh>;
    using MaterialPtr = Velmor::Templates::SharedPtr<Material>;
    using PassPtr = Velmor::Templates::SharedPtr<Pass>;

    virtual ~ExternalImporter();
    ExternalImporter(const ExternalImporter&) = delete;
    ExternalImporter& operator=(const ExternalImporter&) = delete;

    // Records the path and its folder, then reads the file. False when the file was not imported: it
    // cannot be opened or is not of the format (a log line names it and nothing was created), or the
    // scene "MainScene" that the importers hang their nodes in does not exist.
    bool Import(const Velmor::String& p_path);

    // Null: no importer fills the node list.
    NodePtr GetNode() const;
    // By geometry name, what the import made.
    const GeometryMap& GetGeometries() const { return m_mapGeometries; }

protected:
    // p_importerName names the importer in its log lines.
    explicit ExternalImporter(const char* p_importerName);

    // Either kind ends a folder in a path: the files name their folders as the system they came from did.
    static constexpr const char* sm_separators = "/\\";

    // Logs "<importer>::_import - <file> - <cause>".
    void _logFault(const Velmor::String& p_cause) const;
    // The same about one line of the file, "<file> line <n>".
    void _lineFault(uint64_t p_line, const Velmor::String& p_cause);
    // Whether one more fault of a line may be logged: a file of a million faulty lines would otherwise
    // take minutes to log. The first refusal logs that the rest is not logged.
    bool _countLineFault();
    // The first step of every import, given whether the file opened: false, with a log line, when it did
    // not or there is no scene "MainScene", which m_pScene becomes.
    bool _startImport(bool p_bFileOpen);
    // The file name without its folder and its extension.
    Velmor::String _baseName() const;
    // The managed mesh of that name, which the import adds to, or a new custom mesh.
    static MeshPtr _takeMesh(const Velmor::String& p_name);
    // A submesh appended to the mesh, with its renderer's position and texture-coordinate buffers empty.
    static SubmeshPtr _newSubmesh(Mesh& p_mesh, unsigned int p_uiNbSmoothGroups);
    // A unit showing the picture a material of the file names: as written, else in the file's folder;
    // null for an empty name or a picture in neither.
    Pass::TextureUnitPtr _findTexture(const Velmor::String& p_name) const;
    // The first pass of a material, to be filled in. Null, with a log line, for a material that exists
    // already without any pass: the importer leaves that material as it is.
    PassPtr _firstPass(const MaterialPtr& p_pMaterial) const;
    // The containers and buffers of every submesh, then the normals.
    static void _finishMesh(Mesh& p_mesh);
    // A geometry of the base name showing the mesh, hung on the node of that name in "MainScene" unless
    // that node carries a geometry of the name already, logged and kept for the scene.
    void _addGeometry(const MeshPtr& p_pMesh);
    // A geometry of that name showing the mesh, hung on p_pNode unless it is null or carries a geometry of
    // the name already (logged: the new one then hangs on no node).
    GeometryPtr _createGeometry(const MeshPtr& p_pMesh, NodePtr p_pNode, const Velmor::String& p_name) const;

    Velmor::String m_strFileName;
    // The folder of that path with its separator, where side files are looked for; empty for a bare
    // file name.
    Velmor::String m_strFilePath;
    std::vector<NodePtr> m_arrayNodes;
    Velmor::Templates::SharedPtr<Scene> m_pScene;
    GeometryMap m_mapGeometries;

private:
    // Reads m_strFileName into m_mapGeometries; false when the file is not imported.
    virtual bool _import() = 0;

    const char* m_importerName;
    unsigned int m_uiLineFaults = 0;
};
} // namespace Velmor3D
