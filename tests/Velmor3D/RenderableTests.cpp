/*
 * Checks how a viewport obtains its renderer, passes Apply on to it, and saves and reloads its
 * settings. The fixtures run on an engine whose calls end up in CallRecorder, so the tests read
 * back names and arguments. Building a viewport is itself recorded, so a test of later calls
 * clears the recorder first.
 */
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/render_system/ViewportRenderer.h>
#include <VelmorUtils/Exception.h>

#include <RecordingEngine.h>

using Velmor::Utils::File;
using Velmor3D::Viewport;

namespace
{
class RenderableTest : public RecordingEngine
{
};
} // namespace

TEST_F(RenderableTest, ConstructionObtainsAndTargetsARendererThatCopiesShare)
{
    Viewport l_viewport(640, 480, Viewport::e3DView);
    EXPECT_EQ(Functions(), std::vector<std::string>{"RenderSystem::_createViewportRenderer"});
    ASSERT_FALSE(l_viewport.GetRenderer().null());
    EXPECT_EQ(l_viewport.GetRenderer()->GetTarget(), &l_viewport);

    Viewport l_copy(l_viewport);
    Viewport l_assigned(1, 1, Viewport::e2DView);
    l_assigned = l_viewport;
    EXPECT_EQ(l_copy.GetRenderer(), l_viewport.GetRenderer());
    EXPECT_EQ(l_assigned.GetRenderer(), l_viewport.GetRenderer());
    EXPECT_EQ(l_copy.GetRenderer()->GetTarget(), &l_viewport);
    // Only l_viewport and l_assigned were built from sizes, hence two requests; copying and
    // assigning ask for no renderer.
    EXPECT_EQ(CallRecorder::Instance().CallsTo("RenderSystem::_createViewportRenderer").size(), 2u);
}

TEST_F(RenderableTest, DefaultRemoveAndApply2DDoNothing)
{
    Viewport l_viewport(640, 480, Viewport::e2DView);
    CallRecorder::Instance().Clear();
    l_viewport.Remove();
    l_viewport.Apply2D(Velmor3D::eTriangles);
    EXPECT_TRUE(Functions().empty());
    l_viewport.Apply(Velmor3D::eTriangles);
    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().CallsTo("ViewportRenderer::Apply");
    ASSERT_EQ(l_calls.size(), 1u);
    // The kind is looked for as text between spaces in the recorded arguments; e2DView is 1.
    EXPECT_NE(l_calls[0].m_arguments.find(" 1 "), std::string::npos) << "the viewport's own kind";
}

// A plain TEST, without the RecordingEngine fixture, so that no render system is set up for the
// constructor.
TEST(Renderable, NeedsTheRenderSystemFirst)
{
    EXPECT_THROW(Viewport(1, 1, Viewport::e3DView), Velmor::Utils::Exception);
}

TEST_F(RenderableTest, ViewportDefaultsFollowItsKind)
{
    const Viewport l_perspective(640, 480, Viewport::e3DView);
    EXPECT_FLOAT_EQ(l_perspective.GetNearView(), 0.1f);
    EXPECT_FLOAT_EQ(l_perspective.GetFarView(), 2000.0f);
    EXPECT_FLOAT_EQ(l_perspective.GetFOVY(), 45.0f);
    EXPECT_EQ(l_perspective.GetWindowWidth(), 640);
    const Viewport l_orthographic(640, 480, Viewport::e2DView);
    EXPECT_FLOAT_EQ(l_orthographic.GetNearView(), -2000.0f);
    EXPECT_FLOAT_EQ(l_orthographic.GetLeft(), -2.0f);
    EXPECT_FLOAT_EQ(l_orthographic.GetRatio(), 1.0f);
}

namespace
{
class ViewportRecord : public RecordingEngine
{
};
} // namespace

TEST_F(ViewportRecord, RecordSizesFollowTheKindAndRoundTrip)
{
    const std::string l_path = PathOf("viewports.bin");
    Viewport l_orthographic(1, 1, Viewport::e2DView);
    l_orthographic.SetLeft(-3.0f);
    l_orthographic.SetBottom(-7.5f);
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        Viewport l_perspective(1, 1, Viewport::e3DView);
        l_perspective.SetFOVY(60.0f);
        EXPECT_TRUE(l_perspective.Write(l_file));
        // A 3D record is 4 bytes of kind and three floats, 16 in all; the 2D one adds 28, the kind
        // and six floats, and ends at 44.
        EXPECT_EQ(l_file.Tell(), 16);
        EXPECT_TRUE(l_orthographic.Write(l_file));
        EXPECT_EQ(l_file.Tell(), 44);
    }
    File l_file(l_path, File::eRead | File::eBinary);
    // Each viewport starts as the other kind, so the kind and a near plane of 0.1 or -2000 can
    // only come from the file.
    Viewport l_first(1, 1, Viewport::e2DView);
    Viewport l_second(1, 1, Viewport::e3DView);
    EXPECT_TRUE(l_first.Read(l_file));
    EXPECT_TRUE(l_second.Read(l_file));
    EXPECT_EQ(l_first.GetType(), Viewport::e3DView);
    EXPECT_FLOAT_EQ(l_first.GetFOVY(), 60.0f);
    EXPECT_FLOAT_EQ(l_first.GetNearView(), 0.1f);
    EXPECT_EQ(l_second.GetType(), Viewport::e2DView);
    EXPECT_FLOAT_EQ(l_second.GetLeft(), -3.0f);
    EXPECT_FLOAT_EQ(l_second.GetBottom(), -7.5f);
    EXPECT_FLOAT_EQ(l_second.GetNearView(), -2000.0f);
}

TEST_F(ViewportRecord, TruncatedOrUnknownRecordsAreRefused)
{
    const std::string l_path = PathOf("short.bin");
    const float l_far = 10.0f;
    // Kind 1, a far plane of 10, then two of the near plane's four bytes.
    std::string l_bytes("\x01\x00\x00\x00", 4);
    l_bytes.append(reinterpret_cast<const char*>(&l_far), 4);
    l_bytes.append("\x00\x00", 2);
    WriteBytes(l_path, l_bytes);
    Viewport l_viewport(1, 1, Viewport::e3DView);
    {
        File l_file(l_path, File::eRead | File::eBinary);
        EXPECT_FALSE(l_viewport.Read(l_file));
    }
    // A refused Read is not undone: the far plane already read stays, while the near plane cut
    // short keeps its 3D default.
    EXPECT_FLOAT_EQ(l_viewport.GetFarView(), 10.0f);
    EXPECT_FLOAT_EQ(l_viewport.GetNearView(), 0.1f);

    // The 24 zero bytes are as long as a 2D body, so the record is refused for its kind, 7, and
    // not for its length.
    WriteBytes(l_path, std::string("\x07\x00\x00\x00", 4) + std::string(24, '\0'));
    File l_file(l_path, File::eRead | File::eBinary);
    EXPECT_FALSE(l_viewport.Read(l_file));
    EXPECT_EQ(l_viewport.GetType(), Viewport::e2DView);
}
