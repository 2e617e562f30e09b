#pragma once

#include "ImportEngine.h"

#include <KeyframeModels.h>

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The import engine for the keyframed models, which the tests write themselves: what their importers
// logged about a file, and what a face of an imported submesh holds.
class KeyframeImportEngine : public ImportEngine
{
public:
    // One corner of a face, faces counted in the order of the groups.
    struct CornerExpectation
    {
        unsigned int m_face;
        unsigned int m_corner;
        float m_position[3];
        float m_texCoord[2];
    };

protected:

    // p_bytes written as p_name in the scratch folder; its path.
    std::string WriteModel(const std::string& p_name, const std::string& p_bytes) const
    {
        const std::string l_path = PathOf(p_name);
        WriteBytes(l_path, p_bytes);
        return l_path;
    }

    // The MD2 and MD3 importers' lines about faults of the file, its path written "<file>".
    std::vector<std::string> KeyframeFaults(const std::string& p_path) const
    {
        std::vector<std::string> l_faults;
        for (std::string l_line : LogLines())
        {
            const bool l_importer = l_line.rfind("Md2Importer::_import - ", 0) == 0 ||
                                    l_line.rfind("Md3Importer::_import - ", 0) == 0;
            if ((l_importer && l_line.find("::_import - Geometry ") == std::string::npos) ||
                l_line.rfind("Invalid file format", 0) == 0)
            {
                const size_t l_at = l_line.find(p_path);
                l_faults.push_back(l_at == std::string::npos ? l_line
                                                             : l_line.replace(l_at, p_path.size(), "<file>"));
            }
        }
        return l_faults;
    }

    // The mesh of the geometry "model" that an import made, which is the managed mesh of that name, the
    // geometry hanging on the node of that name; null when there is no such geometry.
    Velmor3D::Geometry::MeshPtr ImportedModel() const
    {
        const Velmor3D::Scene::GeometryPtr l_pGeometry = m_pMainScene->GetGeometry("model");
        if (l_pGeometry.null())
        {
            return Velmor3D::Geometry::MeshPtr();
        }
        EXPECT_EQ(l_pGeometry->GetMesh(), Velmor3D::MeshManager::GetElementByName("model"));
        EXPECT_EQ(l_pGeometry->GetParent(), m_pMainScene->GetNode("model").get());
        return l_pGeometry->GetMesh();
    }

    // A failed import made no mesh, material, node or geometry of the name.
    void ExpectNothingMade(const std::string& p_name) const
    {
        EXPECT_FALSE(Velmor3D::MeshManager::HasElement(p_name));
        EXPECT_FALSE(Velmor3D::MaterialManager::HasElement(p_name));
        EXPECT_TRUE(m_pMainScene->GetNode(p_name).null());
        EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
        EXPECT_FALSE(m_pMainScene->HasChanged());
    }

    static void ExpectCorners(const Velmor3D::Submesh& p_submesh,
                              const std::vector<CornerExpectation>& p_corners)
    {
        const std::vector<Velmor3D::Submesh::FacePtr> l_faces = FacesOf(p_submesh);
        for (const CornerExpectation& l_expected : p_corners)
        {
            ASSERT_LT(l_expected.m_face, l_faces.size());
            const Velmor3D::Face::Corner& l_corner = l_faces[l_expected.m_face]->corners[l_expected.m_corner];
            const std::string l_where = "face " + std::to_string(l_expected.m_face) + " corner " +
                                        std::to_string(l_expected.m_corner);
            for (size_t l_axis = 0; l_axis < 3; ++l_axis)
            {
                EXPECT_FLOAT_EQ((*l_corner.vertex)[l_axis], l_expected.m_position[l_axis]) << l_where;
            }
            EXPECT_FLOAT_EQ(l_corner.texCoord[0], l_expected.m_texCoord[0]) << l_where;
            EXPECT_FLOAT_EQ(l_corner.texCoord[1], l_expected.m_texCoord[1]) << l_where;
        }
    }

    // The pass colours of the skins' materials, and the picture of its one texture unit, if any.
    static void ExpectSkinPass(const Velmor3D::MaterialManager::MaterialPtr& p_pMaterial,
                               const std::string& p_picture, bool p_bDoubleFace)
    {
        ASSERT_FALSE(p_pMaterial.null());
        ASSERT_EQ(p_pMaterial->GetNbPasses(), 1u);
        const Velmor3D::Material::PassPtr l_pPass = p_pMaterial->GetPass(0);
        const float l_ambient[4] = {0, 0, 0, 1};
        const float l_emissive[4] = {0.5f, 0.5f, 0.5f, 1};
        for (size_t l_index = 0; l_index < 4; ++l_index)
        {
            EXPECT_FLOAT_EQ(l_pPass->GetAmbient()[l_index], l_ambient[l_index]) << p_pMaterial->GetName();
            EXPECT_FLOAT_EQ(l_pPass->GetEmissive()[l_index], l_emissive[l_index]) << p_pMaterial->GetName();
        }
        EXPECT_EQ(l_pPass->IsDoubleFace(), p_bDoubleFace) << p_pMaterial->GetName();
        if (p_picture.empty())
        {
            EXPECT_EQ(l_pPass->GetNbTexUnits(), 0u) << p_pMaterial->GetName();
            return;
        }
        ASSERT_EQ(l_pPass->GetNbTexUnits(), 1u) << p_pMaterial->GetName();
        EXPECT_EQ(l_pPass->GetTexturePath(0), p_picture) << p_pMaterial->GetName();
        // The picture was decoded.
        EXPECT_EQ(l_pPass->GetTextureUnit(0)->GetWidth(), 2u) << p_pMaterial->GetName();
    }
};
