/*
 * Drives a render panel with synthetic mouse, wheel, key and timer events and reads the results
 * off the scene's root camera, the render window's flags and the recorded renderer calls. Each
 * test gets a fresh root, scene, frame and panel from the fixture, with the camera at z = -5.
 * Events go straight into the panel's event handler, so their effect can be checked as soon as the
 * helper returns; only the timer test has to pump the event loop. The frame and that loop need a
 * running wxApp.
 */
#include "RenderPanel.h"

#include <CallRecorder.h>

#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/SceneManager.h>

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cmath>
#include <memory>

namespace
{
// A render panel in a frame, on a root with the recording render system, as the main frame sets it up.
class PanelTest : public ::testing::Test
{
protected:
    // A failed ASSERT here returns early and gtest skips the test body, but TearDown still runs,
    // so the pointers it touches start as null.
    void SetUp() override
    {
        m_pRoot = std::make_unique<Velmor3D::Root>(25);
        m_pRoot->LoadPlugin("RecordingPlugin.so");
        ASSERT_EQ(m_pRoot->GetRendererServer().GetDriverCount(), 1u);
        m_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
        m_pScene = Velmor3D::SceneManager::CreateElement("MainScene");
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "panel test", wxDefaultPosition, wxSize(400, 300));
        m_pFrame->Show(true);
        m_pPanel = new RenderPanel(m_pFrame, wxID_ANY, Velmor3D::Viewport::e3DView, m_pScene, wxPoint(0, 0),
                                   m_pFrame->GetClientSize(), Velmor3D::eLookFront);
        ASSERT_FALSE(m_pPanel->GetRenderWindow().null());
        // A plain pointer into the scene's root camera: it is good only while the scene lives, so
        // no helper may use it once TearDown has begun.
        m_pCamera = m_pScene->GetRootCamera().get();
        // Drops the calls made while building the window, so a test sees only those it causes
        // itself.
        CallRecorder::Instance().Clear();
    }

    // In the main frame's order: the engine stops before the panel goes, the root last.
    void TearDown() override
    {
        m_pScene.reset();
        m_pRoot->EndRendering();
        // Deleting the frame destroys its child panel too; deleting m_pPanel as well would free it
        // twice.
        delete m_pFrame;
        m_pRoot.reset();
    }

    // The event carries only a type and a position, no pressed-button flags, so a drag works only
    // if a button-down event was sent before the motion.
    void Mouse(wxEventType p_type, int p_x, int p_y)
    {
        wxMouseEvent l_event(p_type);
        l_event.SetPosition(wxPoint(p_x, p_y));
        l_event.SetEventObject(m_pPanel);
        m_pPanel->GetEventHandler()->ProcessEvent(l_event);
    }

    void Wheel(int p_rotation)
    {
        wxMouseEvent l_event(wxEVT_MOUSEWHEEL);
        // Rotation over delta gives the notches: 120 is one, -60 is half a notch the other way.
        l_event.m_wheelRotation = p_rotation;
        l_event.m_wheelDelta = 120;
        l_event.SetEventObject(m_pPanel);
        m_pPanel->GetEventHandler()->ProcessEvent(l_event);
    }

    // Whether the panel used the key: one it passes on goes to the frame, its menus' accelerators and
    // mnemonics.
    bool Key(int p_code, wxEventType p_type = wxEVT_KEY_DOWN, bool p_bAlt = false)
    {
        wxKeyEvent l_event(p_type);
        l_event.m_keyCode = p_code;
        l_event.m_altDown = p_bAlt;
        l_event.SetEventObject(m_pPanel);
        return m_pPanel->GetEventHandler()->ProcessEvent(l_event);
    }

    // The tolerance absorbs the float rounding of accumulated steps.
    void ExpectPosition(float p_x, float p_y, float p_z) const
    {
        EXPECT_NEAR(m_pCamera->GetPosition()[0], p_x, 1e-5f);
        EXPECT_NEAR(m_pCamera->GetPosition()[1], p_y, 1e-5f);
        EXPECT_NEAR(m_pCamera->GetPosition()[2], p_z, 1e-5f);
    }

    // The orientation (x, y, z, w) of a turn by p_degrees about the unit axis (p_x, p_y, p_z).
    void ExpectTurn(float p_x, float p_y, float p_z, float p_degrees) const
    {
        // A quaternion holds half the angle, hence 360 and not 180: for -5 degrees l_half is about
        // -0.0436, giving y = -0.0436 and w = 0.999 about the y axis. A zero axis with 0 degrees
        // checks for the identity (0, 0, 0, 1).
        const float l_half = p_degrees * 3.1415927f / 360.0f;
        const Velmor::Math::Quaternion& l_orientation = m_pCamera->GetOrientation();
        EXPECT_NEAR(l_orientation[0], p_x * std::sin(l_half), 1e-5f);
        EXPECT_NEAR(l_orientation[1], p_y * std::sin(l_half), 1e-5f);
        EXPECT_NEAR(l_orientation[2], p_z * std::sin(l_half), 1e-5f);
        EXPECT_NEAR(l_orientation[3], std::cos(l_half), 1e-5f);
    }

