#pragma once

#include <CallRecorder.h>
#include <RecordingRenderSystem.h>

#include <Velmor3D/render_system/BufferManager.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// What every fuzzer of the engine's readers stands on: a root with the recording render system, whose
// renderers the submeshes and shader programs ask for, and a scratch folder for the inputs.
namespace FuzzEngine
{
[[noreturn]] inline void Fail(const char* p_fuzzer, const char* p_what)
{
    std::fprintf(stderr, "%s: %s\n", p_fuzzer, p_what);
    std::abort();
}

// The folder goes at exit.
inline std::string Start(const char* p_fuzzer)
{
    EnsureRenderSystem();
    static const std::string s_folder =
        (std::filesystem::temp_directory_path() / (std::string(p_fuzzer) + "-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(s_folder);
    std::atexit(
        []
        {
            std::error_code l_error;
            std::filesystem::remove_all(s_folder, l_error);
        });
    return s_folder;
}

// The input as a file, for the readers that open files.
inline void WriteInput(const std::string& p_path, const uint8_t* p_data, size_t p_size)
{
    std::ofstream(p_path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(p_data), std::streamsize(p_size));
}

// What a frame would release after an input: the buffers of the submeshes gone, and the record of the
// calls.
inline void EndInput()
{
    RenderReleasingFrame();
    Velmor3D::BufferManager::Cleanup();
    Velmor3D::BufferManager::Update();
    CallRecorder::Instance().Clear();
}
} // namespace FuzzEngine
