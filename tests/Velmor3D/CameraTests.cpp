/*
 * Checks a camera both by its own state and by the calls it makes to a render system that records
 * them. The tests on calls clear the record after construction, act once, and compare function
 * names and arguments. Recorded arguments are plain text, which Address and Floats rebuild for the
 * comparison. The tests on movement read position and orientation back, and the last one covers
 * reading and writing a file.
 */
#include "TestCamera.h"

#include <VelmorUtils/Angle.h>

#include <RecordingEngine.h>

#include <functional>
#include <sstream>

using Velmor::Math::Angle;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;
using Velmor3D::Camera;
using Velmor3D::Scene;
using Velmor3D::Viewport;

namespace
{
using Point3 = Point<float, 3>;

// The recorder's texts: the target's address, then each value followed by a space.
std::string Address(const void* p_address)
{
    // Streaming the pointer leaves its text form to the platform, null included, so no test has to
    // spell out how an address looks.
    std::ostringstream l_stream;
    l_stream << p_address;
    return l_stream.str();
}

// The stream's default precision gives six significant digits, so two values that differ only
// beyond those produce the same text. The last value is followed by a space too.
std::string Floats(const float* p_values, int p_count)
{
    std::ostringstream l_stream;
    for (int i = 0; i < p_count; ++i)
    {
        l_stream << p_values[i] << ' ';
    }
    return l_stream.str();
}

void ExpectSameQuaternion(const Quaternion& p_actual, const Quaternion& p_expected)
{
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-6f) << "component " << i;
    }
}

// Takes its argument by value, so a product can be passed directly and the caller's quaternion is
// left unchanged.
Quaternion Normalised(Quaternion p_quaternion)
{
    p_quaternion.Normalise();
    return p_quaternion;
}

class CameraTest : public RecordingEngine
{
};
} // namespace

TEST_F(CameraTest, ConstructionPlacesItAtTheOriginWithItsOwnViewport)
{
    const TestCamera l_camera("Eye", 640, 480, Viewport::e2DView);
    // The record is not cleared beforehand, so it must hold these two creations and nothing else,
    // the camera's first.
    EXPECT_EQ(Functions(), (std::vector<std::string>{"RenderSystem::_createCameraRenderer",
                                                     "RenderSystem::_createViewportRenderer"}));
    EXPECT_EQ(l_camera.GetName(), "Eye");
    EXPECT_EQ(l_camera.GetPosition(), Point3(0.0f, 0.0f, 0.0f));
    ExpectSameQuaternion(l_camera.GetOrientation(), Quaternion());
    const SharedPtr<Viewport> l_pViewport = l_camera.GetViewport();
    ASSERT_FALSE(l_pViewport.null());
    EXPECT_EQ(l_pViewport->GetType(), Viewport::e2DView);
    EXPECT_EQ(l_pViewport->GetWindowWidth(), 640);
    EXPECT_EQ(l_pViewport->GetWindowHeight(), 480);
}

TEST_F(CameraTest, ApplyGivesTheViewportKindThenThePositionAndTheMatrixOfTheOrientation)
{
    TestCamera l_camera("Eye", 640, 480, Viewport::e2DView);
    l_camera.Translate(1.0f, 2.5f, -3.0f);
    l_camera.Yaw(Angle(0.5f));
    l_camera.Pitch(Angle(0.25f));
    // Drops the creation calls, so that the calls of Apply are at indices 0 and 1.
    CallRecorder::Instance().Clear();

    l_camera.Apply(Velmor3D::eTriangles);

    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().Calls();
    ASSERT_EQ(l_calls.size(), 2u);
    EXPECT_EQ(l_calls[0].m_function, "ViewportRenderer::Apply");
    EXPECT_EQ(l_calls[0].m_arguments, Address(l_camera.GetViewport().get()) + " 1 ");
    EXPECT_EQ(l_calls[1].m_function, "CameraRenderer::ApplyTransformations");
    float l_matrix[16];
    (Quaternion(Point3(0.0f, 1.0f, 0.0f), Angle(0.5f)) * Quaternion(Point3(1.0f, 0.0f, 0.0f), Angle(0.25f)))
        .ToRotationMatrix(l_matrix);
    // The cast gives the address as the Camera part of the object has it, which could differ from
    // the address of the TestCamera around it.
    EXPECT_EQ(l_calls[1].m_arguments,
              Address(static_cast<Camera*>(&l_camera)) + " 1 2.5 -3 " + Floats(l_matrix, 16));
    for (int i = 0; i < 16; ++i)
    {
        // Compares the floats exactly, which the text above cannot do.
        EXPECT_EQ(l_camera.GetRotationMatrix()[i], l_matrix[i]) << "element " << i;
    }
}

TEST_F(CameraTest, RemoveUndoesThePlacementOnly)
{
    TestCamera l_camera("Eye", 1, 1, Viewport::e3DView);
    CallRecorder::Instance().Clear();
    l_camera.Remove();
    // A single call is expected, so Remove leaves the viewport renderer alone.
    EXPECT_EQ(Functions(), std::vector<std::string>{"CameraRenderer::RemoveTransformations"});
}

TEST_F(CameraTest, SelectHandsEverythingToTheRenderSystemAndReturnsItsAnswer)
{
    TestCamera l_camera("Eye", 1, 1, Viewport::e3DView);
    CallRecorder::Instance().Clear();
    int l_marker = 0;
    // Starts out non-null, so finding null afterwards proves that the pointer was written to.
    void* l_found = &l_marker;
    EXPECT_FALSE(l_camera.Select(SharedPtr<Scene>(), Camera::eFace, &l_found, 12, 34));
    EXPECT_EQ(l_found, nullptr) << "the render system wrote through the pointer it was given";
    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().Calls();
    ASSERT_EQ(l_calls.size(), 1u);
    EXPECT_EQ(l_calls[0].m_function, "CameraRenderer::Select");
    // The empty scene pointer is recorded as a null address, and 12 and 34 arrive unchanged and in
    // order.
    EXPECT_EQ(l_calls[0].m_arguments,
              Address(static_cast<Camera*>(&l_camera)) + " " + Address(nullptr) + " 2 12 34 ");
}

