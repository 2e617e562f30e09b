#pragma once

#include "MaterialEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/File.h>

#include <string>
#include <vector>

// A recording engine with the default material, a scene "MainScene" and, for the writers, a way to read
// back what they wrote. The log and the recorder start empty; the meshes and the scene go before the
// plug-in does.
class SceneEngine : public MaterialEngine
{
protected:
    using GeometryPtr = Velmor3D::Scene::GeometryPtr;
    using NodePtr = Velmor3D::Scene::NodePtr;

    void SetUp() override
    {
        MaterialEngine::SetUp();
        Velmor3D::MaterialManager::Initialise();
        m_pScene.reset(new Velmor3D::Scene("MainScene"));
        Velmor3D::Log::SetFileName(m_log);
        CallRecorder::Instance().Clear();
    }

    void TearDown() override
    {
        m_pScene.reset();
        Velmor3D::MeshManager::Clear();
        MaterialEngine::TearDown();
    }

    // A cube of side 1 about the origin, from the scene, its buffers built.
    GeometryPtr BuiltCube(const std::string& p_name = "Box")
    {
        const GeometryPtr l_pCube =
            m_pScene->CreatePrimitive(p_name, Velmor3D::Mesh::eCube, p_name + "Mesh", {}, {1.0f, 1.0f, 1.0f});
        m_pScene->CreateList(Velmor3D::eFlat, false);
        return l_pCube;
    }

    // What a successful p_write wrote into a fresh file.
    template <class Writer>
    std::string TextWritten(Writer p_write)
    {
        const std::string l_path = PathOf("written.vscn");
        {
            Velmor::Utils::File l_file(l_path, Velmor::Utils::File::eWrite);
            EXPECT_TRUE(p_write(l_file));
        }
        return ReadBytes(l_path);
    }

    // A writer given a file it cannot write answers false and writes nothing.
    template <class Writer>
    void ExpectFailureOnReadOnlyFile(Writer p_write)
    {
        const std::string l_path = PathOf("read-only.vscn");
        WriteBytes(l_path, "");
        {
            Velmor::Utils::File l_file(l_path, Velmor::Utils::File::eRead);
            EXPECT_FALSE(p_write(l_file));
        }
        EXPECT_EQ(ReadBytes(l_path), "");
    }

    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pScene;
};
