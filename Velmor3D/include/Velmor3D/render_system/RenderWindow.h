#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/render_system/Viewport.h>
#include <VelmorUtils/SharedPtr.h>

#include <atomic>

namespace Velmor3D
{
class FrameListener;

// The turn a window that is not a 3D view gives its camera at creation.
enum ProjectionDirection
{
    eLookFront = 0,
    eLookBack = 1,
    eLookLeft = 2,
    eLookRight = 3,
    eLookTop = 4,
    eLookBottom = 5,
};

// Binds one scene and its camera to a native window of the host, through the plug-in's window renderer.
// Windows are numbered in creation order for the life of the process; an index is never reused. The host
// sets the flags and the normals settings on its own thread, without a lock, while the engine thread reads
// them in its frames: they are atomic.
class VELMOR3D_API RenderWindow : public Renderable<RenderWindow, WindowRenderer>
{
public:
    RenderWindow(Velmor::Templates::SharedPtr<Scene> p_pScene, void* p_hWnd, int p_iWidth, int p_iHeight,
                 Viewport::eTYPE p_eType, ProjectionDirection p_eLook);
    RenderWindow(const RenderWindow& p_other);
    RenderWindow& operator=(const RenderWindow& p_other);
    ~RenderWindow() override;

    // Fires the before-frame queue; false skips the frame for every window.
    bool PreRender();
    // Renders when focused, marked to update or forced.
    void RenderOneFrame(const float& p_frameTime, const bool& p_bForce);
    // Fires the after-frame queue; the to-update flag is cleared only when it answered true.
    bool PostRender();

    // On the calling thread, the GUI's: the plug-in's window renderer follows the native window.
    void Resize(int p_iWidth, int p_iHeight);

    void Focus() { m_bFocused = true; }
    void UnFocus() { m_bFocused = false; }
    void SetToUpdate() { m_bToUpdate = true; }
    // The plug-in calls it once its window renderer is ready.
    void SetInitialised() { m_bInitialised = true; }
    void SetChanged(bool p_bChanged) { m_bChanged = p_bChanged; }
    void SetNormalsMode(NormalsMode p_eMode);
    void SetNormalsVisibility(bool p_bVisible);

    unsigned int GetIndex() const { return m_uiIndex; }
    Viewport::eTYPE GetType() const { return m_eType; }
    void* GetHWnd() const { return m_hWnd; }
    eDRAW_TYPE GeteDRAW_TYPE() const { return m_eDrawType; }
    bool IsNormalsVisible() const { return m_bNormalsVisible; }
    NormalsMode GetNormalsMode() const { return m_eNormalsMode; }
    bool IsInitialised() const { return m_bInitialised; }
    bool IsFocused() const { return m_bFocused; }
    bool IsToUpdate() const { return m_bToUpdate; }
    bool IsChanged() const { return m_bChanged; }
    // Whether meshes built now need the lines of their faces: while some window draws lines, or before any
    // window is open to tell. A window that draws lines later has the submeshes it draws make theirs.
    static bool AreLinesWanted();
    int GetWindowWidth() const { return m_iWindowWidth; }
    int GetWindowHeight() const { return m_iWindowHeight; }
    Velmor::Templates::SharedPtr<Scene> GetMainScene() const { return m_pMainScene; }
    Velmor::Templates::SharedPtr<Camera> GetCamera() const { return m_pCamera; }
    Velmor::Templates::SharedPtr<FrameListener> GetListener() const { return m_pListener; }

    // A window writes and reads nothing and draws through RenderOneFrame.
    bool Write(Velmor::Utils::File& p_file) const override;
    bool Read(Velmor::Utils::File& p_file) override;
    void Apply(eDRAW_TYPE p_eDisplayMode) override;

protected:
    void _setViewPoint();

private:
    // Counts this window among the open ones, and among those that draw lines when it does (-1 forgets it).
    void _count(int p_iChange) const;

    unsigned int m_uiIndex;
    Viewport::eTYPE m_eType;
    ProjectionDirection m_eLook;
    void* m_hWnd;
    eDRAW_TYPE m_eDrawType = eTriangles;
    std::atomic<bool> m_bNormalsVisible{false};
    std::atomic<NormalsMode> m_eNormalsMode{eFlat};
    std::atomic<bool> m_bInitialised{false};
    std::atomic<bool> m_bFocused{false};
    std::atomic<bool> m_bChanged{false};
    std::atomic<bool> m_bToUpdate{false};
    int m_iWindowWidth;
    int m_iWindowHeight;
    Velmor::Templates::SharedPtr<Scene> m_pMainScene;
    Velmor::Templates::SharedPtr<Camera> m_pCamera;
    Velmor::Templates::SharedPtr<FrameListener> m_pListener;

    static unsigned int s_nbRenderWindows;
    static std::atomic<int> sm_nbOpen;
    static std::atomic<int> sm_nbDrawingLines;
};
} // namespace Velmor3D
