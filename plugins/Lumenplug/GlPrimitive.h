/*
 * Maps the engine's draw types to primitives of the graphics interface; eNbDrawTypes, which is a
 * count, and values outside the enumeration give triangles.
 */
#pragma once

#include <Velmor3D/Prerequisites.h>

#include <epoxy/gl.h>

namespace Lumen
{
// The primitive GL draws for an engine draw type.
inline GLenum GlPrimitive(Velmor3D::eDRAW_TYPE p_eType)
{
    switch (p_eType)
    {
    case Velmor3D::eLines:
        return GL_LINES;
    case Velmor3D::ePoints:
        return GL_POINTS;
    case Velmor3D::eLineStrip:
        return GL_LINE_STRIP;
    case Velmor3D::eTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case Velmor3D::eTriangleFan:
        return GL_TRIANGLE_FAN;
    case Velmor3D::eTriangles:
    // With no default label, a compiler that checks switches can point out a draw type added
    // later.
    case Velmor3D::eNbDrawTypes:
        break;
    }
    return GL_TRIANGLES;
}
} // namespace Lumen
