/*
 * Runs each fuzz input through the scene's MD2 import as input.md2 in the folder that Start
 * returned; ImportAndRelease checks what the import made and clears it before the next input.
 */
#include "ImportFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
std::string g_folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = ImportFuzz::Start("Md2ImporterFuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_path = g_folder + "/input.md2";
    FuzzEngine::WriteInput(l_path, p_data, p_size);
    ImportFuzz::ImportAndRelease("Md2ImporterFuzzer", l_path,
                                 [](Velmor3D::Scene& p_scene, const std::string& p_file)
                                 { return p_scene.ImportMD2(p_file, ""); });
    return 0;
}
