#include "SceneEngine.h"

#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/RenderEngine.h>
#include <Velmor3D/scene/Light.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/SceneNode.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;
using Point3 = Velmor::Math::Point<float, 3>;
using MaterialPtr = SharedPtr<Material>;

namespace
{
constexpr int g_iSize = 256;
constexpr size_t g_pictureBytes = 18 + size_t(g_iSize) * g_iSize * 3;

struct Bgr
{
    int m_iBlue;
    int m_iGreen;
    int m_iRed;

    bool operator==(const Bgr& p_other) const
    {
        return m_iBlue == p_other.m_iBlue && m_iGreen == p_other.m_iGreen && m_iRed == p_other.m_iRed;
    }
};

void PrintTo(const Bgr& p_pixel, std::ostream* p_stream)
{
    *p_stream << "(b " << p_pixel.m_iBlue << ", g " << p_pixel.m_iGreen << ", r " << p_pixel.m_iRed << ")";
}

// The byte the picture holds for a channel of that value.
int Byte(double p_value)
{
    return p_value <= 0.0 ? 0 : p_value >= 1.0 ? 255 : int(p_value * 255.0);
}

// Scenes of boxes and balls on nodes of their own, cast by the ray caster into the scratch folder; the
// primary rays run along +z from z = -10000, pixel (x, y) through (x - 128, y - 128).
class RenderEngineTest : public SceneEngine
{
protected:
    // One pass of that diffuse colour.
    MaterialPtr Coloured(const std::string& p_name, float p_red, float p_green, float p_blue,
                         float p_shininess = 0.0f) const
    {
        const MaterialPtr l_pMaterial = MaterialManager::CreateMaterial(p_name, 1);
        l_pMaterial->GetPass(0)->SetDiffuse(p_red, p_green, p_blue, 1.0f);
        l_pMaterial->GetPass(0)->SetShininess(p_shininess);
        return l_pMaterial;
    }

    GeometryPtr Placed(const std::string& p_name, GeometryPtr p_pGeometry, const MaterialPtr& p_pMaterial,
                       const Point3& p_position) const
    {
        p_pGeometry->GetMesh()->GetSubmesh(0)->SetMaterial(p_pMaterial);
        const NodePtr l_pNode = m_pScene->CreateSceneNode(p_name + "Node");
        l_pNode->SetPosition(p_position);
        l_pNode->AttachGeometry(p_pGeometry.get());
        return p_pGeometry;
    }

    GeometryPtr Box(const std::string& p_name, float p_side, const MaterialPtr& p_pMaterial,
                    const Point3& p_position = Point3()) const
    {
        return Placed(
            p_name,
            m_pScene->CreatePrimitive(p_name, Mesh::eCube, p_name + "Mesh", {}, {p_side, p_side, p_side}),
            p_pMaterial, p_position);
    }

    GeometryPtr Ball(const std::string& p_name, float p_radius, const MaterialPtr& p_pMaterial,
                     const Point3& p_position) const
    {
        return Placed(p_name,
                      m_pScene->CreatePrimitive(p_name, Mesh::eSphere, p_name + "Mesh", {32}, {p_radius}),
                      p_pMaterial, p_position);
    }

    void Lamp(const std::string& p_name, const Point3& p_position, float p_red = 1.0f, float p_green = 1.0f,
              float p_blue = 1.0f) const
    {
        const Scene::LightPtr l_pLight = m_pScene->CreateLight(Light::ePoint, p_name);
        l_pLight->SetPosition(p_position);
        l_pLight->SetDiffuse(p_red, p_green, p_blue);
    }

    // The meshes measured as a frame measures them, then the picture, which the log starts with; its
    // bytes, empty when Draw failed.
    std::string Cast()
    {
        m_pScene->CreateList(eFlat, false);
        Log::SetFileName(m_log);
        const std::string l_path = PathOf("picture.tga");
        RenderEngine l_engine(l_path, m_pScene);
        EXPECT_TRUE(l_engine.Draw());
        m_picture = ReadBytes(l_path);
        EXPECT_EQ(m_picture.size(), g_pictureBytes);
        return m_picture;
    }

    // Pixel (x, y) of the last picture, rows from the bottom.
    Bgr At(int p_iX, int p_iY) const
    {
        const size_t l_offset = 18 + (size_t(p_iY) * g_iSize + size_t(p_iX)) * 3;
        if (l_offset + 3 > m_picture.size())
        {
            return {-1, -1, -1};
        }
        return {uint8_t(m_picture[l_offset]), uint8_t(m_picture[l_offset + 1]),
                uint8_t(m_picture[l_offset + 2])};
    }

    // Pixel (x, y) seen at (x - 128, y - 128).
    Bgr AtPoint(int p_iX, int p_iY) const { return At(p_iX + g_iSize / 2, p_iY + g_iSize / 2); }

