#include "GlEngineTest.h"

#include <Velmor3D/scene/TextureEnvironment.h>
#include <Velmor3D/scene/TextureUnit.h>

#include <functional>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
constexpr GlHost::Pixel g_red = {255, 0, 0};
constexpr GlHost::Pixel g_green = {0, 255, 0};
constexpr GlHost::Pixel g_blue = {0, 0, 255};
constexpr GlHost::Pixel g_white = {255, 255, 255};

// Scenes of one textured square, its picture written into the scratch folder.
class LumenTexture : public GlEngineTest
{
protected:
    // The centres of the square's quarters in the window, where its texture coordinates are the centres
    // of a 2 x 2 picture's pixels.
    static constexpr int sm_iLeft = 48;
    static constexpr int sm_iRight = 79;
    static constexpr int sm_iTop = 48;
    static constexpr int sm_iBottom = 79;

    // A pass of that diffuse colour with one unit of the picture.
    static MaterialPtr Textured(const std::string& p_name, const std::string& p_picture, float p_red = 1.0f,
                                float p_green = 1.0f, float p_blue = 1.0f)
    {
        const MaterialPtr l_pMaterial = Flat(p_name, p_red, p_green, p_blue);
        SharedPtr<TextureUnit> l_pUnit(new TextureUnit);
        l_pUnit->SetTexture2D(p_picture);
        l_pMaterial->GetPass(0)->AddTextureUnit(l_pUnit);
        return l_pMaterial;
    }

    std::string Quarters() const { return Picture("quarters.png", {g_red, g_green, g_blue, g_white}); }
};
} // namespace

// The picture's top row shows at the top of the square and its left column at its left: texture
// coordinate v grows upwards, as in the scenes' own meshes.
TEST_F(LumenTexture, SquareShowsThePictureTheRightWayUp)
{
    const GeometryPtr l_pSquare = Square("Picture", Textured("Quarters", Quarters()));
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(At(sm_iLeft, sm_iTop), g_red));
    EXPECT_TRUE(Near(At(sm_iRight, sm_iTop), g_green));
    EXPECT_TRUE(Near(At(sm_iLeft, sm_iBottom), g_blue));
    EXPECT_TRUE(Near(At(sm_iRight, sm_iBottom), g_white));
}

// Generated coordinates replace the square's own: a sphere map of a face turned to the camera looks at
// the middle of the picture, a blend of its four pixels, wherever the face is.
TEST_F(LumenTexture, SphereMapShowsTheMiddleOfThePicture)
{
    const MaterialPtr l_pMaterial = Textured("Quarters", Quarters());
    l_pMaterial->GetPass(0)->GetTextureUnit(0)->SetTextureMapMode(TextureUnit::eSphereMap);
    const GeometryPtr l_pSquare = Square("Picture", l_pMaterial);
    Sun();
    m_pHost->RenderFrames(2);
    for (const GlHost::Pixel& l_pixel : {At(sm_iLeft, sm_iTop), At(sm_iRight, sm_iBottom)})
    {
        for (int l_iComponent : {l_pixel.m_iRed, l_pixel.m_iGreen, l_pixel.m_iBlue})
        {
            EXPECT_GT(l_iComponent, 90) << l_pixel;
            EXPECT_LT(l_iComponent, 160) << l_pixel;
        }
    }
}

TEST_F(LumenTexture, ReflectionMapTakesOtherCoordinatesThanTheSquares)
{
    const MaterialPtr l_pMaterial = Textured("Quarters", Quarters());
    l_pMaterial->GetPass(0)->GetTextureUnit(0)->SetTextureMapMode(TextureUnit::eReflexionMap);
    const GeometryPtr l_pSquare = Square("Picture", l_pMaterial);
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_FALSE(Near(At(sm_iLeft, sm_iTop), g_red, 30));
}

// A unit whose image did not load gets no texture: the pass draws untextured.
TEST_F(LumenTexture, UnitWithoutImageDrawsTheLitColour)
{
    const GeometryPtr l_pSquare =
        Square("Picture", Textured("Missing", PathOf("missing.png"), 0.2f, 0.4f, 0.6f));
    Sun();
    m_pHost->RenderFrames(2);
    EXPECT_TRUE(Near(Centre(), Shown(0.2f, 0.4f, 0.6f)));
    EXPECT_EQ(LinesWith("GlTextureRenderer :: Initialise - texture unit 0 has no image").size(), 1u);
}

