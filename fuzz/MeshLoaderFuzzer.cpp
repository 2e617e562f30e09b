/*
 * Puts each input through a round trip: it is written to disk, loaded as a mesh, saved into a
 * scratch folder and loaded again. The two meshes are compared by name, type and counts, not by
 * the values of their vertices. The scratch folder lasts for one input only.
 */
#include "FuzzEngine.h"

#include <Velmor3D/mesh/MeshLoader.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using Velmor3D::MeshLoader;

namespace
{
std::string g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = FuzzEngine::Start("MeshLoaderFuzzer");
    return 0;
}

// Any input loads or is refused; what loads is written again and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_input = g_folder + "/input.vmsh";
    FuzzEngine::WriteInput(l_input, p_data, p_size);
    MeshLoader l_loader;
    const MeshLoader::MeshPtr l_pMesh = l_loader.LoadFromFile(l_input);
    const std::string l_copies = g_folder + "/copies";
    std::filesystem::create_directories(l_copies);
    // A save that returns false is no failure here; only a copy reported as written has to read
    // back.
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
            FuzzEngine::Fail("MeshLoaderFuzzer", "a mesh written again does not read back the same");
        }
    }
    // With an error code, remove_all reports a failed removal instead of throwing.
    std::error_code l_error;
    std::filesystem::remove_all(l_copies, l_error);
    FuzzEngine::EndInput();
    return 0;
}
