#pragma once

#include "GlHost.h"

#include <TemporaryFolder.h>
#include <XvfbServer.h>

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/DirectionalLight.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

inline bool operator==(const GlHost::Pixel& p_a, const GlHost::Pixel& p_b)
{
    return p_a.m_iRed == p_b.m_iRed && p_a.m_iGreen == p_b.m_iGreen && p_a.m_iBlue == p_b.m_iBlue;
}

inline std::ostream& operator<<(std::ostream& p_stream, const GlHost::Pixel& p_pixel)
{
    return p_stream << "(" << p_pixel.m_iRed << ", " << p_pixel.m_iGreen << ", " << p_pixel.m_iBlue << ")";
}

// The plug-in in a host of its own on an X server of the test's own: the root, the main scene, one render
// window of sm_iWidth x sm_iHeight on an X window, the log in the scratch folder. The root camera looks at
// the origin from 5 units. Every test ends with the root's destruction, after which neither the graphics
// interface nor X may have reported an error. Engine objects a test holds must go before its end.
class GlEngineTest : public TemporaryFolder
{
protected:
    using GeometryPtr = Velmor3D::Scene::GeometryPtr;
    using MaterialPtr = Velmor::Templates::SharedPtr<Velmor3D::Material>;
    using Pixel = GlHost::Pixel;

    static constexpr int sm_iWidth = 128;
    static constexpr int sm_iHeight = 128;

    void SetUp() override
    {
        TemporaryFolder::SetUp();
        const std::string& l_serverError = XvfbServer::StartForProgram();
        ASSERT_EQ(l_serverError, "");
        m_iXErrors = GlHost::GetXErrors();
        m_log = PathOf("engine.log");
        Velmor3D::Log::SetFileName(m_log);
        m_pHost = std::make_unique<GlHost>();
        ASSERT_TRUE(m_pHost->IsOpen());
        ASSERT_TRUE(m_pHost->Start());
        m_window = m_pHost->CreateWindow(sm_iWidth, sm_iHeight);
        ASSERT_NE(m_window, 0u);
        m_pRenderWindow = m_pHost->OpenRenderWindow(m_window, sm_iWidth, sm_iHeight);
    }

    void TearDown() override
    {
        m_pRenderWindow.reset();
        if (m_pHost)
        {
            m_pHost->Stop();
        }
        EXPECT_EQ(LinesWith("GL error"), std::vector<std::string>());
        EXPECT_EQ(GlHost::GetXErrors(), m_iXErrors);
        m_pHost.reset();
        Velmor3D::Log::SetFileName("");
        TemporaryFolder::TearDown();
    }

    Velmor::Templates::SharedPtr<Velmor3D::Scene> Scene() const { return m_pHost->GetScene(); }

    // One pass lit only by its diffuse colour, which the sun shows as it is on a face turned to it.
    static MaterialPtr Flat(const std::string& p_name, float p_red, float p_green, float p_blue)
    {
        const MaterialPtr l_pMaterial = Velmor3D::MaterialManager::CreateMaterial(p_name, 1);
        const Velmor::Templates::SharedPtr<Velmor3D::Pass> l_pPass = l_pMaterial->GetPass(0);
        l_pPass->SetDiffuse(p_red, p_green, p_blue, 1.0f);
        l_pPass->SetAmbient(0.0f, 0.0f, 0.0f, 1.0f);
        l_pPass->SetSpecular(0.0f, 0.0f, 0.0f, 1.0f);
        return l_pMaterial;
    }

    // A white directional light from the camera's side.
    Velmor3D::Scene::LightPtr Sun(const std::string& p_name = "Sun") const
    {
        const Velmor3D::Scene::LightPtr l_pLight =
            Scene()->CreateLight(Velmor3D::Light::eDirectional, p_name);
        l_pLight->SetPosition(0.0f, 0.0f, 1.0f);
        l_pLight->SetAmbient(0.0f, 0.0f, 0.0f);
        l_pLight->SetDiffuse(1.0f, 1.0f, 1.0f);
        l_pLight->SetSpecular(0.0f, 0.0f, 0.0f);
        return l_pLight;
    }

