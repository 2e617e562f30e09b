#include "GlEngineTest.h"

#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/scene/Camera.h>

using namespace Velmor3D;
using Velmor::Math::Point;
using Velmor::Templates::SharedPtr;

namespace
{
class LumenPicking : public GlEngineTest
{
protected:
    // What the root camera finds at the window point, as the mode asks.
    void* Found(Camera::eSELECTION_MODE p_eMode, int p_iX, int p_iY, bool p_bExpected = true) const
    {
        void* l_pFound = reinterpret_cast<void*>(1);
        EXPECT_EQ(Scene()->GetRootCamera()->Select(Scene(), p_eMode, &l_pFound, p_iX, p_iY), p_bExpected);
        return l_pFound;
    }

    void* AtCentre(Camera::eSELECTION_MODE p_eMode) const
    {
        return Found(p_eMode, sm_iWidth / 2, sm_iHeight / 2);
    }
};
} // namespace

// The ray through the centre pixel meets the cube's front face, and the corner of the front face that
// is nearest to it.
TEST_F(LumenPicking, CentrePixelFindsTheCubeItsSubmeshFaceAndVertex)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    m_pHost->RenderFrames(1);
    const SharedPtr<Submesh> l_pSubmesh = l_pCube->GetMesh()->GetSubmesh(0);
    EXPECT_EQ(AtCentre(Camera::eGeometry), l_pCube.get());
    EXPECT_EQ(AtCentre(Camera::eSubmesh), l_pSubmesh.get());
    const Face* l_pFace = static_cast<const Face*>(AtCentre(Camera::eFace));
    ASSERT_NE(l_pFace, nullptr);
    EXPECT_FLOAT_EQ(l_pFace->faceNormal[2], 1.0f);
    const auto* l_pVertex = static_cast<const Velmor::Math::Vertex*>(AtCentre(Camera::eVertex));
    ASSERT_NE(l_pVertex, nullptr);
    EXPECT_FLOAT_EQ((*l_pVertex)[2], 0.5f);
    bool l_bCorner = false;
    for (const Face::Corner& l_corner : l_pFace->corners)
    {
        l_bCorner = l_bCorner || l_corner.vertex.get() == l_pVertex;
    }
    EXPECT_TRUE(l_bCorner);
}

TEST_F(LumenPicking, EmptyPixelFindsNothing)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    m_pHost->RenderFrames(1);
    EXPECT_EQ(Found(Camera::eGeometry, 2, 2, false), nullptr);
}

TEST_F(LumenPicking, NearerOfTwoCubesIsFound)
{
    const GeometryPtr l_pBehind = Cube("ABehind", Flat("Green", 0.0f, 1.0f, 0.0f), 0.0f, 0.0f, -3.0f);
    const GeometryPtr l_pFront = Cube("Front", Flat("Red", 1.0f, 0.0f, 0.0f));
    m_pHost->RenderFrames(1);
    EXPECT_EQ(AtCentre(Camera::eGeometry), l_pFront.get());
}

// The cube is searched where its node places it: the pixel that shows it finds it, the centre no longer.
TEST_F(LumenPicking, MovedCubeIsFoundWhereItShows)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f), 1.5f, 0.0f, 0.0f);
    Sun();
    m_pHost->RenderFrames(1);
    const std::vector<GlHost::Pixel> l_pixels = m_pHost->Read(m_window, sm_iWidth, sm_iHeight);
    int l_iShown = -1;
    for (int l_iX = 0; l_iX < sm_iWidth && l_iShown < 0; ++l_iX)
    {
        if (l_pixels[size_t(sm_iHeight / 2 * sm_iWidth + l_iX)].m_iRed > 128)
        {
            l_iShown = l_iX + 4;
        }
    }
    ASSERT_GT(l_iShown, sm_iWidth / 2);
    EXPECT_EQ(Found(Camera::eGeometry, l_iShown, sm_iHeight / 2), l_pCube.get());
    EXPECT_EQ(Found(Camera::eGeometry, sm_iWidth / 2, sm_iHeight / 2, false), nullptr);
}

// The camera turns the scene about its origin: turned a quarter about y, it looks along -x from +x, and
// the centre pixel still finds the cube at the origin.
TEST_F(LumenPicking, DirectionFollowsTheCameraTurn)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    Scene()->GetRootCamera()->Yaw(Velmor::Math::Angle(Velmor::Math::PiDiv2));
    m_pHost->RenderFrames(1);
    const Point<float, 3> l_direction =
        Scene()->GetRootCamera()->GetViewport()->GetDirection(Point<int, 2>(sm_iWidth / 2, sm_iHeight / 2));
    EXPECT_NEAR(l_direction[0], -1.0f, 0.02f);
    EXPECT_NEAR(l_direction[1], 0.0f, 0.02f);
    EXPECT_NEAR(l_direction[2], 0.0f, 0.02f);
    EXPECT_EQ(AtCentre(Camera::eGeometry), l_pCube.get());
}

TEST_F(LumenPicking, NothingIsFoundBeforeTheFirstFrame)
{
    const GeometryPtr l_pCube = Cube("Box", Flat("Red", 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Found(Camera::eGeometry, sm_iWidth / 2, sm_iHeight / 2, false), nullptr);
}
