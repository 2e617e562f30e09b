#include "GlEngineTest.h"

#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/Ray.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Quaternion.h>

#include <cmath>
#include <string>

using namespace Velmor3D;
using Velmor::Math::Angle;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Point3 = Point<float, 3>;

namespace
{
// The scene's three cubes, each of its own colour.
enum class Target
{
    Scaled,
    Inner,
    Far,
};

const char* NameOf(Target p_target)
{
    switch (p_target)
    {
    case Target::Scaled:
        return "Scaled";
    case Target::Inner:
        return "Inner";
    case Target::Far:
        return "Far";
    }
    return "";
}

// The cube whose colour dominates the pixel, or "nothing" for a pixel of another colour.
const char* Showing(const GlHost::Pixel& p_pixel)
{
    const int l_components[3] = {p_pixel.m_iRed, p_pixel.m_iGreen, p_pixel.m_iBlue};
    const Target l_targets[3] = {Target::Scaled, Target::Inner, Target::Far};
    for (int i = 0; i < 3; ++i)
    {
        if (l_components[i] > 128 && l_components[(i + 1) % 3] < 64 && l_components[(i + 2) % 3] < 64)
        {
            return NameOf(l_targets[i]);
        }
    }
    return "nothing";
}

// Where the root camera stands and how it is turned before the frame.
struct CameraCase
{
    const char* m_name;
    float m_yaw;
    float m_pitch;
    Point3 m_move;
};

// A point the pixel should show, on the face of the cube it should show turned to the camera: the
// face lies in the plane z = m_faceZ as the cube is drawn.
struct PixelCase
{
    const char* m_name;
    Point3 m_seen;
    Target m_target;
    float m_faceZ;
};

struct RayCase
{
    bool m_farFirst;
    CameraCase m_camera;
    PixelCase m_pixel;
};

void PrintTo(const RayCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_pixel.m_name;
}

// The plug-in drawing cubes placed by more than a sum of positions, seen by the root camera. Drawn as
// placed by hand:
// - Scaled, red, stretched by its node: x from -1.6 to 0.2, y from 0.55 to 1.05, z from -0.75 to 0.75;
// - Inner, green, on a node under a turned and squeezed parent: x from 0.15 to 0.65, y from -1 to 0, z
//   from -0.5 to 0.5;
// - Far, blue, large and far behind both, showing wherever they do not: x and y from -20 to 20, z from
//   -20.5 to -19.5.
class PlacedCubes : public GlEngineTest
{
protected:
    void TearDown() override
    {
        m_pFar.reset();
        m_pScaled.reset();
        m_pInner.reset();
        GlEngineTest::TearDown();
    }

    void AddFar(const std::string& p_name)
    {
        m_pFar = Cube(p_name, Flat("Blue", 0.0f, 0.0f, 1.0f), 0.0f, 0.0f, -20.0f);
        m_pFar->GetParent()->SetScale(40.0f, 40.0f, 1.0f);
    }

    void AddScaled()
    {
        m_pScaled = Cube("Scaled", Flat("Red", 1.0f, 0.0f, 0.0f), -0.7f, 0.8f, 0.0f);
        m_pScaled->GetParent()->SetScale(1.8f, 0.5f, 1.5f);
    }

    void AddInner()
    {
        const Scene::NodePtr l_pTurned = Scene()->CreateSceneNode("Turned");
        l_pTurned->SetPosition(1.0f, -0.5f, 0.0f);
        l_pTurned->Yaw(Velmor::Math::PiDiv2);
        l_pTurned->SetScale(1.0f, 1.0f, 0.5f);
        m_pInner = Cube("Inner", Flat("Green", 0.0f, 1.0f, 0.0f));
        m_pInner->GetParent()->AttachTo(l_pTurned.get());
        m_pInner->GetParent()->SetPosition(0.0f, 0.0f, 1.2f);
    }

    GeometryPtr Of(Target p_target) const
    {
        switch (p_target)
        {
        case Target::Scaled:
            return m_pScaled;
        case Target::Inner:
            return m_pInner;
        case Target::Far:
            return m_pFar;
        }
        return GeometryPtr();
    }

