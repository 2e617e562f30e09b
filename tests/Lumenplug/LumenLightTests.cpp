/*
 * Checks point and spot lights by drawing a cube under a single lamp and comparing the pixel at
 * the window's centre with a brightness worked out by hand. A table row pairs a function that adds
 * the lamp to the scene with the fraction of the material's colour expected back. The test body
 * runs once per row, so a new kind of light needs only a new row.
 */
#include "GlEngineTest.h"

#include <Velmor3D/scene/PointLight.h>
#include <Velmor3D/scene/SpotLight.h>

#include <cmath>
#include <functional>

using namespace Velmor3D;

namespace
{
struct LightCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* m_name;
    std::function<void(Scene&)> m_make;
    // What the sun shows as 1 shows as this fraction.
    float m_fraction;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes.
void PrintTo(const LightCase& p_case, std::ostream* p_pStream)
{
    *p_pStream << p_case.m_name;
}

// The fixed pipeline lights the corners of the face and blends across it: every corner of the front face is
// (0.5, 0.5) off the axis of a light 2.5 in front of the face, at this distance and angle from it.
const float g_distance = std::sqrt(0.5f + 2.5f * 2.5f);
// The distance is the root of 6.75, about 2.598, so this is about 0.962. The table below reads
// both, so they must stay above it.
const float g_cosine = 2.5f / g_distance;

class LumenLight : public GlEngineTest, public ::testing::WithParamInterface<LightCase>
{
};

const LightCase g_lightCases[] = {
    {"PointLightFadingByItsConstant",
     [](Scene& p_scene)
     {
         auto l_pLight = p_scene.CreateLight(Light::ePoint, "Lamp");
         l_pLight->SetPosition(0.0f, 0.0f, 3.0f);
         l_pLight->SetDiffuse(1.0f, 1.0f, 1.0f);
         l_pLight->SetSpecular(0.0f, 0.0f, 0.0f);
         // The cast is unchecked, so the kind asked of CreateLight must match it. A constant of 2
         // halves the light: 0.962 / 2 is about 0.481.
         static_cast<PointLight&>(*l_pLight).SetAttenuation(2.0f, 0.0f, 0.0f);
     },
     g_cosine / 2.0f},
    {"PointLightFadingWithDistance",
     [](Scene& p_scene)
     {
         auto l_pLight = p_scene.CreateLight(Light::ePoint, "Lamp");
         l_pLight->SetPosition(0.0f, 0.0f, 3.0f);
         l_pLight->SetDiffuse(1.0f, 1.0f, 1.0f);
         l_pLight->SetSpecular(0.0f, 0.0f, 0.0f);
         // The divisor is 1 + 0.4 * 2.598, about 2.04, which leaves about 0.472.
         static_cast<PointLight&>(*l_pLight).SetAttenuation(1.0f, 0.4f, 0.0f);
     },
     g_cosine / (1.0f + 0.4f * g_distance)},
    {"SpotLightWhoseConeHoldsTheFace",
     [](Scene& p_scene)
     {
         auto l_pLight = p_scene.CreateLight(Light::eSpot, "Spot");
         l_pLight->SetPosition(0.0f, 0.0f, 3.0f);
         l_pLight->SetDiffuse(1.0f, 1.0f, 1.0f);
         l_pLight->SetSpecular(0.0f, 0.0f, 0.0f);
         auto& l_spot = static_cast<SpotLight&>(*l_pLight);
         l_spot.SetAttenuation(1.0f, 0.0f, 0.0f);
         // The corners lie about 15.8 degrees off the axis, inside the cone. A narrower one than
         // that would leave them dark, and the centre with them.
         l_spot.SetCutOff(20.0f);
         // The cosine to the 10th dims towards the cone's edge; the angle of the face gives one
         // more factor, hence the power of 11, about 0.655.
         l_spot.SetExponent(10.0f);
     },
     std::pow(g_cosine, 11.0f)},
    {"SpotLightTurnedAway",
     [](Scene& p_scene)
     {
         auto l_pLight = p_scene.CreateLight(Light::eSpot, "Spot");
         l_pLight->SetPosition(0.0f, 0.0f, 3.0f);
         l_pLight->SetDiffuse(1.0f, 1.0f, 1.0f);
         auto& l_spot = static_cast<SpotLight&>(*l_pLight);
         l_spot.SetCutOff(20.0f);
         l_spot.Yaw(Velmor::Math::Pi);
     },
     0.0f},
    {"SpotLightWithAConeTooWideForTheInterface",
     [](Scene& p_scene)
     {
         auto l_pLight = p_scene.CreateLight(Light::eSpot, "Spot");
         l_pLight->SetPosition(0.0f, 0.0f, 3.0f);
         l_pLight->SetDiffuse(1.0f, 1.0f, 1.0f);
         l_pLight->SetSpecular(0.0f, 0.0f, 0.0f);
         auto& l_spot = static_cast<SpotLight&>(*l_pLight);
         // OpenGL takes cut-offs of 0 to 90 degrees, or 180 for no cone. The light is expected to
         // shine all round, so it reaches the face even when turned away.
         l_spot.SetCutOff(120.0f);
         l_spot.Yaw(Velmor::Math::Pi);
     },
     g_cosine},
};
} // namespace

TEST_P(LumenLight, LightsTheCubeAsTheFixedPipelineDoes)
{
    // No sun is added here, since its light would add to the lamp's.
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 0.8f, 0.2f, 0.1f));
    GetParam().m_make(*Scene());
    m_pHost->RenderFrames(2);
    const float l_fraction = GetParam().m_fraction;
    EXPECT_TRUE(Near(Centre(), Shown(0.8f * l_fraction, 0.2f * l_fraction, 0.1f * l_fraction)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LumenLight, ::testing::ValuesIn(g_lightCases),
                         [](const ::testing::TestParamInfo<LightCase>& p_info)
                         { return p_info.param.m_name; });
