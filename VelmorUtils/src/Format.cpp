/*
 * Formats printf-style arguments into a String: a first pass into a stack buffer measures the
 * text, and a second runs only when it does not fit. A formatting error gives an empty String.
 */
#include <VelmorUtils/Format.h>
#include <VelmorUtils/ScopedCLocale.h>

#include <cstdio>

namespace Velmor::Utils
{
String FormatV(const char* p_format, va_list p_args)
{
    const ScopedCLocale l_locale;
    char l_small[256];
    va_list l_copy;
    // A pass uses up its argument list, so the first works on a copy.
    va_copy(l_copy, p_args);
    const int l_length = std::vsnprintf(l_small, sizeof(l_small), p_format, l_copy);
    va_end(l_copy);
    if (l_length < 0)
    {
        return String();
    }
    if (static_cast<size_t>(l_length) < sizeof(l_small))
    {
        return String(l_small, static_cast<size_t>(l_length));
    }
    std::string l_large(static_cast<size_t>(l_length) + 1, '\0');
    std::vsnprintf(l_large.data(), l_large.size(), p_format, p_args);
    l_large.resize(static_cast<size_t>(l_length));
    return String(std::move(l_large));
}
} // namespace Velmor::Utils
