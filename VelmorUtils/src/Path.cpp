#include <VelmorUtils/Path.h>

namespace Velmor
{
Path::Path(const String& p_path) : String(p_path)
{
    Replace("\\", "/");
}

String Path::GetFileName() const
{
    const size_type l_separator = find_last_of('/');
    return l_separator == npos ? String(*this) : String(substr(l_separator + 1));
}

String Path::GetPath() const
{
    const size_type l_separator = find_last_of('/');
    return l_separator == npos ? String() : String(substr(0, l_separator));
}
} // namespace Velmor
