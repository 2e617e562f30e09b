/*
 * Ties a native toolkit window to an engine render window, a scene and a frame listener, each held
 * through a shared pointer. Toolkit events arrive on the GUI thread at the private handlers, which
 * share the mouse fields as their memory from one event to the next. Other code reaches the render
 * window through the public getter.
 */
#pragma once

#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

// The viewer's render surface: it never draws, it only marks its render window for the engine thread,
// and steers the window's camera with the keyboard and the mouse.
class RenderPanel : public wxPanel
{
public:
    RenderPanel(wxWindow* p_pParent, wxWindowID p_id, Velmor3D::Viewport::eTYPE p_eType,
                Velmor::Templates::SharedPtr<Velmor3D::Scene> p_pScene, const wxPoint& p_position,
                const wxSize& p_size, Velmor3D::ProjectionDirection p_eLook,
                long p_lStyle = wxDEFAULT_FRAME_STYLE);
    ~RenderPanel() override;

    void Focus();
    void UnFocus();
    void DrawOneFrame();
    // Returned by value: the caller shares ownership, so a copy it keeps can outlive the panel.
    Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> GetRenderWindow() const { return m_pRenderWindow; }

private:
    enum
    {
        eRenderTimer = 1,
    };

    void _initialiseRenderWindow();
    void _stopTimer();

    void OnTimer(wxTimerEvent& p_event);
    void OnSize(wxSizeEvent& p_event);
    void OnMove(wxMoveEvent& p_event);
    void OnClose(wxCloseEvent& p_event);
    void OnPaint(wxPaintEvent& p_event);
    void OnEnterWindow(wxMouseEvent& p_event);
    void OnLeaveWindow(wxMouseEvent& p_event);
    void OnEraseBackground(wxEraseEvent& p_event);
    void OnSetFocus(wxFocusEvent& p_event);
    void OnKillFocus(wxFocusEvent& p_event);
    void OnKeyDown(wxKeyEvent& p_event);
    void OnKeyUp(wxKeyEvent& p_event);
    void OnMouseLDown(wxMouseEvent& p_event);
    void OnMouseLUp(wxMouseEvent& p_event);
    void OnMouseMDown(wxMouseEvent& p_event);
    void OnMouseMUp(wxMouseEvent& p_event);
    void OnMouseRDown(wxMouseEvent& p_event);
    void OnMouseRUp(wxMouseEvent& p_event);
    void OnMouseMove(wxMouseEvent& p_event);
    void OnMouseWheel(wxMouseEvent& p_event);
    void OnMenuClose(wxCommandEvent& p_event);

    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    // A wxMouseEvent carries a position, not a movement, so a movement needs a position kept from
    // before.
    float m_oldX = 0.0f;
    float m_oldY = 0.0f;
    bool m_mouseLeftDown = false;
    bool m_mouseRightDown = false;
    bool m_mouseMiddleDown = false;
    // A wxTimer is not a window, so the toolkit's deletion of child windows does not cover it.
    wxTimer* m_pTimer = nullptr;
    // Neither this nor the look below has a default: the constructor must set both.
    Velmor3D::Viewport::eTYPE m_eRenderType;
    Velmor3D::ProjectionDirection m_eLook;
    // Members go in reverse order: the listener's hold first, then the scene's, then this one,
    // before the wxPanel base is destroyed.
    Velmor::Templates::SharedPtr<Velmor3D::RenderWindow> m_pRenderWindow;
    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pMainScene;
    Velmor::Templates::SharedPtr<Velmor3D::FrameListener> m_pListener;
    // Smooth scrolling reports fractions of a notch: they are summed until a whole notch is reached.
    int m_iWheelRotation = 0;

    wxDECLARE_EVENT_TABLE();
};
