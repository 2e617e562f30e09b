/*
 * Carries the steps that model importers share: splitting the path, finding the target scene,
 * logging faults, and building meshes, submeshes and geometries. Import stores the file name and
 * its folder, then hands over to _import; the fault messages, _baseName and _findTexture all rely
 * on those two strings. _startImport has to succeed before _addGeometry is called, because it sets
 * the scene pointer that _addGeometry dereferences.
 */
#include "SkinMaterial.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/ExternalImporter.h>

#include <string>

using Velmor::String;
using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
namespace
{
const char* const MainSceneName = "MainScene";
constexpr unsigned int MaxLineFaults = 100;
} // namespace

ExternalImporter::ExternalImporter(const char* p_importerName) : m_importerName(p_importerName) {}

ExternalImporter::~ExternalImporter() = default;

bool ExternalImporter::Import(const String& p_path)
{
    m_strFileName = p_path;
    // The later separator of either kind ends the folder, so that a path mixing them keeps its whole
    // folder.
    const size_t l_separator = p_path.find_last_of(sm_separators);
    // The separator stays at the end of the folder, so a file name can be appended directly:
    // "a/b\c.x" gives "a/b\". A path without a separator gives an empty folder.
    m_strFilePath = l_separator == String::npos ? String() : String(p_path.substr(0, l_separator + 1));
    return _import();
}

ExternalImporter::NodePtr ExternalImporter::GetNode() const
{
    return m_arrayNodes.empty() ? NodePtr() : m_arrayNodes.front();
}

void ExternalImporter::_logFault(const String& p_cause) const
{
    Log::LogMessage(String(m_importerName) + "::_import - " + m_strFileName + " - " + p_cause);
}

void ExternalImporter::_lineFault(uint64_t p_line, const String& p_cause)
{
    if (_countLineFault())
    {
        Log::LogMessage(String(m_importerName) + "::_import - " + m_strFileName + " line " +
                        std::to_string(p_line) + " - " + p_cause);
    }
}

// Returns true for the first 100 faults. The 101st logs the closing notice instead, and later ones
// return at the first test, so the counter stops at 101 and can't wrap round however many lines
// are faulty.
bool ExternalImporter::_countLineFault()
{
    if (m_uiLineFaults > MaxLineFaults)
    {
        return false;
    }
    if (++m_uiLineFaults > MaxLineFaults)
    {
        _logFault("further faulty lines are not logged");
        return false;
    }
    return true;
}

bool ExternalImporter::_startImport(bool p_bFileOpen)
{
    if (!p_bFileOpen)
    {
        _logFault("the file cannot be opened");
        return false;
    }
    m_pScene = SceneManager::GetElementByName(MainSceneName);
    if (m_pScene.null())
    {
        _logFault(String("there is no scene ") + MainSceneName + " to import into");
        return false;
    }
    return true;
}

// The folder goes first, so that a dot in a folder name is not taken for the extension. Only the
// last dot cuts: "dir.1/body.v2.x" gives "body.v2", and a name without a dot is kept whole.
String ExternalImporter::_baseName() const
{
    const size_t l_separator = m_strFileName.find_last_of(sm_separators);
    const String l_fileName =
        l_separator == String::npos ? m_strFileName : String(m_strFileName.substr(l_separator + 1));
    return l_fileName.substr(0, l_fileName.find_last_of('.'));
}

// A mesh already registered under the name is returned as it is, with whatever submeshes it has;
// only an unknown name creates an empty one.
ExternalImporter::MeshPtr ExternalImporter::_takeMesh(const String& p_name)
{
    const MeshPtr l_pMesh = MeshManager::GetElementByName(p_name);
    return l_pMesh.null() ? MeshManager::CreateMesh(p_name, {}, {}, Mesh::eCustom) : l_pMesh;
}

ExternalImporter::SubmeshPtr ExternalImporter::_newSubmesh(Mesh& p_mesh, unsigned int p_uiNbSmoothGroups)
{
    const SubmeshPtr l_pSubmesh = p_mesh.CreateSubmesh(p_uiNbSmoothGroups);
    const SharedPtr<SubmeshRenderer> l_pRenderer = l_pSubmesh->GetRenderer();
    l_pRenderer->GetTriangles()->Cleanup();
    l_pRenderer->GetTrianglesTexCoords()->Cleanup();
    l_pRenderer->GetLines()->Cleanup();
    l_pRenderer->GetLinesTexCoords()->Cleanup();
    return l_pSubmesh;
}

// An empty name must stop here, since the second candidate would otherwise be the bare folder.
Pass::TextureUnitPtr ExternalImporter::_findTexture(const String& p_name) const
{
    return p_name.empty() ? Pass::TextureUnitPtr()
                          : SkinMaterial::FindTexture({p_name, m_strFilePath + p_name});
}

// The result may be null, which the caller has to check.
ExternalImporter::PassPtr ExternalImporter::_firstPass(const MaterialPtr& p_pMaterial) const
{
    // Giving a pass to a material that may be drawn already would change its pass list under the
    // thread that draws it.
    const PassPtr l_pPass = p_pMaterial->GetPass(0);
    if (l_pPass.null())
    {
        _logFault("the material " + p_pMaterial->GetName() + " has no pass, it is left as it is");
    }
    return l_pPass;
}

// Call this once the submeshes are filled: the containers are computed for the whole mesh before
// each submesh generates its buffers.
void ExternalImporter::_finishMesh(Mesh& p_mesh)
{
    p_mesh.ComputeContainers();
    for (unsigned int l_index = 0; l_index < p_mesh.GetNbSubmeshes(); ++l_index)
    {
        p_mesh.GetSubmesh(l_index)->GenerateBuffers();
    }
    p_mesh.SetNormals(false);
}

void ExternalImporter::_addGeometry(const MeshPtr& p_pMesh)
{
    const String l_name = _baseName();
    // A second geometry of the same base name replaces the first in this map.
    m_mapGeometries[l_name] = _createGeometry(p_pMesh, m_pScene->CreateSceneNode(l_name, NodePtr()), l_name);
    Log::LogMessage(String(m_importerName) + "::_import - Geometry " + l_name + " created");
}

ExternalImporter::GeometryPtr ExternalImporter::_createGeometry(const MeshPtr& p_pMesh, NodePtr p_pNode,
                                                                const String& p_name) const
{
    // A node holds one geometry of a name: hanging this one there would unhook the geometry of an earlier
    // import of the file, which a scene still shows.
    if (!p_pNode.null() && p_pNode->GetAttachedGeometries().count(p_name) != 0)
    {
        _logFault("the node " + p_name +
                  " carries a geometry of that name already, the new one hangs on no node");
        // The pointer was passed by value, so only this copy is cleared and the caller's node
        // stays untouched. The geometry is still created, without a node.
        p_pNode.reset();
    }
    return Geometry::Create(p_pMesh, p_pNode, p_name);
}
} // namespace Velmor3D