    std::string m_picture;
};

struct PasslessCase
{
    const char* m_name;
    bool m_bMaterial;
};

void PrintTo(const PasslessCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class PasslessHit : public RenderEngineTest, public ::testing::WithParamInterface<PasslessCase>
{
};

struct ReflectionCase
{
    const char* m_name;
    float m_shininess;
    bool m_bReflected;
};

void PrintTo(const ReflectionCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class Reflection : public RenderEngineTest, public ::testing::WithParamInterface<ReflectionCase>
{
};
} // namespace

TEST_F(RenderEngineTest, AnEmptySceneGivesABlackPictureAfterTheHeaderAndLogsEveryRow)
{
    const std::string l_picture = Cast();
    ASSERT_EQ(l_picture.size(), g_pictureBytes);
    const std::string l_header("\0\0\x02\0\0\0\0\0\0\0\0\0\0\x01\0\x01\x18\0", 18);
    EXPECT_EQ(l_picture.substr(0, 18), l_header);
    EXPECT_EQ(l_picture.find_first_not_of('\0', 18), std::string::npos);
    std::vector<std::string> l_rows;
    for (int l_iY = 0; l_iY < g_iSize; ++l_iY)
    {
        l_rows.push_back("y : " + std::to_string(l_iY));
    }
    EXPECT_EQ(LogLines(), l_rows);
}

TEST_F(RenderEngineTest, AFileInAMissingFolderFailsWithNothingLogged)
{
    const std::string l_path = PathOf("missing/picture.tga");
    RenderEngine l_engine(l_path, m_pScene);
    EXPECT_FALSE(l_engine.Draw());
    EXPECT_FALSE(std::filesystem::exists(l_path));
    EXPECT_EQ(LogLines(), std::vector<std::string>());
}

// A device that takes no byte: the picture opens but does not get there.
TEST_F(RenderEngineTest, APictureThatDoesNotReachTheFileIsAFailure)
{
    if (!std::filesystem::exists("/dev/full"))
    {
        GTEST_SKIP() << "no /dev/full";
    }
    RenderEngine l_engine("/dev/full", m_pScene);
    EXPECT_FALSE(l_engine.Draw());
}

// The box's face z = -50 seen at (20, 10), lit from (-200, 100, -300): the pass's diffuse colour times the
// light's, times the cosine between the face point's way out of the box's centre and the way to the light.
TEST_F(RenderEngineTest, ALitPixelIsItsDiffuseColourByTheCosineToTheLight)
{
    Box("Box", 100.0f, Coloured("Lit", 0.8f, 0.5f, 0.25f));
    Lamp("Lamp", Point3(-200.0f, 100.0f, -300.0f), 1.0f, 0.6f, 1.0f);
    Cast();
    const double l_point[3] = {20.0, 10.0, -50.0};
    const double l_light[3] = {-200.0, 100.0, -300.0};
    double l_normal[3];
    double l_toLight[3];
    double l_normalLength = 0.0;
    double l_lightLength = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        l_normal[i] = l_point[i];
        l_toLight[i] = l_light[i] - l_point[i];
        l_normalLength += l_normal[i] * l_normal[i];
        l_lightLength += l_toLight[i] * l_toLight[i];
    }
    double l_cosine = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        l_cosine += l_normal[i] * l_toLight[i];
    }
    l_cosine /= std::sqrt(l_normalLength) * std::sqrt(l_lightLength);
    const Bgr l_pixel = AtPoint(20, 10);
    EXPECT_NEAR(l_pixel.m_iRed, Byte(l_cosine * 0.8), 1);
    EXPECT_NEAR(l_pixel.m_iGreen, Byte(l_cosine * 0.6 * 0.5), 1);
    EXPECT_NEAR(l_pixel.m_iBlue, Byte(l_cosine * 0.25), 1);
    EXPECT_EQ(AtPoint(60, 10), (Bgr{0, 0, 0}));
}

// A ray that leaves a surface towards the light must not find the surface it leaves, or points of it are
// left dark at the rounding of where the rays met it.
TEST_F(RenderEngineTest, EveryPointOfABallTurnedToTheLightIsLit)
{
    Ball("Ball", 40.0f, Coloured("White", 1.0f, 1.0f, 1.0f), Point3());
    Lamp("Lamp", Point3(0.0f, 0.0f, -1000.0f));
    Cast();
    std::vector<std::string> l_dark;
    for (int l_iY = -30; l_iY <= 30; ++l_iY)
    {
        for (int l_iX = -30; l_iX <= 30; ++l_iX)
        {
            if (l_iX * l_iX + l_iY * l_iY <= 30 * 30 && AtPoint(l_iX, l_iY).m_iRed == 0)
            {
                l_dark.push_back(std::to_string(l_iX) + ", " + std::to_string(l_iY));
            }
        }
    }
    EXPECT_EQ(l_dark, std::vector<std::string>());
}