TEST_F(CameraTest, ResizeReachesTheViewport)
{
    TestCamera l_camera("Eye", 640, 480, Viewport::e3DView);
    l_camera.Resize(800, 600);
    EXPECT_EQ(l_camera.GetWindowWidth(), 800u);
    EXPECT_EQ(l_camera.GetWindowHeight(), 600u);
    EXPECT_EQ(l_camera.GetViewport()->GetWindowWidth(), 800);
    EXPECT_EQ(l_camera.GetViewport()->GetWindowHeight(), 600);
}

TEST_F(CameraTest, TranslationsFollowTheWorldAxesWhateverTheOrientation)
{
    TestCamera l_camera("Eye", 1, 1, Viewport::e3DView);
    // After this quarter turn about y, a move along the camera's own z axis would go along the
    // world's x axis, so the position checked below tells the two apart.
    l_camera.Yaw(Angle(Velmor::Math::PiDiv2));
    l_camera.Roll(Angle(1.0f));
    l_camera.Translate(0.0f, 0.0f, -5.0f);
    EXPECT_EQ(l_camera.GetPosition(), Point3(0.0f, 0.0f, -5.0f));
    l_camera.Translate(Point3(1.0f, 2.0f, 3.0f));
    // Moves add up: -5 and 3 give -2 on z.
    EXPECT_EQ(l_camera.GetPosition(), Point3(1.0f, 2.0f, -2.0f));

    l_camera.ResetPosition();
    l_camera.ResetOrientation();
    EXPECT_EQ(l_camera.GetPosition(), Point3(0.0f, 0.0f, 0.0f));
    ExpectSameQuaternion(l_camera.GetOrientation(), Quaternion());
}

TEST_F(CameraTest, RotationsComposeOnTheRight)
{
    TestCamera l_camera("Eye", 1, 1, Viewport::e3DView);
    const Quaternion l_first(Point3(0.0f, 1.0f, 0.0f), Angle(0.5f));
    // The two axes differ, so the order of the product matters and composing on the left would
    // give another orientation.
    const Quaternion l_second(Point3(1.0f, 1.0f, 0.0f), Angle(1.0f));
    l_camera.Rotate(l_first);
    l_camera.Rotate(l_second);
    ExpectSameQuaternion(l_camera.GetOrientation(), Normalised(l_first * l_second));
}

namespace
{
struct TurnCase
{
    const char* m_name;
    // Holds a pointer to a Camera method; std::function passes the camera as the object to call it
    // on.
    std::function<void(Camera&, const Angle&)> m_turn;
    Point3 m_axis;
};

void PrintTo(const TurnCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class CameraTurn : public RecordingEngine, public ::testing::WithParamInterface<TurnCase>
{
};
} // namespace

TEST_P(CameraTurn, TurnsAboutItsAxisAndItsOppositeTurnsBack)
{
    TestCamera l_camera("Eye", 1, 1, Viewport::e3DView);
    // Starts from a mixed orientation, since from the identity a turn composed on the wrong side
    // would give the same result.
    l_camera.Rotate(Quaternion(Point3(1.0f, 2.0f, 3.0f), Angle(0.7f)));
    const Quaternion l_start = l_camera.GetOrientation();

    GetParam().m_turn(l_camera, Angle(1.2f));
    ExpectSameQuaternion(l_camera.GetOrientation(),
                         Normalised(l_start * Quaternion(GetParam().m_axis, Angle(1.2f))));

    // 1.2 followed by -1.2 about the same axis cancels out, which brings back the start within the
    // tolerance.
    GetParam().m_turn(l_camera, Angle(-1.2f));
    ExpectSameQuaternion(l_camera.GetOrientation(), l_start);
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraTurn,
                         ::testing::Values(TurnCase{"Yaw", &Camera::Yaw, Point3(0.0f, 1.0f, 0.0f)},
                                           TurnCase{"Pitch", &Camera::Pitch, Point3(1.0f, 0.0f, 0.0f)},
                                           TurnCase{"Roll", &Camera::Roll, Point3(0.0f, 0.0f, 1.0f)}),
                         [](const ::testing::TestParamInfo<TurnCase>& p_info)
                         { return std::string(p_info.param.m_name); });

TEST_F(CameraTest, WriteAndReadTransferNothing)
{
    TestCamera l_camera("Eye", 1, 1, Viewport::e3DView);
    const std::string l_path = PathOf("camera.bin");
    {
        // The inner scope ends the life of this file object before the same path is read back.
        File l_file(l_path, File::eWrite | File::eBinary);
        EXPECT_TRUE(l_camera.Write(l_file));
    }
    // Write reports success, yet the file stays empty.
    EXPECT_EQ(ReadBytes(l_path), "");

    // The file has content this time, so a position of 0 after Read shows that nothing was
    // consumed, not that there was nothing to read.
    WriteBytes(l_path, "not a camera");
    File l_file(l_path, File::eRead | File::eBinary);
    EXPECT_TRUE(l_camera.Read(l_file));
    EXPECT_EQ(l_file.Tell(), 0);
    EXPECT_EQ(l_camera.GetPosition(), Point3(0.0f, 0.0f, 0.0f));
}
