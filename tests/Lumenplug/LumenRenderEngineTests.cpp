#include "GlEngineTest.h"

#include <Velmor3D/render_system/RenderEngine.h>
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/Light.h>
#include <Velmor3D/scene/PointLight.h>
#include <VelmorUtils/Angle.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
constexpr int g_iSize = RenderEngine::sm_iSize;

enum eSEEN
{
    eNothing,
    eRed,
    eGreen,
    eOther,
};

eSEEN Seen(int p_iRed, int p_iGreen, int p_iBlue)
{
    if (p_iRed < 40 && p_iGreen < 40 && p_iBlue < 40)
    {
        return eNothing;
    }
    if (p_iRed > 2 * (p_iGreen + p_iBlue) + 40)
    {
        return eRed;
    }
    return p_iGreen > 2 * (p_iRed + p_iBlue) + 40 ? eGreen : eOther;
}

struct DrawingOrder
{
    const char* m_name;
    // Node names are drawn in their order: which of the two boxes comes first.
    const char* m_red;
    const char* m_green;
};

void PrintTo(const DrawingOrder& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// A red box and a nearer green one over part of it, seen down +z by the ray caster and by the plug-in
// through an orthographic viewport of one unit per pixel, turned to look the same way.
class HeldPicture : public GlEngineTest, public ::testing::WithParamInterface<DrawingOrder>
{
protected:
    GeometryPtr Box(const std::string& p_name, const MaterialPtr& p_pMaterial, float p_side, float p_x,
                    float p_y, float p_z) const
    {
        const GeometryPtr l_pBox =
            Scene()->CreatePrimitive(p_name, Mesh::eCube, p_name + "Mesh", {}, {p_side, p_side, p_side});
        l_pBox->GetMesh()->GetSubmesh(0)->SetMaterial(p_pMaterial);
        const Scene::NodePtr l_pNode = Scene()->CreateSceneNode(p_name + "Node");
        l_pNode->SetPosition(p_x, p_y, p_z);
        l_pNode->AttachGeometry(l_pBox.get());
        return l_pBox;
    }

    // Lit only by its diffuse colour, and no mirror.
    static MaterialPtr Matt(const std::string& p_name, float p_red, float p_green, float p_blue)
    {
        const MaterialPtr l_pMaterial = Flat(p_name, p_red, p_green, p_blue);
        l_pMaterial->GetPass(0)->SetShininess(0.0f);
        return l_pMaterial;
    }
};
} // namespace

