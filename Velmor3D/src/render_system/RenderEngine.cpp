#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderEngine.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/Light.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/Ray.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/File.h>

#include <cmath>
#include <vector>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
using Point3 = RenderEngine::Point3;

constexpr float g_startDistance = 10000.0f;
constexpr float g_farthest = 20000.0f;
constexpr int g_iMaxLevels = 10;
// A ray that leaves a surface starts this far along, so that it does not meet the surface it leaves at
// the rounding error of the point it leaves from (a few thousandths at the primary rays' distances).
constexpr float g_leaveDistance = 0.05f;

// The centre of the submesh's bounding sphere where the frame draws the geometry.
bool PlacedCentre(const Geometry& p_geometry, const Submesh& p_submesh, Point3& p_centre)
{
    const SharedPtr<Velmor::Math::Sphere> l_pSphere = p_submesh.GetSphere();
    if (l_pSphere.null())
    {
        return false;
    }
    p_centre = FromMeshFrame(l_pSphere->GetCenter(), p_geometry);
    return true;
}

// What is below 0 (or not a number) is 0, what is above 1 is 255: a byte never wraps.
uint8_t ToByte(float p_value)
{
    const float l_scaled = p_value * 255.0f;
    if (!(l_scaled > 0.0f))
    {
        return 0;
    }
    return l_scaled >= 255.0f ? 255 : uint8_t(l_scaled);
}

// No identifier nor colour map, uncompressed true colour at (0, 0), the size low byte first, 24 bits a
// pixel, rows from the bottom up.
void WriteHeader(std::vector<uint8_t>& p_bytes)
{
    const uint8_t l_low = RenderEngine::sm_iSize & 0xFF;
    const uint8_t l_high = RenderEngine::sm_iSize >> 8;
    p_bytes.insert(p_bytes.end(), {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, l_low, l_high, l_low, l_high, 24, 0});
}
} // namespace

RenderEngine::RenderEngine(const String& p_fileName, SharedPtr<Scene> p_pScene)
    : m_pScene(p_pScene), m_fileName(p_fileName)
{
}

bool RenderEngine::Draw()
{
    File l_file(m_fileName, File::eWrite | File::eBinary);
    if (!l_file.IsOk())
    {
        return false;
    }
    std::vector<uint8_t> l_bytes;
    l_bytes.reserve(sm_uiHeaderSize + size_t(sm_iSize) * size_t(sm_iSize) * 3);
    WriteHeader(l_bytes);
    for (int l_iY = 0; l_iY < sm_iSize; ++l_iY)
    {
        Log::LogMessage("y : %i", l_iY);
        for (int l_iX = 0; l_iX < sm_iSize; ++l_iX)
        {
            const Point3 l_colour = _castPixel(l_iX, l_iY);
            l_bytes.push_back(ToByte(l_colour[2]));
            l_bytes.push_back(ToByte(l_colour[1]));
            l_bytes.push_back(ToByte(l_colour[0]));
        }
    }
    // One write of the whole picture, so that the file's report tells whether all of it got there.
    return l_file.WriteArray(l_bytes.data(), l_bytes.size()) == l_bytes.size() && l_file.IsOk();
}

Point3 RenderEngine::_castPixel(int p_iX, int p_iY)
{
    Point3 l_colour;
    if (m_pScene.null())
    {
        return l_colour;
    }
    const float l_half = float(sm_iSize / 2);
    Ray l_ray(Point3(float(p_iX) - l_half, float(p_iY) - l_half, -g_startDistance), Point3(0.0f, 0.0f, 1.0f));
    float l_coefficient = 1.0f;
    int l_iLevel = 0;
    do
    {
        float l_distance = g_farthest;
        SharedPtr<Geometry> l_pHit;
        SharedPtr<Submesh> l_pSubmesh;
        for (auto l_it = m_pScene->GetNodesIterator(); l_it != m_pScene->GetNodesEnd(); ++l_it)
        {
            const SharedPtr<Geometry> l_pFound =
                l_it->second->GetNearestGeometry(&l_ray, l_distance, nullptr, &l_pSubmesh);
            if (!l_pFound.null())
            {
                l_pHit = l_pFound;
            }
        }
        Point3 l_centre;
        if (l_pHit.null() || l_pSubmesh.null() || !PlacedCentre(*l_pHit, *l_pSubmesh, l_centre))
        {
            break;
        }
        const Point3 l_point = l_ray.GetOrigin() + l_ray.GetDirection() * l_distance;
        Point3 l_normal = l_point - l_centre;
        const float l_squaredLength = l_normal.GetSquaredLength();
        if (l_squaredLength == 0.0f)
        {
            break;
        }
        l_normal /= std::sqrt(l_squaredLength);

        // A surface without a pass gives no light and sends no reflection.
        const SharedPtr<Material> l_pMaterial = l_pSubmesh->GetMaterial();
        const SharedPtr<Pass> l_pPass = l_pMaterial.null() ? SharedPtr<Pass>() : l_pMaterial->GetPass(0);
        if (l_pPass.null())
        {
            break;
        }
        const float* l_diffuse = l_pPass->GetDiffuse();
        for (auto l_it = m_pScene->GetLightsIterator(); l_it != m_pScene->GetLightsEnd(); ++l_it)
        {
            const Point3 l_toLight = Point3(l_it->second->GetPosition()) - l_point;
            if (l_normal.DotProduct(l_toLight) <= 0.0f)
            {
                continue;
            }
            const float l_lightDistance = l_toLight.GetLength();
            if (l_lightDistance <= 0.0f)
            {
                continue;
            }
            const Point3 l_direction = l_toLight / l_lightDistance;
            Ray l_shadow(l_point + l_direction * g_leaveDistance, l_direction);
            if (_isOccluded(l_shadow, l_lightDistance))
            {
                continue;
            }
            const float l_lambert = l_direction.DotProduct(l_normal) * l_coefficient;
            const float* l_light = l_it->second->GetDiffuse();
            for (size_t l_channel = 0; l_channel < 3; ++l_channel)
            {
                l_colour[l_channel] += l_lambert * l_light[l_channel] * l_diffuse[l_channel];
            }
        }
        l_coefficient *= l_pPass->GetShininess();

        const Point3 l_reflected =
            l_ray.GetDirection() - l_normal * (2.0f * l_ray.GetDirection().DotProduct(l_normal));
        l_ray = Ray(l_point + l_reflected * g_leaveDistance, l_reflected);
        ++l_iLevel;
    } while (l_coefficient > 0.0f && l_iLevel < g_iMaxLevels);
    return l_colour;
}

bool RenderEngine::_isOccluded(Ray& p_ray, float p_distance)
{
    for (auto l_it = m_pScene->GetNodesIterator(); l_it != m_pScene->GetNodesEnd(); ++l_it)
    {
        if (!l_it->second->GetNearestGeometry(&p_ray, p_distance, nullptr, nullptr).null())
        {
            return true;
        }
    }
    return false;
}
} // namespace Velmor3D
