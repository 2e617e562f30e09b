/*
 * Loads sample scenes through the material library and the scene parser, and requires a log
 * without faults, geometries that have faces and a parent node, and shader programs that have both
 * their texts. SampleSceneNames supplies the scenes, one test for each name.
 */
#include "SceneFileEngine.h"

#include <SampleScenes.h>

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/scene/Geometry.h>

#include <string>
#include <vector>

namespace
{
class SampleScenes : public SceneFileEngine, public ::testing::WithParamInterface<std::string>
{
};
} // namespace

// As the viewer loads a scene: its material library first, then the scene file.
TEST_P(SampleScenes, ParseWithoutAFaultIntoVisibleGeometries)
{
    const std::string l_path = std::string(VELMOR_SAMPLES_DIR) + "/" + GetParam() + ".vscn";
    ASSERT_TRUE(Velmor3D::MaterialManager::Read(l_path));
    ASSERT_TRUE(Velmor3D::SceneFileParser().ParseFile(l_path));
    EXPECT_EQ(FaultLines(), std::vector<std::string>());
    ASSERT_GT(m_pMainScene->GetNbGeometries(), 0u);
    for (auto l_it = m_pMainScene->GetGeometriesIterator(); l_it != m_pMainScene->GetGeometriesEnd(); ++l_it)
    {
        ASSERT_FALSE(l_it->second->GetMesh().null()) << l_it->first;
        EXPECT_GT(l_it->second->GetMesh()->GetNbFaces(), 0u) << l_it->first;
        EXPECT_NE(l_it->second->GetParent(), nullptr) << l_it->first;
    }
    // TearDown clears the shader manager after each test, so the programs found here are those of
    // this sample alone.
    for (const auto& l_pProgram : Velmor3D::ShaderManager::GetSingleton().GetPrograms())
    {
        EXPECT_FALSE(l_pProgram->GetVertexText().empty()) << l_pProgram->GetVertexFile();
        EXPECT_FALSE(l_pProgram->GetFragmentText().empty()) << l_pProgram->GetFragmentFile();
    }
}

// The scene name becomes part of the test name, so googletest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Samples, SampleScenes, ::testing::ValuesIn(SampleSceneNames(VELMOR_SAMPLES_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& p_info) { return p_info.param; });