// A small box halfway between the light and the face point (40, 0) takes that light away; the face
// point (-40, 0) sees the light past it.
TEST_F(RenderEngineTest, AGeometryBetweenAPointAndTheLightLeavesThePointDark)
{
    Box("Box", 100.0f, Coloured("White", 1.0f, 1.0f, 1.0f));
    Box("Blocker", 20.0f, Coloured("Grey", 0.5f, 0.5f, 0.5f), Point3(-180.0f, 0.0f, -225.0f));
    Lamp("Lamp", Point3(-400.0f, 0.0f, -400.0f));
    Cast();
    EXPECT_EQ(AtPoint(40, 0), (Bgr{0, 0, 0}));
    EXPECT_GT(AtPoint(-40, 0).m_iRed, 100);
}

// The ball's centre is where its node puts it: the point of it nearest the camera faces the camera.
TEST_F(RenderEngineTest, ABallAwayFromTheOriginIsLitAboutItsOwnCentre)
{
    Ball("Ball", 30.0f, Coloured("Half", 0.5f, 0.5f, 0.5f), Point3(60.0f, 0.0f, 0.0f));
    Lamp("Lamp", Point3(60.0f, 0.0f, -5000.0f));
    Cast();
    EXPECT_NEAR(AtPoint(60, 0).m_iRed, 127, 1);
    EXPECT_EQ(AtPoint(0, 0), (Bgr{0, 0, 0}));
}

// A channel above 1 is written as 255, one below 0 as 0, never as a byte that wrapped round.
TEST_F(RenderEngineTest, ChannelsAreHeldBetween0And255)
{
    Box("Box", 100.0f, Coloured("Odd", 1.0f, -1.0f, 1.0f));
    Lamp("Lamp", Point3(0.0f, 0.0f, -5000.0f), 3.0f, 1.0f, -0.5f);
    Cast();
    EXPECT_EQ(AtPoint(0, 0), (Bgr{0, 0, 255}));
}

// A surface without a material, or whose material has no pass, gives no light and the picture goes on:
// it hides what is behind it.
TEST_P(PasslessHit, IsBlack)
{
    const MaterialPtr l_pMaterial =
        GetParam().m_bMaterial ? MaterialManager::CreateMaterial("Passless", 0) : MaterialPtr();
    Box("Front", 60.0f, l_pMaterial, Point3(0.0f, 0.0f, -100.0f));
    Box("Behind", 100.0f, Coloured("White", 1.0f, 1.0f, 1.0f));
    Lamp("Lamp", Point3(0.0f, 0.0f, -1000.0f));
    Cast();
    EXPECT_EQ(AtPoint(0, 0), (Bgr{0, 0, 0}));
    EXPECT_GT(AtPoint(0, 40).m_iRed, 0);
}

INSTANTIATE_TEST_SUITE_P(RenderEngine, PasslessHit,
                         ::testing::Values(PasslessCase{"WithoutMaterial", false},
                                           PasslessCase{"WithoutPass", true}),
                         [](const ::testing::TestParamInfo<PasslessCase>& p_info)
                         { return std::string(p_info.param.m_name); });

// The ray off the red box's face at (30, 0) goes on to the green box's left face, lit by the second
// lamp: the green it brings is scaled by the red box's shininess, and none comes with a shininess of 0.
TEST_P(Reflection, AddsTheLightOfWhatTheRayMeetsNext)
{
    Box("Mirror", 100.0f, Coloured("Red", 1.0f, 0.0f, 0.0f, GetParam().m_shininess));
    Box("Seen", 60.0f, Coloured("Green", 0.0f, 1.0f, 0.0f), Point3(160.0f, 0.0f, -120.0f));
    Lamp("Front", Point3(0.0f, 0.0f, -1000.0f));
    Lamp("Side", Point3(60.0f, 0.0f, -100.0f));
    Cast();
    const Bgr l_pixel = AtPoint(30, 0);
    EXPECT_GT(l_pixel.m_iRed, 100);
    EXPECT_EQ(l_pixel.m_iGreen > 0, GetParam().m_bReflected) << l_pixel.m_iGreen;
}

INSTANTIATE_TEST_SUITE_P(RenderEngine, Reflection,
                         ::testing::Values(ReflectionCase{"Shininess0", 0.0f, false},
                                           ReflectionCase{"ShininessHalf", 0.5f, true}),
                         [](const ::testing::TestParamInfo<ReflectionCase>& p_info)
                         { return std::string(p_info.param.m_name); });