namespace
{
// A texture colour T, a lit colour C and the unit's constant K, each of 0 to 1, and what the combiner
// makes of them.
struct Colours
{
    float m_t[3];
    float m_c[3];
    float m_k[4];
};

struct CombinerCase
{
    const char* m_name;
    std::function<void(TextureEnvironment&)> m_set;
    std::function<float(const Colours&, int)> m_expected;
};

void PrintTo(const CombinerCase& p_case, std::ostream* p_pStream)
{
    *p_pStream << p_case.m_name;
}

const Colours g_colours = {{0.8f, 0.4f, 0.2f}, {0.5f, 0.5f, 1.0f}, {0.25f, 1.0f, 0.5f, 0.5f}};

void Combine(TextureEnvironment& p_environment, RGBCombination p_eCombination, CombinationSource p_eSource0,
             CombinationSource p_eSource1)
{
    p_environment.SetMode(eEnvModeCombine);
    p_environment.SetRGBCombination(p_eCombination);
    p_environment.SetRGBSource(0, p_eSource0, 0);
    p_environment.SetRGBSource(1, p_eSource1, 0);
}

const CombinerCase g_combinerCases[] = {
    {"Replace", [](TextureEnvironment& p_environment) { p_environment.SetMode(eEnvModeReplace); },
     [](const Colours& p_colours, int i) { return p_colours.m_t[i]; }},
    {"Modulate", [](TextureEnvironment&) {},
     [](const Colours& p_colours, int i) { return p_colours.m_t[i] * p_colours.m_c[i]; }},
    {"Add", [](TextureEnvironment& p_environment) { p_environment.SetMode(eEnvModeAdd); },
     [](const Colours& p_colours, int i) { return p_colours.m_t[i] + p_colours.m_c[i]; }},
    {"Blend", [](TextureEnvironment& p_environment) { p_environment.SetMode(eEnvModeBlend); },
     [](const Colours& p_colours, int i)
     { return p_colours.m_c[i] * (1.0f - p_colours.m_t[i]) + p_colours.m_k[i] * p_colours.m_t[i]; }},
    {"CombineReplaceOfTheConstant",
     [](TextureEnvironment& p_environment)
     { Combine(p_environment, eRGBCombiReplace, eCombiSrcConstant, eCombiSrcPrevious); },
     [](const Colours& p_colours, int i) { return p_colours.m_k[i]; }},
    {"CombineModulateOfTextureZeroAndPrimaryColour",
     [](TextureEnvironment& p_environment)
     { Combine(p_environment, eRGBCombiModulate, eCombiSrcTexture, eCombiSrcPrimaryColour); },
     [](const Colours& p_colours, int i) { return p_colours.m_t[i] * p_colours.m_c[i]; }},
    {"CombineAddSigned",
     [](TextureEnvironment& p_environment)
     { Combine(p_environment, eRGBCombiAddSigned, eCombiSrcCurrentTexture, eCombiSrcPrevious); },
     [](const Colours& p_colours, int i) { return p_colours.m_t[i] + p_colours.m_c[i] - 0.5f; }},
    // The default sources and operands: the texture and the previous stage, weighed by the constant's alpha.
    {"CombineInterpolate",
     [](TextureEnvironment& p_environment)
     {
         p_environment.SetMode(eEnvModeCombine);
         p_environment.SetRGBCombination(eRGBCombiInterpolate);
     },
     [](const Colours& p_colours, int i)
     { return p_colours.m_t[i] * p_colours.m_k[3] + p_colours.m_c[i] * (1.0f - p_colours.m_k[3]); }},
    {"CombineModulateScaledTwice",
     [](TextureEnvironment& p_environment)
     {
         Combine(p_environment, eRGBCombiModulate, eCombiSrcCurrentTexture, eCombiSrcPrevious);
         p_environment.SetRGBScale(2.0f);
     },
     [](const Colours& p_colours, int i) { return 2.0f * p_colours.m_t[i] * p_colours.m_c[i]; }},
    {"CombineReplaceOfOneMinusTheTexture",
     [](TextureEnvironment& p_environment)
     {
         Combine(p_environment, eRGBCombiReplace, eCombiSrcCurrentTexture, eCombiSrcPrevious);
         p_environment.SetRGBOperand(0, eRGBOpOneMinusSrcColour);
     },
     [](const Colours& p_colours, int i) { return 1.0f - p_colours.m_t[i]; }},
    {"CombineDot3",
     [](TextureEnvironment& p_environment)
     { Combine(p_environment, eRGBCombiDot3RGB, eCombiSrcCurrentTexture, eCombiSrcCurrentTexture); },
     [](const Colours& p_colours, int)
     {
         float l_dot = 0.0f;
         for (int i = 0; i < 3; ++i)
         {
             l_dot += (p_colours.m_t[i] - 0.5f) * (p_colours.m_t[i] - 0.5f);
         }
         return 4.0f * l_dot;
     }},
};

class LumenCombiner : public LumenTexture, public ::testing::WithParamInterface<CombinerCase>
{
};
} // namespace

TEST_P(LumenCombiner, CombinesAsTheFixedPipelineDefines)
{
    const Colours& l_colours = g_colours;
    const GlHost::Pixel l_texture = Shown(l_colours.m_t[0], l_colours.m_t[1], l_colours.m_t[2]);
    const MaterialPtr l_pMaterial = Textured("Combined", Picture("plain.png", {l_texture}), l_colours.m_c[0],
                                             l_colours.m_c[1], l_colours.m_c[2]);
    const SharedPtr<Pass> l_pPass = l_pMaterial->GetPass(0);
    l_pPass->SetTexBaseColour(l_colours.m_k[0], l_colours.m_k[1], l_colours.m_k[2], l_colours.m_k[3]);
    GetParam().m_set(*l_pPass->GetTextureUnit(0)->GetEnvironment());
    const GeometryPtr l_pSquare = Square("Picture", l_pMaterial);
    Sun();
    m_pHost->RenderFrames(2);
    const auto& l_expected = GetParam().m_expected;
    EXPECT_TRUE(
        Near(Centre(), Shown(l_expected(l_colours, 0), l_expected(l_colours, 1), l_expected(l_colours, 2))));
}

INSTANTIATE_TEST_SUITE_P(Modes, LumenCombiner, ::testing::ValuesIn(g_combinerCases),
                         [](const ::testing::TestParamInfo<CombinerCase>& p_info)
                         { return p_info.param.m_name; });
