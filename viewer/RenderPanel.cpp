/*
 * Hosts an engine render window inside a wxWidgets panel and turns mouse and keyboard input into
 * camera moves. The constructor creates the render window on the panel's X11 window and starts a
 * timer; its ticks, like paint and move events, go through DrawOneFrame to ask for an update.
 * Creation can give null, so m_pRenderWindow is tested before use. Mouse handlers share the button
 * flags and the last pointer position, from which OnMouseMove works out each drag step.
 */
#include "RenderPanel.h"

#include "MainFrame.h"
#include "NativeWindow.h"
#include "VelmorViewerApp.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Camera.h>

#include <wx/dcclient.h>

#include <cstdint>

using Velmor3D::Log;

namespace
{
const float l_degreesToRadians = 3.1415927f / 180.0f;

// The camera takes its angles in radians: 90 degrees become about 1.5708.
Velmor::Math::Angle Degrees(float p_degrees)
{
    return Velmor::Math::Angle(p_degrees * l_degreesToRadians);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(RenderPanel, wxPanel)
    EVT_TIMER(eRenderTimer, RenderPanel::OnTimer)
    EVT_SIZE(RenderPanel::OnSize)
    EVT_MOVE(RenderPanel::OnMove)
    EVT_CLOSE(RenderPanel::OnClose)
    EVT_PAINT(RenderPanel::OnPaint)
    EVT_ENTER_WINDOW(RenderPanel::OnEnterWindow)
    EVT_LEAVE_WINDOW(RenderPanel::OnLeaveWindow)
    EVT_ERASE_BACKGROUND(RenderPanel::OnEraseBackground)
    EVT_SET_FOCUS(RenderPanel::OnSetFocus)
    EVT_KILL_FOCUS(RenderPanel::OnKillFocus)
    EVT_KEY_DOWN(RenderPanel::OnKeyDown)
    EVT_KEY_UP(RenderPanel::OnKeyUp)
    EVT_LEFT_DOWN(RenderPanel::OnMouseLDown)
    EVT_LEFT_UP(RenderPanel::OnMouseLUp)
    EVT_MIDDLE_DOWN(RenderPanel::OnMouseMDown)
    EVT_MIDDLE_UP(RenderPanel::OnMouseMUp)
    EVT_RIGHT_DOWN(RenderPanel::OnMouseRDown)
    EVT_RIGHT_UP(RenderPanel::OnMouseRUp)
    EVT_MOTION(RenderPanel::OnMouseMove)
    EVT_MOUSEWHEEL(RenderPanel::OnMouseWheel)
    EVT_MENU(wxID_EXIT, RenderPanel::OnMenuClose)
wxEND_EVENT_TABLE()
// clang-format on

RenderPanel::RenderPanel(wxWindow* p_pParent, wxWindowID p_id, Velmor3D::Viewport::eTYPE p_eType,
                         Velmor::Templates::SharedPtr<Velmor3D::Scene> p_pScene,
                         const wxPoint& p_position, const wxSize& p_size,
                         Velmor3D::ProjectionDirection p_eLook, long p_lStyle)
    : wxPanel(p_pParent, p_id, p_position, p_size, p_lStyle | wxWANTS_CHARS, "panel"), m_eRenderType(p_eType),
      m_eLook(p_eLook), m_pMainScene(p_pScene)
{
    // OpenGL owns the picture: GTK must neither clear nor paint over it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Runs last, as it reads the scene, render type and look direction set by the initialisers.
    _initialiseRenderWindow();
}

RenderPanel::~RenderPanel()
{
    // The timer goes first so that no tick arrives during the teardown. The listener is released
    // before the render window it was taken from.
    _stopTimer();
    m_pListener.reset();
    m_pMainScene.reset();
    m_pRenderWindow.reset();
}

void RenderPanel::Focus()
{
    if (!m_pRenderWindow.null())
    {
        m_pRenderWindow->Focus();
    }
}

void RenderPanel::UnFocus()
{
    if (!m_pRenderWindow.null())
    {
        m_pRenderWindow->UnFocus();
    }
}

void RenderPanel::DrawOneFrame()
{
    if (!m_pRenderWindow.null())
    {
        m_pRenderWindow->SetToUpdate();
    }
}

void RenderPanel::_initialiseRenderWindow()
{
    Log::LogMessage("Initialising RenderWindow");
    const wxSize l_size = GetClientSize();
    const unsigned long l_xid = NativeWindow::GetXid(this);
    // The X11 id is a number, not an address; it only travels in the void pointer, widened through
    // uintptr_t. GetXid's 0 arrives as a null handle.
    m_pRenderWindow = Velmor3D::Root::GetSingletonPtr()->CreateRenderWindow(
        m_pMainScene, reinterpret_cast<void*>(uintptr_t(l_xid)), l_size.GetWidth(), l_size.GetHeight(),
        m_eRenderType, m_eLook);
    if (!m_pRenderWindow.null())
    {
        m_pListener = m_pRenderWindow->GetListener();
    }
    // Only one timer is ever running, even if this is called again. At 40 ms it ticks about 25
    // times a second, and without a render window the ticks do nothing.
    if (!m_pTimer)
    {
        m_pTimer = new wxTimer(this, eRenderTimer);
        m_pTimer->Start(40, wxTIMER_CONTINUOUS);
    }
    Log::LogMessage("RenderWindow Initialised");
}

void RenderPanel::_stopTimer()
{
    if (m_pTimer)
    {
        m_pTimer->Stop();
        delete m_pTimer;
        // Set to null so that a second call does nothing: OnClose stops the timer and the
        // destructor calls this again.
        m_pTimer = nullptr;
    }
}

void RenderPanel::OnTimer(wxTimerEvent&)
{
    wxClientDC l_dc(this);
    DrawOneFrame();
}

void RenderPanel::OnSize(wxSizeEvent&)
{
    wxClientDC l_dc(this);
    if (!m_pRenderWindow.null())
    {
        // The client size leaves out borders and is the same measure the render window was created
        // with.
        const wxSize l_size = GetClientSize();
        m_pRenderWindow->Resize(l_size.GetWidth(), l_size.GetHeight());
    }
}

void RenderPanel::OnMove(wxMoveEvent&)
{
    wxClientDC l_dc(this);
    DrawOneFrame();
}

void RenderPanel::OnClose(wxCloseEvent&)
{
    _stopTimer();
    Destroy();
}

void RenderPanel::OnPaint(wxPaintEvent&)
{
    // wxWidgets requires a wxPaintDC in a paint handler, even when nothing is drawn through it.
    wxPaintDC l_dc(this);
    DrawOneFrame();
}

void RenderPanel::OnEnterWindow(wxMouseEvent&)
{
    // Keys reach the panel only while it has the keyboard focus.
    SetFocus();
    // Called directly too, because a panel that already has the keyboard focus gets no new focus
    // event. That is the case when the pointer left, which unfocused the render window, and then
    // came back.
    Focus();
}

void RenderPanel::OnLeaveWindow(wxMouseEvent&)
{
    UnFocus();
}

// Handling the event without Skip keeps the default erase from running.
void RenderPanel::OnEraseBackground(wxEraseEvent&) {}

void RenderPanel::OnSetFocus(wxFocusEvent&)
{
    Focus();
}

void RenderPanel::OnKillFocus(wxFocusEvent&)
{
    UnFocus();
}

void RenderPanel::OnKeyDown(wxKeyEvent& p_event)
{
    if (m_pRenderWindow.null())
    {
        p_event.Skip();
        return;
    }
    // Letter keys arrive here as capitals, with or without Shift.
    switch (p_event.GetKeyCode())
    {
    case 'S':
        if (m_pRenderWindow->GetNormalsMode() == Velmor3D::eFlat)
        {
            m_pRenderWindow->SetNormalsMode(Velmor3D::eSmooth);
        }
        else if (m_pRenderWindow->GetNormalsMode() == Velmor3D::eSmooth)
        {
            m_pRenderWindow->SetNormalsMode(Velmor3D::eFlat);
        }
        break;
    case 'R':
        // Both resets come before the move, so the view always ends at the same place, whatever
        // the camera did before.
        m_pRenderWindow->GetCamera()->ResetPosition();
        m_pRenderWindow->GetCamera()->ResetOrientation();
        m_pRenderWindow->GetCamera()->Translate(0.0f, 0.0f, -5.0f);
        break;
    case 'N':
        m_pRenderWindow->SetNormalsVisibility(!m_pRenderWindow->IsNormalsVisible());
        break;
    default:
        // The frame's menu accelerators and mnemonics come after the focused window's handlers.
        p_event.Skip();
        break;
    }
}

void RenderPanel::OnKeyUp(wxKeyEvent& p_event)
{
    if (p_event.GetKeyCode() != WXK_F5)
    {
        p_event.Skip();
    }
    else if (wxGetApp().GetMainFrame())
    {
        wxGetApp().GetMainFrame()->LoadScene(Velmor::String());
    }
}

void RenderPanel::OnMouseLDown(wxMouseEvent& p_event)
{
    m_mouseLeftDown = true;
    // The press is the starting point, so the first move of a drag is measured from here.
    m_oldX = float(p_event.GetX());
    m_oldY = float(p_event.GetY());
}

void RenderPanel::OnMouseLUp(wxMouseEvent&)
{
    m_mouseLeftDown = false;
}

void RenderPanel::OnMouseMDown(wxMouseEvent& p_event)
{
    m_mouseMiddleDown = true;
    m_oldX = float(p_event.GetX());
    m_oldY = float(p_event.GetY());
}

void RenderPanel::OnMouseMUp(wxMouseEvent&)
{
    m_mouseMiddleDown = false;
}

void RenderPanel::OnMouseRDown(wxMouseEvent& p_event)
{
    m_mouseRightDown = true;
    m_oldX = float(p_event.GetX());
    m_oldY = float(p_event.GetY());
}

void RenderPanel::OnMouseRUp(wxMouseEvent&)
{
    m_mouseRightDown = false;
}

void RenderPanel::OnMouseMove(wxMouseEvent& p_event)
{
    m_x = float(p_event.GetX());
    m_y = float(p_event.GetY());
    // Half the pixels moved, old minus new: going from x 100 to 110 gives -5. A left drag then
    // turns by -5 degrees, and a right drag moves the camera by 5 / 40 = 0.125.
    m_deltaX = (m_oldX - m_x) / 2.0f;
    m_deltaY = (m_oldY - m_y) / 2.0f;
    // Updated even when no button is down, so a later drag cannot jump from an old position.
    m_oldX = m_x;
    m_oldY = m_y;
    if (m_pRenderWindow.null())
    {
        return;
    }
    if (m_mouseLeftDown)
    {
        // Views other than the 3D one only roll, and ignore vertical movement. With both buttons
        // down the left one wins.
        if (m_eRenderType != Velmor3D::Viewport::e3DView)
        {
            m_pRenderWindow->GetCamera()->Roll(Degrees(m_deltaX));
        }
        else
        {
            m_pRenderWindow->GetCamera()->Yaw(Degrees(m_deltaX));
            m_pRenderWindow->GetCamera()->Pitch(Degrees(m_deltaY));
        }
    }
    else if (m_mouseRightDown)
    {
        m_pRenderWindow->GetCamera()->Translate(-m_deltaX / 40.0f, m_deltaY / 40.0f, 0.0f);
    }
}

void RenderPanel::OnMouseWheel(wxMouseEvent& p_event)
{
    if (m_pRenderWindow.null())
    {
        return;
    }
    // A delta of 0 would keep the loop below running for ever, so 120 takes its place.
    const int l_iDelta = p_event.GetWheelDelta() > 0 ? p_event.GetWheelDelta() : 120;
    // Fine wheels send parts of a notch, which add up here: with a delta of 120, four events of 30
    // make one step. What is left over waits for the next event.
    m_iWheelRotation += p_event.GetWheelRotation();
    while (m_iWheelRotation <= -l_iDelta || m_iWheelRotation >= l_iDelta)
    {
        // Read again for each step, as the step before has moved the camera.
        const float l_z = m_pRenderWindow->GetCamera()->GetPosition()[2];
        if (m_iWheelRotation < 0)
        {
            // A step is a tenth of the distance to z = 1. At z = -5 one notch back moves by -0.6
            // and one forward by 0.6, and the steps shrink as z nears 1.
            m_pRenderWindow->GetCamera()->Translate(0.0f, 0.0f, (l_z - 1.0f) / 10.0f);
            m_iWheelRotation += l_iDelta;
        }
        else
        {
            m_pRenderWindow->GetCamera()->Translate(0.0f, 0.0f, (1.0f - l_z) / 10.0f);
            m_iWheelRotation -= l_iDelta;
        }
    }
}

void RenderPanel::OnMenuClose(wxCommandEvent&)
{
    // Goes through the close event, so OnClose stops the timer before the panel is destroyed.
    Close(true);
}