    // A cube of that side, 1 unless told, on a node of its own at that position.
    GeometryPtr Cube(const std::string& p_name, const MaterialPtr& p_pMaterial, float p_x = 0.0f,
                     float p_y = 0.0f, float p_z = 0.0f, float p_side = 1.0f) const
    {
        const GeometryPtr l_pCube = Scene()->CreatePrimitive(p_name, Velmor3D::Mesh::eCube, p_name + "Mesh",
                                                             {}, {p_side, p_side, p_side});
        l_pCube->GetMesh()->GetSubmesh(0)->SetMaterial(p_pMaterial);
        const Velmor3D::Scene::NodePtr l_pNode = Scene()->CreateSceneNode(p_name + "Node");
        l_pNode->SetPosition(p_x, p_y, p_z);
        l_pNode->AttachGeometry(l_pCube.get());
        return l_pCube;
    }

    // A square of side 2 in the plane z = 0 with texture coordinates 0 to 1 from its bottom left corner.
    // Its face is turned to +z, or to -z when p_bBack is set. It hangs on the root node, or on a new node
    // of that name.
    GeometryPtr Square(const std::string& p_name, const MaterialPtr& p_pMaterial, bool p_bBack = false,
                       const std::string& p_node = std::string()) const
    {
        const Velmor3D::MeshManager::MeshPtr l_pMesh =
            Velmor3D::MeshManager::CreateMesh(p_name + "Mesh", {}, {}, Velmor3D::Mesh::eCustom);
        const Velmor3D::Mesh::SubmeshPtr l_pSubmesh = l_pMesh->CreateSubmesh(1);
        l_pSubmesh->AddVertex(-1.0f, -1.0f, 0.0f);
        l_pSubmesh->AddVertex(1.0f, -1.0f, 0.0f);
        l_pSubmesh->AddVertex(1.0f, 1.0f, 0.0f);
        l_pSubmesh->AddVertex(-1.0f, 1.0f, 0.0f);
        const float l_uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        // Clockwise seen from +z: top left, top right, bottom right, then top left, bottom right, bottom
        // left.
        const unsigned int l_front[2][3] = {{3, 2, 1}, {3, 1, 0}};
        const unsigned int l_back[2][3] = {{3, 1, 2}, {3, 0, 1}};
        for (const auto& l_corners : p_bBack ? l_back : l_front)
        {
            const Velmor3D::Submesh::FacePtr l_pFace =
                l_pSubmesh->AddFace(l_corners[0], l_corners[1], l_corners[2], 0);
            l_pFace->SetTexCoordV1(l_uvs[l_corners[0]][0], l_uvs[l_corners[0]][1]);
            l_pFace->SetTexCoordV2(l_uvs[l_corners[1]][0], l_uvs[l_corners[1]][1]);
            l_pFace->SetTexCoordV3(l_uvs[l_corners[2]][0], l_uvs[l_corners[2]][1]);
        }
        l_pSubmesh->GenerateBuffers();
        l_pMesh->SetNormals(false);
        l_pSubmesh->SetMaterial(p_pMaterial);
        const Velmor3D::Scene::NodePtr l_pNode =
            p_node.empty() ? Scene()->GetRootNode() : Scene()->CreateSceneNode(p_node);
        const GeometryPtr l_pSquare = Velmor3D::Geometry::Create(l_pMesh, l_pNode, p_name);
        Scene()->AddGeometry(l_pSquare);
        return l_pSquare;
    }

    // A 2 x 2 picture in the scratch folder, its pixels given row after row from the top; one pixel gives
    // a picture of one colour.
    std::string Picture(const std::string& p_name, const std::vector<Pixel>& p_pixels) const
    {
        const std::string l_path = PathOf(p_name);
        FIBITMAP* l_pBitmap = FreeImage_Allocate(2, 2, 32);
        for (unsigned int l_uiPixel = 0; l_uiPixel < 4; ++l_uiPixel)
        {
            const Pixel& l_pixel = p_pixels[p_pixels.size() == 1 ? 0 : l_uiPixel];
            RGBQUAD l_colour = {BYTE(l_pixel.m_iBlue), BYTE(l_pixel.m_iGreen), BYTE(l_pixel.m_iRed), 255};
            // FreeImage counts its rows from the bottom.
            FreeImage_SetPixelColor(l_pBitmap, l_uiPixel % 2, 1 - l_uiPixel / 2, &l_colour);
        }
        FreeImage_Save(FIF_PNG, l_pBitmap, l_path.c_str());
        FreeImage_Unload(l_pBitmap);
        return l_path;
    }

    // The fixture's X window and render window give way to new ones, the X window of that visual.
    void ReopenWindow(GlHost::eVISUAL p_eVisual)
    {
        m_pRenderWindow.reset();
        m_pHost->GetRoot().RemoveAllRenderWindows();
        m_window = m_pHost->CreateWindow(sm_iWidth, sm_iHeight, p_eVisual);
        ASSERT_NE(m_window, 0u);
        m_pRenderWindow = m_pHost->OpenRenderWindow(m_window, sm_iWidth, sm_iHeight);
    }

