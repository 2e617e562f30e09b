#pragma once

#include <Velmor3D/Export.h>

namespace Velmor3D
{
// A point of view on a scene.
class VELMOR3D_API Camera
{
public:
    // What a picking request looks for; the render system gives the values their meaning.
    enum eSELECTION_MODE
    {
        eGeometry = 0,
        eSubmesh = 1,
        eFace = 2,
        eVertex = 3,
    };
};
} // namespace Velmor3D