    // Where the camera's placement takes a point of the scene: the scene turned against the camera's
    // orientation, then moved by its position. The eye is at the origin.
    Point3 InEyeSpace(const Point3& p_point) const
    {
        const Camera& l_camera = *Scene()->GetRootCamera();
        const Quaternion& l_turn = l_camera.GetOrientation();
        return l_camera.GetPosition() + Quaternion(l_turn[3], -l_turn[0], -l_turn[1], -l_turn[2]) * p_point;
    }

    // The pixel that shows a point, through the perspective of the camera's viewport.
    Point<int, 2> PixelOf(const Point3& p_point) const
    {
        const Point3 l_eye = InEyeSpace(p_point);
        const float l_tan = std::tan(Scene()->GetRootCamera()->GetViewport()->GetFOVY() *
                                     Velmor::Math::DegreeToRadian / 2.0f);
        const float l_x = l_eye[0] / (-l_eye[2] * l_tan * float(sm_iWidth) / float(sm_iHeight));
        const float l_y = l_eye[1] / (-l_eye[2] * l_tan);
        return Point<int, 2>(int(std::floor((l_x + 1.0f) * float(sm_iWidth) / 2.0f)),
                             int(std::floor((1.0f - l_y) * float(sm_iHeight) / 2.0f)));
    }

    const char* ShownAt(const Point3& p_point) const
    {
        const Point<int, 2> l_pixel = PixelOf(p_point);
        if (l_pixel[0] < 0 || l_pixel[0] >= sm_iWidth || l_pixel[1] < 0 || l_pixel[1] >= sm_iHeight)
        {
            return "outside the window";
        }
        return Showing(At(l_pixel[0], l_pixel[1]));
    }

    GeometryPtr m_pFar;
    GeometryPtr m_pScaled;
    GeometryPtr m_pInner;
};

class LumenEngineRay : public PlacedCubes, public ::testing::WithParamInterface<RayCase>
{
protected:
    void SetUp() override
    {
        PlacedCubes::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        // Nodes and geometries are drawn, and searched, in name order.
        AddFar(GetParam().m_farFirst ? "AFar" : "ZFar");
        AddScaled();
        AddInner();
        Sun();
        const CameraCase& l_camera = GetParam().m_camera;
        Camera& l_rootCamera = *Scene()->GetRootCamera();
        l_rootCamera.Yaw(Angle(l_camera.m_yaw));
        l_rootCamera.Pitch(Angle(l_camera.m_pitch));
        l_rootCamera.Translate(l_camera.m_move);
        m_pHost->RenderFrames(1);
    }
};
} // namespace

// The ray through a pixel starts at the eye and meets first the cube the window shows there, on the face
// it shows, at the point that the pixel shows: at the distance it is drawn from the eye.
TEST_P(LumenEngineRay, PixelRayMeetsWhatThePixelShowsWhereItShowsIt)
{
    const PixelCase& l_case = GetParam().m_pixel;
    const Point<int, 2> l_pixel = PixelOf(l_case.m_seen);
    ASSERT_STREQ(ShownAt(l_case.m_seen), NameOf(l_case.m_target))
        << "the scene is not drawn as the test places it, at pixel (" << l_pixel[0] << ", " << l_pixel[1]
        << ")";

    Ray l_ray(l_pixel, *Scene()->GetRootCamera());
    EXPECT_LT(InEyeSpace(l_ray.GetOrigin()).GetLength(), 1e-4f) << "the ray does not start at the eye";
    float l_distance = 10000000.0f;
    SharedPtr<Face> l_pFace;
    SharedPtr<Submesh> l_pSubmesh;
    const GeometryPtr l_pFound =
        Scene()->GetRootNode()->GetNearestGeometry(&l_ray, l_distance, &l_pFace, &l_pSubmesh);
    ASSERT_FALSE(l_pFound.null()) << "nothing met";
    EXPECT_EQ(l_pFound->GetName(), Of(l_case.m_target)->GetName());
    EXPECT_EQ(l_pSubmesh, l_pFound->GetMesh()->GetSubmesh(0));
    EXPECT_FALSE(l_pFace.null());

    const Point3 l_hit = l_ray.GetOrigin() + l_ray.GetDirection() * l_distance;
    EXPECT_NEAR(l_hit[2], l_case.m_faceZ, 1e-3f) << "met at distance " << l_distance;
    const Point<int, 2> l_shownAt = PixelOf(l_hit);
    EXPECT_EQ(l_shownAt[0], l_pixel[0]);
    EXPECT_EQ(l_shownAt[1], l_pixel[1]);
}

