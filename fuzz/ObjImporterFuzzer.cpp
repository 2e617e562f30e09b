/*
 * Cuts each fuzz input at the first mark into an OBJ file and its material library and writes both
 * into the folder Start returned. ImportAndRelease then imports the OBJ file, checks the result
 * and clears the managers.
 */
#include "ImportFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
std::string g_folder;
// Splits an input into the OBJ file and the material library "input.mtl" beside it.
const std::string MaterialLibraryMark = "\n@mtl\n";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = ImportFuzz::Start("ObjImporterFuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_input(reinterpret_cast<const char*>(p_data), p_size);
    const size_t l_mark = l_input.find(MaterialLibraryMark);
    // Without a mark l_mark is npos, and substr takes the whole input.
    const std::string l_obj = l_input.substr(0, l_mark);
    const std::string l_mtl =
        l_mark == std::string::npos ? std::string() : l_input.substr(l_mark + MaterialLibraryMark.size());
    const std::string l_path = g_folder + "/input.obj";
    FuzzEngine::WriteInput(l_path, reinterpret_cast<const uint8_t*>(l_obj.data()), l_obj.size());
    // Written even when there is no mark, so that the library of an earlier input is not left for
    // this one.
    FuzzEngine::WriteInput(g_folder + "/input.mtl", reinterpret_cast<const uint8_t*>(l_mtl.data()),
                           l_mtl.size());
    ImportFuzz::ImportAndRelease("ObjImporterFuzzer", l_path,
                                 [](Velmor3D::Scene& p_scene, const std::string& p_file)
                                 { return p_scene.ImportObj(p_file); });
    return 0;
}
