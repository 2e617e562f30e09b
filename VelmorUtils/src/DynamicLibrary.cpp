/*
 * Loads a shared library, looks up its symbols and keeps the text of the last failure. Open tries
 * a bare name beside this module first, then leaves it to the loader's search.
 */
#include <VelmorUtils/DynamicLibrary.h>
#include <VelmorUtils/File.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>

namespace Velmor::Utils
{
namespace
{
// The folder of the module this function was linked into.
String OwnModuleFolder()
{
    Dl_info l_info{};
    if (dladdr(reinterpret_cast<void*>(&OwnModuleFolder), &l_info) == 0 || !l_info.dli_fname)
    {
        return String();
    }
    // For the program itself the loader answers with argv[0], which may be relative to another folder.
    if (std::strcmp(l_info.dli_fname, program_invocation_name) == 0)
    {
        std::error_code l_error;
        return String(std::filesystem::read_symlink("/proc/self/exe", l_error).parent_path().string());
    }
    return Path(l_info.dli_fname).GetPath();
}

String LoaderError()
{
    // Reading dlerror also clears it, so the result is kept and tested rather than fetched twice.
    const char* l_error = dlerror();
    return l_error ? String(l_error) : String("unknown error");
}
} // namespace

bool DynamicLibrary::Open(const String& p_fileName)
{
    // The previous library goes first, even if the new one then fails to load; function pointers
    // taken from it must no longer be used.
    Close();
    m_lastError.clear();
    const Path l_name(p_fileName);
    String l_toLoad = l_name;
    if (l_name.find('/') == String::npos)
    {
        const String l_beside = OwnModuleFolder() + "/" + l_name;
        if (File::FileExists(l_beside))
        {
            l_toLoad = l_beside;
        }
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of at its first call; RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded later.
    m_pModule = dlopen(l_toLoad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_pModule)
    {
        m_lastError = LoaderError();
    }
    return m_pModule != nullptr;
}

void DynamicLibrary::Close()
{
    if (m_pModule)
    {
        dlclose(m_pModule);
        m_pModule = nullptr;
    }
}

void* DynamicLibrary::GetFunction(const String& p_symbolName) const
{
    if (!m_pModule)
    {
        m_lastError = "no library is loaded";
        return nullptr;
    }
    // Drops any older message, so that LoaderError reports this lookup.
    dlerror();
    void* l_pSymbol = dlsym(m_pModule, p_symbolName.c_str());
    if (!l_pSymbol)
    {
        m_lastError = LoaderError();
    }
    return l_pSymbol;
}
} // namespace Velmor::Utils
