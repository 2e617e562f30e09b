#pragma once

#include "MaterialEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <string>
#include <vector>

// A recording engine with the default material and the scene "MainScene" of the scene manager, which a
// parse fills; the log starts empty.
class SceneFileEngine : public MaterialEngine
{
protected:
    void SetUp() override
    {
        MaterialEngine::SetUp();
        Velmor3D::MaterialManager::Initialise();
        m_pMainScene = Velmor3D::SceneManager::CreateElement("MainScene");
        CallRecorder::Instance().Clear();
    }

    void TearDown() override
    {
        m_pMainScene.reset();
        Velmor3D::SceneManager::Clear();
        Velmor3D::MeshManager::Clear();
        Velmor3D::ShaderManager::ClearShaders();
        MaterialEngine::TearDown();
    }

    // p_text written as p_name in the scratch folder, then parsed by a parser of its own.
    bool Parse(const std::string& p_text, const std::string& p_name = "scene.vscn")
    {
        const std::string l_path = PathOf(p_name);
        WriteBytes(l_path, p_text);
        return Velmor3D::SceneFileParser().ParseFile(l_path);
    }

    // What the parse said about the faults of the file, in order.
    std::vector<std::string> FaultLines() const
    {
        std::vector<std::string> l_faults;
        for (const std::string& l_line : LogLines())
        {
            if (l_line.rfind("Error Line #", 0) == 0 || l_line.rfind("Warning Line #", 0) == 0 ||
                l_line.rfind("Parser not found", 0) == 0)
            {
                l_faults.push_back(l_line);
            }
        }
        return l_faults;
    }

    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pMainScene;
};
