#pragma once

#include <VelmorUtils/String.h>

#include <cstdarg>

namespace Velmor::Utils
{
// printf-style formatting in the "C" locale into a buffer sized to the result.
String FormatV(const char* p_format, va_list p_args);
} // namespace Velmor::Utils
