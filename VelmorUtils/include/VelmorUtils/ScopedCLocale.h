#pragma once

#include <locale.h>

namespace Velmor::Utils
{
// Makes the calling thread read and write numbers in the "C" locale (a decimal point) while it lives,
// whatever locale the host or its toolkit set for the process.
class ScopedCLocale
{
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};
} // namespace Velmor::Utils