// Ray-caster pixel (x, y), counted from the bottom left, shows world point (x - 128, y - 128); seen from
// the same side, the plug-in's window shows it at (255 - x, 255 - y) from its top left, half a pixel off.
TEST_P(HeldPicture, ShowsTheGeometryAtTheSamePixelsAsThePlugin)
{
    const GeometryPtr l_pRed =
        Box(GetParam().m_red, Matt("Red", 1.0f, 0.0f, 0.0f), 100.0f, -30.0f, 0.0f, 0.0f);
    const GeometryPtr l_pGreen =
        Box(GetParam().m_green, Matt("Green", 0.0f, 1.0f, 0.0f), 60.0f, 20.0f, 10.0f, -200.0f);
    const Scene::LightPtr l_pLamp = Scene()->CreateLight(Light::ePoint, "Lamp");
    l_pLamp->SetPosition(0.0f, 0.0f, -100000.0f);
    l_pLamp->SetAmbient(0.0f, 0.0f, 0.0f);
    l_pLamp->SetDiffuse(1.0f, 1.0f, 1.0f);
    l_pLamp->SetSpecular(0.0f, 0.0f, 0.0f);
    // The ray caster's light does not fade with distance.
    static_cast<PointLight&>(*l_pLamp).SetAttenuation(1.0f, 0.0f, 0.0f);

    const Scene::CameraPtr l_pCamera = Scene()->GetRootCamera();
    const SharedPtr<Viewport> l_pViewport = l_pCamera->GetViewport();
    l_pViewport->SetType(Viewport::e2DView);
    l_pViewport->SetLeft(-g_iSize / 2.0f);
    l_pViewport->SetRight(g_iSize / 2.0f);
    l_pViewport->SetBottom(-g_iSize / 2.0f);
    l_pViewport->SetTop(g_iSize / 2.0f);
    l_pViewport->SetNearView(-20000.0f);
    l_pViewport->SetFarView(20000.0f);
    l_pCamera->Yaw(Velmor::Math::Angle(Velmor::Math::Pi));
    const unsigned long l_window = m_pHost->CreateWindow(g_iSize, g_iSize);
    ASSERT_NE(l_window, 0u);
    const SharedPtr<RenderWindow> l_pWindow = m_pHost->OpenRenderWindow(l_window, g_iSize, g_iSize);
    m_pHost->RenderFrames(2);
    const std::vector<GlHost::Pixel> l_shown = m_pHost->Read(l_window, g_iSize, g_iSize);

    const std::string l_path = PathOf("picture.tga");
    ASSERT_TRUE(RenderEngine(l_path, Scene()).Draw());
    const std::string l_picture = ReadBytes(l_path);
    ASSERT_EQ(l_picture.size(), RenderEngine::sm_uiHeaderSize + size_t(g_iSize) * g_iSize * 3);

    const auto l_cast = [&l_picture](int p_iX, int p_iY)
    {
        const size_t l_offset = RenderEngine::sm_uiHeaderSize + (size_t(p_iY) * g_iSize + size_t(p_iX)) * 3;
        return Seen(uint8_t(l_picture[l_offset + 2]), uint8_t(l_picture[l_offset + 1]),
                    uint8_t(l_picture[l_offset]));
    };
    const auto l_drawn = [&l_shown](int p_iColumn, int p_iRow)
    {
        const GlHost::Pixel& l_pixel = l_shown[size_t(p_iRow) * g_iSize + size_t(p_iColumn)];
        return Seen(l_pixel.m_iRed, l_pixel.m_iGreen, l_pixel.m_iBlue);
    };
    int l_counts[4] = {};
    std::vector<std::string> l_differences;
    for (int l_iY = 1; l_iY < g_iSize - 1; ++l_iY)
    {
        for (int l_iX = 1; l_iX < g_iSize - 1; ++l_iX)
        {
            const eSEEN l_eCast = l_cast(l_iX, l_iY);
            ++l_counts[l_eCast];
            // An edge may fall on either side of the half pixel between the two.
            bool l_bFound = false;
            for (int l_iDy = -1; l_iDy <= 1 && !l_bFound; ++l_iDy)
            {
                for (int l_iDx = -1; l_iDx <= 1 && !l_bFound; ++l_iDx)
                {
                    l_bFound = l_drawn(g_iSize - 1 - l_iX + l_iDx, g_iSize - 1 - l_iY + l_iDy) == l_eCast;
                }
            }
            if (!l_bFound && l_differences.size() < 10)
            {
                l_differences.push_back(std::to_string(l_iX) + ", " + std::to_string(l_iY));
            }
        }
    }
    EXPECT_EQ(l_differences, std::vector<std::string>());
    // Both boxes show, the green one over the red one where they meet.
    EXPECT_EQ(l_cast(128 + 5, 128 + 10), eGreen);
    EXPECT_EQ(l_drawn(255 - (128 + 5), 255 - (128 + 10)), eGreen);
    EXPECT_EQ(l_cast(128 - 60, 128), eRed);
    EXPECT_EQ(l_drawn(255 - (128 - 60), 255 - 128), eRed);
    EXPECT_GT(l_counts[eRed], 5000);
    EXPECT_GT(l_counts[eGreen], 3000);
    EXPECT_EQ(l_counts[eOther], 0);
}

INSTANTIATE_TEST_SUITE_P(Lumen, HeldPicture,
                         ::testing::Values(DrawingOrder{"FartherFirst", "A", "B"},
                                           DrawingOrder{"NearerFirst", "B", "A"}),
                         [](const ::testing::TestParamInfo<DrawingOrder>& p_info)
                         { return std::string(p_info.param.m_name); });
