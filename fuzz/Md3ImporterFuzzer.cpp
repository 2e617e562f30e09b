#include "ImportFuzz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
std::string g_folder;
// Split an input into the model and its side files "input.skin" and "input.shader", in that order; a side
// file whose mark is missing is not there.
const std::string SkinMark = "\n@skin\n";
const std::string ShaderMark = "\n@shader\n";

void WriteSideFile(const std::string& p_path, const std::string& p_input, size_t p_start, size_t p_end)
{
    if (p_start == std::string::npos)
    {
        std::error_code l_error;
        std::filesystem::remove(p_path, l_error);
        return;
    }
    // Up to the next mark, or to the end when p_end is npos.
    const std::string l_text = p_input.substr(p_start, p_end - p_start);
    FuzzEngine::WriteInput(p_path, reinterpret_cast<const uint8_t*>(l_text.data()), l_text.size());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = ImportFuzz::Start("Md3ImporterFuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_input(reinterpret_cast<const char*>(p_data), p_size);
    const size_t l_skinMark = l_input.find(SkinMark);
    const size_t l_shaderMark = l_input.find(ShaderMark, l_skinMark == std::string::npos ? 0 : l_skinMark);
    const size_t l_modelEnd = std::min(l_skinMark, l_shaderMark);
    const std::string l_path = g_folder + "/input.md3";
    FuzzEngine::WriteInput(l_path, p_data, l_modelEnd == std::string::npos ? p_size : l_modelEnd);
    WriteSideFile(g_folder + "/input.skin", l_input,
                  l_skinMark == std::string::npos ? l_skinMark : l_skinMark + SkinMark.size(), l_shaderMark);
    WriteSideFile(g_folder + "/input.shader", l_input,
                  l_shaderMark == std::string::npos ? l_shaderMark : l_shaderMark + ShaderMark.size(),
                  std::string::npos);
    ImportFuzz::ImportAndRelease("Md3ImporterFuzzer", l_path,
                                 [](Velmor3D::Scene& p_scene, const std::string& p_file)
                                 { return p_scene.ImportMD3(p_file); });
    return 0;
}
