#pragma once

#include <CallRecorder.h>

#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The root is never destroyed: at exit the singletons that its destruction reports to may be gone
// already. It stays reachable, so no leak is reported. The folder goes at exit.
inline std::string Start(const char* p_fuzzer)
{
    static Velmor3D::Root* s_pRoot = new Velmor3D::Root(25);
    s_pRoot->LoadPlugin("RecordingPlugin.so");
    if (s_pRoot->GetRendererServer().GetDriverCount() != 1)
    {
        Fail(p_fuzzer, "the recording render system did not load");
    }
    s_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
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

// What a frame would release after an input: the buffers of the submeshes gone, and the record of the
// calls.
inline void EndInput()
{
    Velmor3D::BufferManager::Cleanup();
    Velmor3D::BufferManager::Update();
    CallRecorder::Instance().Clear();
}
} // namespace FuzzEngine
