/*
 * Reads a number with strtod under a scoped locale; text that starts with no number gives 0.
 */
#include <Velmor3D/render_system/UniformVariable.h>
#include <VelmorUtils/ScopedCLocale.h>

#include <cstdlib>

namespace Velmor3D
{
UniformVariable::~UniformVariable() = default;

double UniformVariable::_parseNumber(const Velmor::String& p_text)
{
    const Velmor::Utils::ScopedCLocale l_locale;
    return std::strtod(p_text.c_str(), nullptr);
}
} // namespace Velmor3D
