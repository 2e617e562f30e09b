#pragma once

#include "FuzzEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>

#include <string>

// What the fuzzers of the model importers share: the input imported into "MainScene" as a file named
// "input", checked, built as the next frame would build it, and everything it made released.
namespace ImportFuzz
{
inline std::string Start(const char* p_fuzzer)
{
    const std::string l_folder = FuzzEngine::Start(p_fuzzer);
    Velmor3D::MaterialManager::Initialise();
    return l_folder;
}

namespace Detail
{
inline void CheckFaces(const char* p_fuzzer, const Velmor3D::Mesh& p_mesh)
{
    for (unsigned int l_index = 0; l_index < p_mesh.GetNbSubmeshes(); ++l_index)
    {
        const Velmor3D::Mesh::SubmeshPtr l_pSubmesh = p_mesh.GetSubmesh(l_index);
        for (const auto& l_pGroup : l_pSubmesh->GetSmoothGroups())
        {
            for (const auto& l_pFace : l_pGroup->faces)
            {
                for (const Velmor3D::Face::Corner& l_corner : l_pFace->corners)
                {
                    if (l_pSubmesh->GetVertex(unsigned(l_corner.vertex->index)) != l_corner.vertex)
                    {
                        FuzzEngine::Fail(p_fuzzer, "a face uses a vertex of another submesh");
                    }
                }
            }
        }
    }
}

inline void BuildAndRelease(Velmor3D::Scene& p_scene, bool p_bImported)
{
    if (p_bImported)
    {
        p_scene.CreateList(Velmor3D::eSmooth, false);
    }
    Velmor3D::SceneManager::Clear();
    Velmor3D::MeshManager::Clear();
    Velmor3D::MaterialManager::DeleteAll();
    Velmor3D::MaterialManager::Update();
    FuzzEngine::EndInput();
}
} // namespace Detail

// p_import runs the scene's import of the file; an import that fails makes nothing, and one that succeeds
// makes the geometry "input" of faces over their own submesh's vertices.
template <typename Import>
void ImportAndRelease(const char* p_fuzzer, const std::string& p_path, Import p_import)
{
    const auto l_pScene = Velmor3D::SceneManager::CreateElement("MainScene");
    const bool l_imported = p_import(*l_pScene, p_path);
    const Velmor3D::Scene::GeometryPtr l_pGeometry = l_pScene->GetGeometry("input");
    if (l_imported == l_pGeometry.null() || l_imported != Velmor3D::MeshManager::HasElement("input"))
    {
        FuzzEngine::Fail(p_fuzzer,
                         "an import that failed made something, or one that succeeded made nothing");
    }
    if (l_imported)
    {
        Detail::CheckFaces(p_fuzzer, *l_pGeometry->GetMesh());
    }
    Detail::BuildAndRelease(*l_pScene, l_imported);
}

// The same for a format that names its geometries after its objects: an import that fails makes no
// geometry, one that succeeds any number, each of faces over their own submesh's vertices.
template <typename Import>
void ImportObjectsAndRelease(const char* p_fuzzer, const std::string& p_path, Import p_import)
{
    const auto l_pScene = Velmor3D::SceneManager::CreateElement("MainScene");
    const bool l_imported = p_import(*l_pScene, p_path);
    if (!l_imported && l_pScene->GetNbGeometries() != 0)
    {
        FuzzEngine::Fail(p_fuzzer, "an import that failed made a geometry");
    }
    for (auto l_it = l_pScene->GetGeometriesIterator(); l_it != l_pScene->GetGeometriesEnd(); ++l_it)
    {
        Detail::CheckFaces(p_fuzzer, *l_it->second->GetMesh());
    }
    Detail::BuildAndRelease(*l_pScene, l_imported);
}
} // namespace ImportFuzz
