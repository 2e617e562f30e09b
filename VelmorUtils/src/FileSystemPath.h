#pragma once

#include <VelmorUtils/Path.h>

#include <filesystem>
#include <string>

namespace Velmor::Utils
{
// std::filesystem takes std::string itself, not a class derived from it.
inline std::filesystem::path FileSystemPath(const String& p_path)
{
    return std::filesystem::path(static_cast<const std::string&>(Path(p_path)));
}
} // namespace Velmor::Utils