    // The X window, then its render window, take that size, as a host follows its window.
    void ResizeWindows(int p_iWidth, int p_iHeight)
    {
        m_pHost->ResizeWindow(m_window, p_iWidth, p_iHeight);
        m_pRenderWindow->Resize(p_iWidth, p_iHeight);
    }

    Pixel At(int p_iX, int p_iY) const { return m_pHost->ReadPixel(m_window, p_iX, p_iY); }
    Pixel Centre() const { return At(sm_iWidth / 2, sm_iHeight / 2); }
    Pixel Corner() const { return At(2, 2); }

    std::vector<std::string> LinesWith(const std::string& p_text) const
    {
        std::istringstream l_stream(ReadBytes(m_log));
        std::vector<std::string> l_lines;
        for (std::string l_line; std::getline(l_stream, l_line);)
        {
            if (l_line.find(p_text) != std::string::npos)
            {
                l_lines.push_back(l_line);
            }
        }
        return l_lines;
    }

    int m_iXErrors = 0;
    std::string m_log;
    std::unique_ptr<GlHost> m_pHost;
    unsigned long m_window = 0;
    Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> m_pRenderWindow;
};

// A frame event that runs a function.
class Calling : public Velmor3D::FrameEvent
{
public:
    Calling(eTYPE p_eType, std::function<void()> p_function) : FrameEvent(p_eType), m_function(p_function) {}
    bool Apply() override
    {
        m_function();
        return true;
    }

private:
    std::function<void()> m_function;
};

// Whether the pixels that match, in a picture of p_iWidth x p_iHeight read row after row, span a square
// centred in it, to within 2 pixels.
inline ::testing::AssertionResult IsCentredSquare(const std::vector<GlHost::Pixel>& p_pixels, int p_iWidth,
                                                  int p_iHeight,
                                                  const std::function<bool(const GlHost::Pixel&)>& p_match)
{
    int l_iLeft = p_iWidth, l_iRight = -1, l_iTop = p_iHeight, l_iBottom = -1;
    for (int l_iY = 0; l_iY < p_iHeight; ++l_iY)
    {
        for (int l_iX = 0; l_iX < p_iWidth; ++l_iX)
        {
            if (p_match(p_pixels[size_t(l_iY * p_iWidth + l_iX)]))
            {
                l_iLeft = std::min(l_iLeft, l_iX);
                l_iRight = std::max(l_iRight, l_iX);
                l_iTop = std::min(l_iTop, l_iY);
                l_iBottom = std::max(l_iBottom, l_iY);
            }
        }
    }
    if (l_iRight < 0)
    {
        return ::testing::AssertionFailure() << "no pixel matches";
    }
    if (std::abs(l_iLeft + l_iRight - (p_iWidth - 1)) > 2 ||
        std::abs(l_iTop + l_iBottom - (p_iHeight - 1)) > 2 ||
        std::abs((l_iRight - l_iLeft) - (l_iBottom - l_iTop)) > 2)
    {
        return ::testing::AssertionFailure() << "the pixels span x " << l_iLeft << " to " << l_iRight
                                             << " and y " << l_iTop << " to " << l_iBottom;
    }
    return ::testing::AssertionSuccess();
}

// A colour of 0 to 1 as the window shows it.
inline GlHost::Pixel Shown(float p_red, float p_green, float p_blue)
{
    const auto l_byte = [](float p_value) { return int(std::clamp(p_value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {l_byte(p_red), l_byte(p_green), l_byte(p_blue)};
}

// Each colour component within p_iTolerance of the expected one, 0 to 255.
inline ::testing::AssertionResult Near(const GlHost::Pixel& p_actual, const GlHost::Pixel& p_expected,
                                       int p_iTolerance = 3)
{
    const int l_components[3][2] = {{p_actual.m_iRed, p_expected.m_iRed},
                                    {p_actual.m_iGreen, p_expected.m_iGreen},
                                    {p_actual.m_iBlue, p_expected.m_iBlue}};
    for (const auto& l_pair : l_components)
    {
        if (std::abs(l_pair[0] - l_pair[1]) > p_iTolerance)
        {
            std::ostringstream l_stream;
            l_stream << p_actual << " is not within " << p_iTolerance << " of " << p_expected;
            return ::testing::AssertionFailure() << l_stream.str();
        }
    }
    return ::testing::AssertionSuccess();
}
