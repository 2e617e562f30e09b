/*
 * Carries one output window through a frame: PreRender lets the listeners refuse it,
 * RenderOneFrame rebuilds the scene's lists when needed and draws, PostRender ends it and clears
 * the redraw request. Atomic flags hold what the next frame has to do: m_bChanged asks for new
 * lists, m_bToUpdate for a drawing even without focus. Static counters follow the open windows and
 * those that draw lines, and AreLinesWanted answers from them. Once a window is counted, its
 * m_eDrawType may change only between a _count(-1) and a _count(1).
 */
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/WindowRenderer.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/Angle.h>

using Velmor::Math::Angle;
using Velmor::Math::Pi;
using Velmor::Math::PiDiv2;
using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
// Source of the window indices. It is a plain integer, unlike the two counters below, so two
// windows must not be constructed at once; Root::CreateRenderWindow holds its mutex around the
// construction.
unsigned int RenderWindow::s_nbRenderWindows = 0;
std::atomic<int> RenderWindow::sm_nbOpen{0};
std::atomic<int> RenderWindow::sm_nbDrawingLines{0};

RenderWindow::RenderWindow(SharedPtr<Scene> p_pScene, void* p_hWnd, int p_iWidth, int p_iHeight,
                           Viewport::eTYPE p_eType, ProjectionDirection p_eLook)
    : m_uiIndex(s_nbRenderWindows++), m_eType(p_eType), m_eLook(p_eLook), m_hWnd(p_hWnd),
      m_iWindowWidth(p_iWidth), m_iWindowHeight(p_iHeight), m_pMainScene(p_pScene)
{
    if (!m_pMainScene.null())
    {
        m_pCamera = m_pMainScene->GetRootCamera();
    }
    // Must come before _count, which reads the draw type chosen here.
    _setViewPoint();
    _count(1);
    m_pRenderer->Initialise();
    m_pListener.reset(new FrameListener);
}

// A copy keeps the index of its source instead of taking a new one, so an index alone does not
// identify a window object. The atomics are loaded one by one because std::atomic cannot be
// copied. The copy counts as one more open window.
RenderWindow::RenderWindow(const RenderWindow& p_other)
    : Renderable(p_other), m_uiIndex(p_other.m_uiIndex), m_eType(p_other.m_eType), m_eLook(p_other.m_eLook),
      m_hWnd(p_other.m_hWnd), m_eDrawType(p_other.m_eDrawType),
      m_bNormalsVisible(p_other.m_bNormalsVisible.load()), m_eNormalsMode(p_other.m_eNormalsMode.load()),
      m_bInitialised(p_other.m_bInitialised.load()), m_bFocused(p_other.m_bFocused.load()),
      m_bChanged(p_other.m_bChanged.load()), m_bToUpdate(p_other.m_bToUpdate.load()),
      m_iWindowWidth(p_other.m_iWindowWidth), m_iWindowHeight(p_other.m_iWindowHeight),
      m_pMainScene(p_other.m_pMainScene), m_pCamera(p_other.m_pCamera), m_pListener(p_other.m_pListener)
{
    _count(1);
}

RenderWindow& RenderWindow::operator=(const RenderWindow& p_other)
{
    if (this != &p_other)
    {
        Renderable::operator=(p_other);
        m_uiIndex = p_other.m_uiIndex;
        m_eType = p_other.m_eType;
        m_eLook = p_other.m_eLook;
        m_hWnd = p_other.m_hWnd;
        // The window leaves the counters under its old draw type and enters them again under the
        // new one. When a triangle window takes the state of a line window, the line counter goes
        // up by one and the open counter ends where it began.
        _count(-1);
        m_eDrawType = p_other.m_eDrawType;
        _count(1);
        m_bNormalsVisible = p_other.m_bNormalsVisible.load();
        m_eNormalsMode = p_other.m_eNormalsMode.load();
        m_bInitialised = p_other.m_bInitialised.load();
        m_bFocused = p_other.m_bFocused.load();
        m_bChanged = p_other.m_bChanged.load();
        m_bToUpdate = p_other.m_bToUpdate.load();
        m_iWindowWidth = p_other.m_iWindowWidth;
        m_iWindowHeight = p_other.m_iWindowHeight;
        m_pMainScene = p_other.m_pMainScene;
        m_pCamera = p_other.m_pCamera;
        m_pListener = p_other.m_pListener;
    }
    return *this;
}

