#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <cstdint>

namespace Velmor3D
{
class Ray;

// A picture of a scene cast on the processor, without the render system: one ray per pixel down the z
// axis, one unit per pixel around the origin, lit by the scene's lights with shadows and up to ten
// reflections, written as an uncompressed 24-bit TGA image. It walks the scene without its lock: draw
// where nothing changes the scene meanwhile.
class VELMOR3D_API RenderEngine
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;

    static constexpr int sm_iSize = 256;
    static constexpr uint32_t sm_uiHeaderSize = 18;

    RenderEngine(const Velmor::String& p_fileName, Velmor::Templates::SharedPtr<Scene> p_pScene);

    // Logs each row as it is cast. False, with nothing logged, when the file cannot be opened for
    // writing, and when the picture did not reach it whole.
    bool Draw();

private:
    // Red, green and blue of one pixel, from 0 up; pixel (0, 0) is the bottom left one.
    Point3 _castPixel(int p_iX, int p_iY);
    // Whether a node stands between the point the ray leaves and the light at p_distance along it.
    bool _isOccluded(Ray& p_ray, float p_distance);

    Velmor::Templates::SharedPtr<Scene> m_pScene;
    Velmor::String m_fileName;
};
} // namespace Velmor3D
