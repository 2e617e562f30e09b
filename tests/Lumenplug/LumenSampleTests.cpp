#include "GlEngineTest.h"

#include <SampleScenes.h>

#include <Velmor3D/scene_file/SceneFileParser.h>

namespace
{
class LumenSample : public GlEngineTest, public ::testing::WithParamInterface<std::string>
{
};
} // namespace

// As the viewer opens a scene: its material library, then the scene file; the frames draw it without a
// complaint of the plug-in, and it covers part of the window.
TEST_P(LumenSample, RendersWithoutAComplaint)
{
    const std::string l_path = std::string(VELMOR_SAMPLES_DIR) + "/" + GetParam() + ".vscn";
    ASSERT_TRUE(Velmor3D::MaterialManager::Read(l_path));
    ASSERT_TRUE(Velmor3D::SceneFileParser().ParseFile(l_path));
    m_pHost->RenderFrames(2);
    for (const char* l_complainer : {"GlRenderSystem ::", "GlxDisplay", "GlShaderObject", "GlShaderProgram",
                                     "GlTexture", "GlViewportRenderer", "GlLightRenderer", "GlPassRenderer"})
    {
        EXPECT_EQ(LinesWith(l_complainer), std::vector<std::string>());
    }
    const std::vector<GlHost::Pixel> l_pixels = m_pHost->Read(m_window, sm_iWidth, sm_iHeight);
    const auto l_drawn = std::count_if(l_pixels.begin(), l_pixels.end(),
                                       [](const GlHost::Pixel& p_pixel)
                                       { return p_pixel.m_iRed + p_pixel.m_iGreen + p_pixel.m_iBlue > 30; });
    EXPECT_GT(l_drawn, sm_iWidth * sm_iHeight / 20);
}

INSTANTIATE_TEST_SUITE_P(Samples, LumenSample, ::testing::ValuesIn(SampleSceneNames(VELMOR_SAMPLES_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& p_info) { return p_info.param; });
