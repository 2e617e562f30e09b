/*
 * Defines the destructor of ShaderObject, which does no work of its own.
 */
#include <Velmor3D/render_system/ShaderObject.h>

namespace Velmor3D
{
ShaderObject::~ShaderObject() = default;
} // namespace Velmor3D
