#include <VelmorUtils/ScopedCLocale.h>

namespace Velmor::Utils
{
namespace
{
locale_t CLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return s_locale;
}
} // namespace

ScopedCLocale::ScopedCLocale() : m_previous(uselocale(CLocale())) {}

ScopedCLocale::~ScopedCLocale()
{
    uselocale(m_previous);
}
} // namespace Velmor::Utils