    std::unique_ptr<Velmor3D::Root> m_pRoot;
    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pScene;
    wxFrame* m_pFrame = nullptr;
    RenderPanel* m_pPanel = nullptr;
    Velmor3D::Camera* m_pCamera = nullptr;
};

TEST_F(PanelTest, TheWindowUsesTheScenesCameraAndFollowsThePanelsSize)
{
    const Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> l_pWindow = m_pPanel->GetRenderWindow();
    EXPECT_EQ(l_pWindow->GetCamera(), m_pScene->GetRootCamera());
    m_pPanel->SetSize(0, 0, 320, 200);
    // A resize may be recorded more than once, so only the last call counts.
    const std::vector<RecordedCall> l_calls = CallRecorder::Instance().CallsTo("WindowRenderer::Resize");
    ASSERT_FALSE(l_calls.empty());
    const std::string& l_arguments = l_calls.back().m_arguments;
    // The first argument is cut off at the first space, as only the width and height after it
    // matter; the recorder ends each argument with a space.
    EXPECT_EQ(l_arguments.substr(l_arguments.find(' ')), " 320 200 ");
}

// Half a degree per pixel: 10 pixels to the right give -5 degrees about y.
TEST_F(PanelTest, LeftDragTenPixelsRightYawsByMinusFiveDegrees)
{
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    Mouse(wxEVT_MOTION, 110, 100);
    ExpectTurn(0.0f, 1.0f, 0.0f, -5.0f);
    ExpectPosition(0.0f, 0.0f, -5.0f);
    // Once released, moves steer nothing.
    Mouse(wxEVT_LEFT_UP, 110, 100);
    // Were the drag still on, these 90 pixels would yaw by another -45 degrees.
    Mouse(wxEVT_MOTION, 200, 180);
    ExpectTurn(0.0f, 1.0f, 0.0f, -5.0f);
}

TEST_F(PanelTest, LeftDragUpwardsPitches)
{
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    // Window y grows downwards, so going from 100 to 90 is a move up and pitches by +5.
    Mouse(wxEVT_MOTION, 100, 90);
    ExpectTurn(1.0f, 0.0f, 0.0f, 5.0f);
}

