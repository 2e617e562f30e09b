#include <CallRecorder.h>

#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using Velmor3D::MeshLoader;

namespace
{
// Never destroyed: at exit the singletons that a root's destruction reports to may be gone already. It
// stays reachable, so no leak is reported.
Velmor3D::Root* g_pRoot = nullptr;
std::string g_folder;

void Fail(const char* p_what)
{
    std::fprintf(stderr, "MeshLoaderFuzzer: %s\n", p_what);
    std::abort();
}
} // namespace

// Submeshes ask the render system for their renderers: the recording plug-in, loaded once.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pRoot = new Velmor3D::Root(25);
    g_pRoot->LoadPlugin("RecordingPlugin.so");
    if (g_pRoot->GetRendererServer().GetDriverCount() != 1)
    {
        Fail("the recording render system did not load");
    }
    g_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
    g_folder =
        (std::filesystem::temp_directory_path() / ("velmor-mesh-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_folder);
    std::atexit(
        []
        {
            std::error_code l_error;
            std::filesystem::remove_all(g_folder, l_error);
        });
    return 0;
}

// Any input loads or is refused; what loads is written again and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_input = g_folder + "/input.vmsh";
    std::ofstream(l_input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(p_data), std::streamsize(p_size));
    MeshLoader l_loader;
    const MeshLoader::MeshPtr l_pMesh = l_loader.LoadFromFile(l_input);
    const std::string l_copies = g_folder + "/copies";
    std::filesystem::create_directories(l_copies);
    if (!l_pMesh.null() && l_loader.SaveToFile(l_copies, l_pMesh))
    {
        const MeshLoader::MeshPtr l_pCopy =
            l_loader.LoadFromFile(l_copies + "/" + l_pMesh->GetName() + ".vmsh");
        if (l_pCopy.null() || l_pCopy->GetName() != l_pMesh->GetName() ||
            l_pCopy->GetMeshType() != l_pMesh->GetMeshType() ||
            l_pCopy->GetNbSubmeshes() != l_pMesh->GetNbSubmeshes() ||
            l_pCopy->GetNbVertex() != l_pMesh->GetNbVertex() ||
            l_pCopy->GetNbFaces() != l_pMesh->GetNbFaces())
        {
            Fail("a mesh written again does not read back the same");
        }
    }
    std::error_code l_error;
    std::filesystem::remove_all(l_copies, l_error);
    // What a frame would release: the buffers of the submeshes gone, and the record of the calls.
    Velmor3D::BufferManager::Cleanup();
    Velmor3D::BufferManager::Update();
    CallRecorder::Instance().Clear();
    return 0;
}
