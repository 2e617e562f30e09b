#pragma once

#include "SceneFileEngine.h"

#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Geometry.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// The scene-file engine for model imports: the fixture files beside the tests, the import of a file by
// its extension, and what the importers logged about the file.
class ImportEngine : public SceneFileEngine
{
protected:
    static std::string Fixture(const std::string& p_name)
    {
        return std::string(VELMOR_FIXTURES_DIR) + "/" + p_name;
    }

    // By the extension, ".ply", ".ase", ".3ds" or else ".obj", into p_scene or "MainScene".
    bool Import(const std::string& p_path, Velmor3D::Scene* p_pScene = nullptr)
    {
        Velmor3D::Scene& l_scene = p_pScene ? *p_pScene : *m_pMainScene;
        const std::string l_extension = p_path.substr(p_path.size() - 4);
        if (l_extension == ".ply")
        {
            return l_scene.ImportPLY(p_path);
        }
        if (l_extension == ".ase")
        {
            return l_scene.ImportASE(p_path);
        }
        return l_extension == ".3ds" ? l_scene.Import3DS(p_path) : l_scene.ImportObj(p_path);
    }

    // The importers' lines about faults of the file, its path written "<file>".
    std::vector<std::string> ImportFaults(const std::string& p_path) const
    {
        std::vector<std::string> l_faults;
        for (std::string l_line : LogLines())
        {
            // "<Format>Importer::_import - ".
            const size_t l_importerEnd = l_line.find("Importer::_import - ");
            const bool l_importer =
                l_importerEnd != std::string::npos && l_importerEnd > 0 &&
                std::all_of(l_line.begin(), l_line.begin() + long(l_importerEnd),
                            [](char p_char)
                            { return std::isalnum(static_cast<unsigned char>(p_char)) != 0; });
            const bool l_created = l_line.find("::_import - Geometry ") != std::string::npos;
            if ((l_importer && !l_created) || l_line.rfind("Too few vertices", 0) == 0 ||
                l_line.rfind("Unknown vertex info", 0) == 0 || l_line.rfind("NULL Face", 0) == 0 ||
                l_line.rfind("File version is over version 3", 0) == 0)
            {
                const size_t l_at = l_line.find(p_path);
                if (l_at != std::string::npos)
                {
                    l_line.replace(l_at, p_path.size(), "<file>");
                }
                l_faults.push_back(l_line);
            }
        }
        return l_faults;
    }

    // The faces of a submesh, in the order of its groups.
    static std::vector<Velmor3D::Submesh::FacePtr> FacesOf(const Velmor3D::Submesh& p_submesh)
    {
        std::vector<Velmor3D::Submesh::FacePtr> l_faces;
        for (const Velmor3D::Submesh::SmoothGroupPtr& l_pGroup : p_submesh.GetSmoothGroups())
        {
            l_faces.insert(l_faces.end(), l_pGroup->faces.begin(), l_pGroup->faces.end());
        }
        return l_faces;
    }

    // The mesh of the geometry the import made, from the scene.
    Velmor3D::Geometry::MeshPtr ImportedMesh(const std::string& p_name,
                                             Velmor3D::Scene* p_pScene = nullptr) const
    {
        const Velmor3D::Scene::GeometryPtr l_pGeometry =
            (p_pScene ? *p_pScene : *m_pMainScene).GetGeometry(p_name);
        return l_pGeometry.null() ? Velmor3D::Geometry::MeshPtr() : l_pGeometry->GetMesh();
    }
};