TEST_F(PanelTest, RightDragFortyPixelsLeftTranslatesByMinusHalf)
{
    Mouse(wxEVT_RIGHT_DOWN, 200, 100);
    Mouse(wxEVT_MOTION, 160, 100);
    ExpectPosition(-0.5f, 0.0f, -5.0f);
    // Each motion counts from the one before: x stays at 160 and adds nothing, while 40 pixels up
    // add 0.5 to y, at 80 pixels per unit.
    Mouse(wxEVT_MOTION, 160, 60);
    ExpectPosition(-0.5f, 0.5f, -5.0f);
    ExpectTurn(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(PanelTest, APressStartsTheDragWhereTheButtonWentDown)
{
    // Moves without a button steer nothing but are remembered; the press then takes its own position.
    Mouse(wxEVT_MOTION, 10, 10);
    Mouse(wxEVT_MOTION, 300, 250);
    ExpectTurn(0.0f, 0.0f, 0.0f, 0.0f);
    ExpectPosition(0.0f, 0.0f, -5.0f);
    // Measured from the remembered (300, 250) instead, the next move would be 240 pixels left and
    // shift x by -3, not -0.5.
    Mouse(wxEVT_RIGHT_DOWN, 100, 100);
    Mouse(wxEVT_MOTION, 60, 100);
    ExpectPosition(-0.5f, 0.0f, -5.0f);
}

TEST_F(PanelTest, EachWheelNotchMovesATenthOfTheWayToTheFarPlane)
{
    // The step is a tenth of the distance from the camera to z = 1: (1 + 5) / 10 = 0.6, backwards
    // for a negative rotation.
    Wheel(-120);
    ExpectPosition(0.0f, 0.0f, -5.6f);
    // Both calls together bring z back to -5; from -5.6 the next notch would be 0.66 long and end
    // at -4.94.
    m_pPanel->GetRenderWindow()->GetCamera()->ResetPosition();
    m_pPanel->GetRenderWindow()->GetCamera()->Translate(0.0f, 0.0f, -5.0f);
    Wheel(120);
    ExpectPosition(0.0f, 0.0f, -4.4f);
    Wheel(0);
    ExpectPosition(0.0f, 0.0f, -4.4f);
}

TEST_F(PanelTest, SmoothScrollingCountsWholeNotches)
{
    // GTK reports fractions of a notch: two halves make one, and a single half moves nothing yet.
    Wheel(-60);
    ExpectPosition(0.0f, 0.0f, -5.0f);
    Wheel(-60);
    ExpectPosition(0.0f, 0.0f, -5.6f);
    // Three notches at once.
    Wheel(360);
    // Each notch starts from where the last one ended, so the steps shrink: -5.6, -4.94, -4.346,
    // -3.8114. One step of three times 0.66 would end at -3.62.
    const float l_z = -5.6f + (1.0f + 5.6f) / 10.0f;
    const float l_z2 = l_z + (1.0f - l_z) / 10.0f;
    ExpectPosition(0.0f, 0.0f, l_z2 + (1.0f - l_z2) / 10.0f);
}

TEST_F(PanelTest, RPutsTheCameraBackWhereItStarted)
{
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    Mouse(wxEVT_MOTION, 130, 70);
    Mouse(wxEVT_LEFT_UP, 130, 70);
    Mouse(wxEVT_RIGHT_DOWN, 100, 100);
    // The right button stays down while the wheel turns and R is pressed, so the reset is also
    // checked in the middle of a drag.
    Mouse(wxEVT_MOTION, 20, 100);
    Wheel(-120);
    Key('R');
    ExpectTurn(0.0f, 0.0f, 0.0f, 0.0f);
    ExpectPosition(0.0f, 0.0f, -5.0f);
}

TEST_F(PanelTest, SAndNToggleTheNormalsAndTwiceRestoreThem)
{
    const Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> l_pWindow = m_pPanel->GetRenderWindow();
    // The starting modes are asserted first, since the toggles below prove nothing from another
    // state.
    ASSERT_EQ(l_pWindow->GetNormalsMode(), Velmor3D::eFlat);
    ASSERT_FALSE(l_pWindow->IsNormalsVisible());
    Key('S');
    EXPECT_EQ(l_pWindow->GetNormalsMode(), Velmor3D::eSmooth);
    Key('S');
    EXPECT_EQ(l_pWindow->GetNormalsMode(), Velmor3D::eFlat);
    Key('N');
    EXPECT_TRUE(l_pWindow->IsNormalsVisible());
    Key('N');
    EXPECT_FALSE(l_pWindow->IsNormalsVisible());
    // Other keys change nothing.
    Key('Q');
    EXPECT_EQ(l_pWindow->GetNormalsMode(), Velmor3D::eFlat);
    ExpectPosition(0.0f, 0.0f, -5.0f);
}

TEST_F(PanelTest, KeysThePanelDoesNotUseArePassedOn)
{
    EXPECT_TRUE(Key('S'));
    EXPECT_TRUE(Key('R'));
    EXPECT_TRUE(Key('N'));
    EXPECT_FALSE(Key('Q'));
    // Alt combinations must come back unhandled, or the frame would lose its menu keys.
    EXPECT_FALSE(Key(WXK_F4, wxEVT_KEY_DOWN, true));
    EXPECT_FALSE(Key('F', wxEVT_KEY_DOWN, true));
    EXPECT_FALSE(Key('Q', wxEVT_KEY_UP));
}

TEST_F(PanelTest, EnteringFocusesTheWindowAndLeavingUnfocusesIt)
{
    const Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> l_pWindow = m_pPanel->GetRenderWindow();
    Mouse(wxEVT_ENTER_WINDOW, 10, 10);
    EXPECT_TRUE(l_pWindow->IsFocused());
    Mouse(wxEVT_LEAVE_WINDOW, 500, 10);
    EXPECT_FALSE(l_pWindow->IsFocused());
}

TEST_F(PanelTest, TheTimerMarksTheWindowForUpdate)
{
    const Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> l_pWindow = m_pPanel->GetRenderWindow();
    // Nothing renders here, so the flag stays up once set: put it down through one forced frame.
    m_pRoot->RenderOneFrame();
    ASSERT_FALSE(l_pWindow->IsToUpdate());
    // The 40 ms timer marks it while the GUI runs its events.
    const wxLongLong l_end = wxGetLocalTimeMillis() + 2000;
    // Ends as soon as the flag is set, or after two seconds, so a timer that does not fire fails
    // the check below instead of hanging the run.
    while (!l_pWindow->IsToUpdate() && wxGetLocalTimeMillis() < l_end)
    {
        // The timer's event is delivered only while events are processed; sleeping alone would not
        // set the flag.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    EXPECT_TRUE(l_pWindow->IsToUpdate());
}
} // namespace
