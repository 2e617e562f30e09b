/*
 * Times the ray-cast drawing of one fixed scene into a picture file. The root, the material, the
 * hundred geometries and the two lights are set up once before the loop, so a timed iteration is a
 * single Draw call. The inner block bounds the lifetimes: the engine and the local references to
 * scene and material go before the root, which was declared first, and the picture is removed
 * after them.
 */
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/RenderEngine.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Light.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene/SceneNode.h>

#include <CallRecorder.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

// One picture of the ray caster: a grid of 10 x 10 balls of 224 faces, each on a node of its own, over
// the whole picture, lit by two lamps, half-mirrors; the picture is written into the temporary folder.
static void BM_RayCastPicture(benchmark::State& p_state)
{
    const std::string l_path = (std::filesystem::temp_directory_path() / "velmor-bench-picture.tga").string();
    {
        Root l_root(25);
        l_root.LoadPlugin("RecordingPlugin.so");
        l_root.GetRendererServer().GetDriver(0)->CreateRenderSystem();
        // The recorder is shared by the whole process, so it is switched off for the set-up and
        // the draws and back on at the end of the block.
        CallRecorder::Instance().SetRecording(false);
        MaterialManager::Initialise();
        SharedPtr<Scene> l_pScene = SceneManager::CreateElement("MainScene");
        const SharedPtr<Material> l_pMaterial = MaterialManager::CreateMaterial("HalfMirror", 1);
        l_pMaterial->GetPass(0)->SetDiffuse(0.8f, 0.6f, 0.4f, 1.0f);
        l_pMaterial->GetPass(0)->SetShininess(0.5f);
        for (int l_iRow = 0; l_iRow < 10; ++l_iRow)
        {
            for (int l_iColumn = 0; l_iColumn < 10; ++l_iColumn)
            {
                // Row 3, column 4 gives Ball34 on Ball34Node at (-12, -37, 10); the depth cycles
                // through 0, 10 and 20.
                const std::string l_name = "Ball" + std::to_string(l_iRow * 10 + l_iColumn);
                const SharedPtr<Geometry> l_pBall =
                    l_pScene->CreatePrimitive(l_name, Mesh::eSphere, "BallMesh", {16}, {10.0f});
                l_pBall->GetMesh()->GetSubmesh(0)->SetMaterial(l_pMaterial);
                const SharedPtr<SceneNode> l_pNode = l_pScene->CreateSceneNode(l_name + "Node");
                l_pNode->SetPosition(-112.0f + 25.0f * float(l_iColumn), -112.0f + 25.0f * float(l_iRow),
                                     float((l_iRow + l_iColumn) % 3) * 10.0f);
                l_pNode->AttachGeometry(l_pBall.get());
            }
        }
        l_pScene->CreateLight(Light::ePoint, "Front")->SetPosition(0.0f, 0.0f, -1000.0f);
        l_pScene->CreateLight(Light::ePoint, "Side")->SetPosition(-500.0f, 300.0f, -200.0f);
        l_pScene->CreateList(eFlat, false);
        RenderEngine l_engine(l_path, l_pScene);
        for (auto _ : p_state)
        {
            // SkipWithError does not leave the loop by itself, hence the break.
            if (!l_engine.Draw())
            {
                p_state.SkipWithError("the picture was not written");
                break;
            }
        }
        // The pixel count is multiplied by the iterations and divided by the elapsed time, then
        // inverted, which leaves the time for one pixel.
        p_state.counters["ns_per_pixel"] =
            benchmark::Counter(double(RenderEngine::sm_iSize * RenderEngine::sm_iSize),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        CallRecorder::Instance().SetRecording(true);
    }
    std::remove(l_path.c_str());
}
BENCHMARK(BM_RayCastPicture)->Unit(benchmark::kMillisecond);
