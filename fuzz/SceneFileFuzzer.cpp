#include "FuzzEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
std::string g_folder;
} // namespace

// The inputs sit beside copies of the samples' meshes, images and shaders, so that the paths the seeds
// name are found.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = FuzzEngine::Start("SceneFileFuzzer");
    for (const char* l_folder : {"meshes", "images", "shaders"})
    {
        std::filesystem::copy(std::filesystem::path(VELMOR_SAMPLES_DIR) / l_folder,
                              std::filesystem::path(g_folder) / l_folder,
                              std::filesystem::copy_options::recursive);
    }
    Velmor3D::MaterialManager::Initialise();
    return 0;
}

// Any text parses (a material library has the same grammar), and everything it made is released.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_scene = g_folder + "/input.vscn";
    FuzzEngine::WriteInput(l_scene, p_data, p_size);
    Velmor3D::SceneManager::CreateElement("MainScene");
    if (!Velmor3D::SceneFileParser().ParseFile(l_scene))
    {
        FuzzEngine::Fail("SceneFileFuzzer", "a file that is there was not parsed");
    }
    Velmor3D::SceneManager::Clear();
    Velmor3D::MeshManager::Clear();
    Velmor3D::MaterialManager::DeleteAll();
    Velmor3D::MaterialManager::Update();
    Velmor3D::ShaderManager::ClearShaders();
    FuzzEngine::EndInput();
    return 0;
}