RenderWindow::~RenderWindow()
{
    _count(-1);
}

bool RenderWindow::AreLinesWanted()
{
    // With no window open there is no draw type to go by, so the answer is yes; otherwise one
    // window drawing lines is enough.
    return sm_nbDrawingLines > 0 || sm_nbOpen == 0;
}

void RenderWindow::_count(int p_iChange) const
{
    sm_nbOpen += p_iChange;
    if (m_eDrawType == eLines)
    {
        sm_nbDrawingLines += p_iChange;
    }
}

bool RenderWindow::PreRender()
{
    if (!m_bInitialised)
    {
        // As long as the window is not marked initialised, each frame asks for the lists again.
        m_bChanged = true;
    }
    return m_pListener->FireEvents(FrameEvent::ePreRender);
}

void RenderWindow::RenderOneFrame(const float& p_frameTime, const bool& p_bForce)
{
    // A window without focus is drawn only on request or by force. Root forces the frames it
    // renders outside its loop and leaves those of the loop to this test.
    if (!m_bFocused && !m_bToUpdate && !p_bForce)
    {
        return;
    }
    m_pRenderer->StartRender();
    // Taken before the lists are built: a change the host makes meanwhile is kept for the next frame.
    if (!m_pMainScene.null() && (m_bChanged.exchange(false) || m_pMainScene->HasChanged()))
    {
        m_pMainScene->CreateList(m_eNormalsMode, m_bNormalsVisible);
    }
    // Queued work that needs the plug-in's context happens here, on the thread that renders.
    ShaderManager::GetSingleton().Update();
    MaterialManager::Update();
    BufferManager::Update();
    if (!m_pMainScene.null() && !m_pCamera.null())
    {
        // The listeners are fired between Apply and Remove, so what they draw at eQueueRender
        // still has the camera in place.
        m_pCamera->Apply(m_eDrawType);
        m_pMainScene->Render(m_eDrawType, p_frameTime);
        m_pListener->FireEvents(FrameEvent::eQueueRender);
        m_pCamera->Remove();
    }
    m_pRenderer->EndRender();
}

bool RenderWindow::PostRender()
{
    if (!m_pListener->FireEvents(FrameEvent::ePostRender))
    {
        return false;
    }
    // Reached only when the listeners agree; a refusal keeps the request, and the window is drawn
    // again in the next frame.
    m_bToUpdate = false;
    return true;
}

void RenderWindow::Resize(int p_iWidth, int p_iHeight)
{
    m_pRenderer->Resize(p_iWidth, p_iHeight);
    // Without this, a window that lacks focus would not be redrawn after its size changed.
    m_bToUpdate = true;
}

// The value is stored before the changed flag, so that the frame that sees the flag builds with the
// new value.
void RenderWindow::SetNormalsMode(NormalsMode p_eMode)
{
    m_bChanged = m_eNormalsMode.exchange(p_eMode) != p_eMode;
}

void RenderWindow::SetNormalsVisibility(bool p_bVisible)
{
    m_bChanged = m_bNormalsVisible.exchange(p_bVisible) != p_bVisible;
}

bool RenderWindow::Write(Velmor::Utils::File&) const
{
    return true;
}

bool RenderWindow::Read(Velmor::Utils::File&)
{
    return true;
}

void RenderWindow::Apply(eDRAW_TYPE) {}

void RenderWindow::_setViewPoint()
{
    if (m_eType == Viewport::e3DView)
    {
        m_eDrawType = eTriangles;
        return;
    }
    m_eDrawType = eLines;
    // Tested after the draw type is set, so that a window without a scene still draws lines and is
    // counted as such.
    if (m_pCamera.null())
    {
        return;
    }
    switch (m_eLook)
    {
    case eLookBack:
        m_pCamera->Yaw(Angle(Pi));
        break;
    case eLookLeft:
        m_pCamera->Yaw(Angle(-PiDiv2));
        break;
    case eLookRight:
        m_pCamera->Yaw(Angle(PiDiv2));
        break;
    case eLookTop:
        m_pCamera->Pitch(Angle(-PiDiv2));
        break;
    case eLookBottom:
        m_pCamera->Pitch(Angle(PiDiv2));
        break;
    case eLookFront:
        break;
    }
}
} // namespace Velmor3D