namespace
{
const CameraCase g_cameras[] = {
    {"RootCamera", 0.0f, 0.0f, Point3()},
    {"TurnedCamera", 0.1f, -0.05f, Point3(0.2f, -0.1f, 0.3f)},
};

const PixelCase g_pixels[] = {
    // The node's stretch along x reaches beyond the cube's own size; the face is where its stretch
    // along z takes it.
    {"ScaledNodeBeyondItsCubeSize", Point3(-1.4f, 0.8f, 0.75f), Target::Scaled, 0.75f},
    {"ScaledNodeMiddle", Point3(-0.5f, 0.8f, 0.75f), Target::Scaled, 0.75f},
    // The node's squeeze along y leaves this point to the cube behind.
    {"AboveTheSqueezedNode", Point3(-0.7f, 1.15f, 0.75f), Target::Far, -19.5f},
    // The parent turns its child's position and squeezes it.
    {"NestedUnderATurnedParent", Point3(0.4f, -0.5f, 0.5f), Target::Inner, 0.5f},
    {"WherePositionsAddedUpWouldPutTheNested", Point3(1.0f, -0.5f, 1.7f), Target::Far, -19.5f},
    {"WhereTheOppositeTurnWouldPutTheNested", Point3(1.6f, -0.5f, 0.25f), Target::Far, -19.5f},
    {"FarNode", Point3(-1.0f, -1.0f, 0.0f), Target::Far, -19.5f},
};

std::vector<RayCase> AllCases()
{
    std::vector<RayCase> l_cases;
    for (const bool l_farFirst : {true, false})
    {
        for (const CameraCase& l_camera : g_cameras)
        {
            for (const PixelCase& l_pixel : g_pixels)
            {
                l_cases.push_back({l_farFirst, l_camera, l_pixel});
            }
        }
    }
    return l_cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Lumenplug, LumenEngineRay, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<RayCase>& p_info)
                         {
                             return std::string(p_info.param.m_farFirst ? "FarDrawnFirst_"
                                                                        : "FarDrawnLast_") +
                                    p_info.param.m_camera.m_name + "_" + p_info.param.m_pixel.m_name;
                         });

// A ray from the eye through a corner of the nested cube, where the window shows it, finds that corner.
TEST_F(PlacedCubes, SelectFindsTheDrawnVertexARayPassesThrough)
{
    AddFar("Far");
    AddInner();
    Sun();
    m_pHost->RenderFrames(1);

    // The mesh's corner (0.5, 0.5, 0.5) is drawn at the top left of the face turned to the camera.
    const Point3 l_corner(0.15f, 0.0f, 0.5f);
    ASSERT_STREQ(ShownAt(l_corner + Point3(0.06f, -0.06f, 0.0f)), "Inner");
    ASSERT_STREQ(ShownAt(l_corner + Point3(-0.06f, 0.06f, 0.0f)), "Far");

    const Point3 l_eye(0.0f, 0.0f, 5.0f);
    Ray l_ray(l_eye, l_corner - l_eye);
    GeometryPtr l_pGeometry;
    SharedPtr<Submesh> l_pSubmesh;
    SharedPtr<Face> l_pFace;
    SharedPtr<Point3> l_pVertex;
    Scene()->Select(&l_ray, &l_pGeometry, &l_pSubmesh, &l_pFace, &l_pVertex);
    EXPECT_EQ(l_pGeometry, m_pInner);
    EXPECT_EQ(l_pSubmesh, m_pInner->GetMesh()->GetSubmesh(0));
    ASSERT_FALSE(l_pFace.null());
    ASSERT_FALSE(l_pVertex.null());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ((*l_pVertex)[size_t(i)], 0.5f) << "component " << i;
    }
    bool l_bCornerOfTheFace = false;
    for (const Face::Corner& l_faceCorner : l_pFace->corners)
    {
        l_bCornerOfTheFace = l_bCornerOfTheFace || l_faceCorner.vertex == l_pVertex;
    }
    EXPECT_TRUE(l_bCornerOfTheFace);
}
