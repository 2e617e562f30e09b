#pragma once

#include "GlLightSlots.h"
#include "GlObjectRegistry.h"
#include "GlStateCache.h"
#include "GlWorkQueue.h"

#include <Velmor3D/render_system/RenderSystem.h>

#include <epoxy/gl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Lumen
{
class GlPipeline;
class GlWindowRenderer;
class GlxDisplay;

// The OpenGL 2.1 render system. No graphics call is made on a thread where none of its contexts is
// current: a window's context is current from its renderer's StartRender to its EndRender, and what is
// asked for elsewhere (creations, uploads, deletions) waits in the work queue for the next frame.
class GlRenderSystem : public Velmor3D::RenderSystem
{
public:
    // Becomes the render system, with shaders and multi-texturing, and makes its pipeline.
    GlRenderSystem();
    ~GlRenderSystem() override;
    GlRenderSystem(const GlRenderSystem&) = delete;
    GlRenderSystem& operator=(const GlRenderSystem&) = delete;

    // Gives back the windows' off-screen targets, runs what is queued and deletes what is still held, on
    // the spare context; reports the objects made and those that were still held.
    void Cleanup() override;
    // The polyline as a line strip, whatever the draw type, under the current transformations.
    void DisplayPattern(Velmor3D::eDRAW_TYPE p_eDisplayMode, Velmor3D::Pattern* p_pPattern) override;
    Velmor3D::ShaderObject* CreateVertexShader() override;
    Velmor3D::ShaderObject* CreateFragmentShader() override;
    Velmor3D::ShaderObject* CreateGeometryShader() override;
    Velmor3D::ShaderProgram* CreateShaderProgram(const Velmor::String& p_vertexFile,
                                                 const Velmor::String& p_fragmentFile,
                                                 const Velmor::String& p_geometryFile) override;
    void ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                              const float* p_matrix) override;
    void RemoveTransformations() override;
    // Window pixels, the origin at the top left, without lighting or depth.
    void BeginOverlaysRendering() override;
    void EndOverlaysRendering() override;
    void ApplyAmbientLight(const Velmor::Math::Colour& p_colour) override;

    // Whether one of the plug-in's contexts is current on the calling thread.
    bool HasContext() const;
    // The number of the context current on the calling thread (GlxDisplay::GetCurrentContext), 0 for none.
    unsigned int GetContext() const;
    // Whether the contexts have vertex array objects, known once one was made.
    bool HasVertexArrays() const { return m_bVertexArrays; }
    // A vertex array object of that context is let go: deleted now when the context is current, otherwise
    // at the start of its next frame; a context that is gone took it with it. Any thread.
    void DeleteVertexArray(unsigned int p_uiContext, GLuint p_uiName);
    // That context was destroyed.
    void ForgetContext(unsigned int p_uiContext);
    // The X connection, opened on first use; null, logged, without a display.
    std::shared_ptr<GlxDisplay> GetDisplay();

    // A window's frame, its context (or the spare one) current. A new context gets the state every
    // renderer expects; the queued work runs, the light slots are freed, the window is cleared.
    void BeginFrame(int p_iWidth, int p_iHeight, bool p_bNewContext);
    // Reports the errors the graphics interface saw during the frame.
    void EndFrame();

    // The window renderers alive, whose off-screen targets the cleanup gives back before the windows go.
    void AddWindowRenderer(GlWindowRenderer& p_renderer);
    void RemoveWindowRenderer(GlWindowRenderer& p_renderer);

    GlPipeline& GetPipeline() { return *m_pPipeline; }
    GlWorkQueue& GetQueue() { return m_queue; }
    GlObjectRegistry& GetObjects() { return m_objects; }
    GlLightSlots& GetLightSlots() { return m_lightSlots; }
    // The state of the context current for the frame.
    GlStateCache& GetState() { return m_state; }
    // Counts the frames, so that what was given for one frame is known as such.
    unsigned int GetFrame() const { return m_uiFrame; }
    int GetFrameWidth() const { return m_iFrameWidth; }
    int GetFrameHeight() const { return m_iFrameHeight; }
    // The fixed-function texture units of the current context.
    int GetTextureUnits() const { return m_iTextureUnits; }

protected:
    Velmor::Templates::SharedPtr<Velmor3D::SubmeshRenderer> _createSubmeshRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::TextureEnvironmentRenderer>
    _createTextureEnvironmentRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::TextureRenderer> _createTextureRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::PassRenderer> _createPassRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::LightRenderer> _createLightRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::CameraRenderer> _createCameraRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::ViewportRenderer> _createViewportRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::WindowRenderer> _createWindowRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::SceneNodeRenderer> _createSceneNodeRenderer() override;
    Velmor::Templates::SharedPtr<Velmor3D::OverlayRenderer> _createOverlayRenderer() override;

private:
    void _initialiseContext();
    // The context is current: the vertex array objects let go in it are deleted.
    void _deleteVertexArrays(unsigned int p_uiContext);

    std::unique_ptr<GlPipeline> m_pPipeline;
    std::mutex m_displayMutex;
    std::shared_ptr<GlxDisplay> m_pDisplay;
    // Read by HasContext on any thread without taking the display's mutex.
    std::atomic<GlxDisplay*> m_pOpenDisplay{nullptr};
    std::mutex m_windowRenderersMutex;
    std::set<GlWindowRenderer*> m_windowRenderers;
    GlWorkQueue m_queue;
    GlObjectRegistry m_objects;
    GlLightSlots m_lightSlots;
    GlStateCache m_state;
    std::mutex m_vertexArraysMutex;
    // Let go, waiting for their context: the context's number and the object's name.
    std::vector<std::pair<unsigned int, GLuint>> m_vertexArrays;
    std::set<unsigned int> m_goneContexts;
    bool m_bVertexArrays = false;
    unsigned int m_uiFrame = 0;
    int m_iFrameWidth = 0;
    int m_iFrameHeight = 0;
    int m_iTextureUnits = 1;
    bool m_bDisplayTried = false;
    bool m_bVersionChecked = false;
    bool m_bCleanedUp = false;
};
} // namespace Lumen
