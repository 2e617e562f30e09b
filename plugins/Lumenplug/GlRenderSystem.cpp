/*
 * Ties the engine to the graphics interface: it makes the renderers, shaders and programs, opens
 * the display once and runs what surrounds a frame. BeginFrame sets up a new context, carries out
 * the deletions left waiting and resets lights, viewport, matrices and buffers; EndFrame deletes
 * again and reads the errors. A vertex array let go while its context is not current is parked,
 * under a mutex, until a frame or Cleanup has that context. The state cache must be told to forget
 * when state changes behind it.
 */
#include "GlRenderSystem.h"
#include "GlCameraRenderer.h"
#include "GlLightRenderer.h"
#include "GlOverlayRenderer.h"
#include "GlPassRenderer.h"
#include "GlPipeline.h"
#include "GlSceneNodeRenderer.h"
#include "GlShaderObject.h"
#include "GlShaderProgram.h"
#include "GlStatistics.h"
#include "GlSubmeshRenderer.h"
#include "GlTextureEnvironmentRenderer.h"
#include "GlTextureRenderer.h"
#include "GlViewportRenderer.h"
#include "GlWindowRenderer.h"
#include "GlxDisplay.h"

#include <Velmor3D/mesh/Pattern.h>
#include <Velmor3D/render_system/Log.h>

#include <epoxy/gl.h>

#include <algorithm>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor3D::Log;
using Velmor3D::Pipeline;

namespace Lumen
{
namespace
{
// Enough to read every error flag the graphics interface may hold at once.
constexpr int g_iMaxErrorsPerFrame = 16;
} // namespace

// The pipeline is given this object while it is still being made, which works because its
// constructor only keeps the reference.
GlRenderSystem::GlRenderSystem() : m_pPipeline(std::make_unique<GlPipeline>(*this))
{
    sm_singleton = this;
    sm_useShaders = true;
    sm_useMultiTexturing = true;
    sm_initialised = true;
}

GlRenderSystem::~GlRenderSystem()
{
    // What the queue holds may release objects of the registry, which goes before it.
    m_queue.Clear();
}

void GlRenderSystem::Cleanup()
{
    // A second call does nothing, so the teardown and its message happen once.
    if (m_bCleanedUp)
    {
        return;
    }
    m_bCleanedUp = true;
    std::shared_ptr<GlxDisplay> l_pDisplay;
    {
        // The copy keeps the display alive once the lock is gone. GetDisplay is not used, since it
        // would open a display that nobody had asked for.
        std::lock_guard<std::mutex> l_lock(m_displayMutex);
        l_pDisplay = m_pDisplay;
    }
    unsigned int l_uiHeld = 0;
    if (l_pDisplay && l_pDisplay->BindSpare() != GlxDisplay::eFailed)
    {
        // The spare context is another one than the last frame's: what the cache knows is not its state.
        m_state.Forget();
        {
            std::lock_guard<std::mutex> l_lock(m_windowRenderersMutex);
            // The lock is held during the walk, so ReleaseTarget must not add or remove a window
            // renderer: that would take the same mutex again.
            for (GlWindowRenderer* l_pRenderer : m_windowRenderers)
            {
                l_pRenderer->ReleaseTarget();
            }
        }
        // Comes before DeleteAll, because what the queue runs may release objects of the registry,
        // which would otherwise count as still held.
        m_queue.Run();
        // Vertex arrays are not shared between contexts, so only those of the spare one can be
        // deleted here.
        _deleteVertexArrays(GetContext());
        l_uiHeld = m_objects.DeleteAll();
        l_pDisplay->Release();
    }
    else
    {
        // Without a context nothing can be deleted: the objects go with their contexts.
        m_queue.Clear();
        l_uiHeld = m_objects.GetHeld();
    }
    Log::LogMessage("GlRenderSystem :: Cleanup - %u GL objects made, %u still held", m_objects.GetMade(),
                    l_uiHeld);
}

void GlRenderSystem::DisplayPattern(Velmor3D::eDRAW_TYPE, Velmor3D::Pattern* p_pPattern)
{
    if (!HasContext() || !p_pPattern || p_pPattern->GetNumVertex() == 0)
    {
        return;
    }
    // A line has no normal to be lit by: it shows the diffuse colour of the pass applied, untextured.
    GLfloat l_colour[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, l_colour);
    // The matching pop brings back lighting, the texture switches and the colour, so the state
    // cache needs no Forget.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    // The active unit is not part of what was pushed, so the loop runs downwards to leave unit 0
    // active: with 4 units it goes 3, 2, 1, 0.
    for (int l_iUnit = m_iTextureUnits - 1; l_iUnit >= 0; --l_iUnit)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + l_iUnit));
        glDisable(GL_TEXTURE_2D);
    }
    glColor4fv(l_colour);
    glBegin(GL_LINE_STRIP);
    for (unsigned int l_uiIndex = 0; l_uiIndex < p_pPattern->GetNumVertex(); ++l_uiIndex)
    {
        glVertex3fv(p_pPattern->GetVertex(l_uiIndex)->GetConstPtr());
    }
    glEnd();
    glPopAttrib();
    GlStatistics::CountDrawCall();
}

Velmor3D::ShaderObject* GlRenderSystem::CreateVertexShader()
{
    // Nothing here keeps the pointer, so deleting the object is up to whoever asked for it.
    return new GlShaderObject(*this, GL_VERTEX_SHADER);
}

Velmor3D::ShaderObject* GlRenderSystem::CreateFragmentShader()
{
    return new GlShaderObject(*this, GL_FRAGMENT_SHADER);
}

Velmor3D::ShaderObject* GlRenderSystem::CreateGeometryShader()
{
    return new GlShaderObject(*this, GL_GEOMETRY_SHADER);
}

Velmor3D::ShaderProgram* GlRenderSystem::CreateShaderProgram(const String& p_vertexFile,
                                                             const String& p_fragmentFile,
                                                             const String& p_geometryFile)
{
    return new GlShaderProgram(*this, p_vertexFile, p_fragmentFile, p_geometryFile);
}

void GlRenderSystem::ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                                          const float* p_matrix)
{
    // The steps below cost one matrix load, made when the batch ends with the method. The
    // translation comes before the matrix, so that the matrix acts about the position.
    const GlPipeline::Batch l_batch(*m_pPipeline);
    Pipeline::PushMatrix();
    Pipeline::Translate(p_position);
    Pipeline::MultMatrix(p_matrix);
}

void GlRenderSystem::RemoveTransformations()
{
    // The pop works on the current mode, which has to be the one ApplyTransformations pushed in.
    Pipeline::PopMatrix();
}

void GlRenderSystem::BeginOverlaysRendering()
{
    if (!HasContext())
    {
        return;
    }
    // EndOverlaysRendering pops this and the two matrices below. The context has to be current in
    // both calls, or the pushes and pops no longer pair up.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The switches above were changed past the cache, so what it remembers no longer holds.
    m_state.Forget();
    Pipeline::MatrixMode(Pipeline::eProjection);
    Pipeline::PushMatrix();
    Pipeline::LoadIdentity();
    // One unit is one pixel and y grows downwards, since the bottom is given as the height and the
    // top as 0: on a frame of 800 by 600, (0, 0) is the top left corner and (800, 600) the bottom
    // right.
    Pipeline::Ortho(0.0f, float(std::max(m_iFrameWidth, 1)), float(std::max(m_iFrameHeight, 1)), 0.0f, -1.0f,
                    1.0f);
    Pipeline::MatrixMode(Pipeline::eModelView);
    Pipeline::PushMatrix();
    Pipeline::LoadIdentity();
}

void GlRenderSystem::EndOverlaysRendering()
{
    if (!HasContext())
    {
        return;
    }
    Pipeline::MatrixMode(Pipeline::eProjection);
    Pipeline::PopMatrix();
    // The model-view mode comes last, so it is the current one again for the drawing that follows.
    Pipeline::MatrixMode(Pipeline::eModelView);
    Pipeline::PopMatrix();
    glPopAttrib();
    // The pop brought back earlier values without the cache seeing it.
    m_state.Forget();
}

void GlRenderSystem::ApplyAmbientLight(const Velmor::Math::Colour& p_colour)
{
    if (HasContext())
    {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, p_colour.GetConstPtr());
    }
}

bool GlRenderSystem::HasContext() const
{
    // Read without the display mutex, as this is asked at nearly each drawing step. Until
    // GetDisplay has opened a display the answer is false.
    const GlxDisplay* l_pDisplay = m_pOpenDisplay.load();
    return l_pDisplay && l_pDisplay->IsCurrent();
}

unsigned int GlRenderSystem::GetContext() const
{
    const GlxDisplay* l_pDisplay = m_pOpenDisplay.load();
    return l_pDisplay ? l_pDisplay->GetCurrentContext() : 0;
}

void GlRenderSystem::DeleteVertexArray(unsigned int p_uiContext, GLuint p_uiName)
{
    // With its own context current the array goes at once; otherwise its name waits for
    // _deleteVertexArrays to run in that context.
    if (p_uiContext == GetContext())
    {
        glDeleteVertexArrays(1, &p_uiName);
        return;
    }
    std::lock_guard<std::mutex> l_lock(m_vertexArraysMutex);
    // A context that is gone took its arrays with it, so a name that arrives late is dropped
    // instead of waiting for good.
    if (m_goneContexts.count(p_uiContext) == 0)
    {
        m_vertexArrays.emplace_back(p_uiContext, p_uiName);
    }
}

void GlRenderSystem::ForgetContext(unsigned int p_uiContext)
{
    std::lock_guard<std::mutex> l_lock(m_vertexArraysMutex);
    // The number is never taken out again, which relies on a later context not being given the
    // same one.
    m_goneContexts.insert(p_uiContext);
    m_vertexArrays.erase(std::remove_if(m_vertexArrays.begin(), m_vertexArrays.end(),
                                        [p_uiContext](const std::pair<unsigned int, GLuint>& p_entry)
                                        { return p_entry.first == p_uiContext; }),
                         m_vertexArrays.end());
}

void GlRenderSystem::_deleteVertexArrays(unsigned int p_uiContext)
{
    std::vector<GLuint> l_names;
    {
        std::lock_guard<std::mutex> l_lock(m_vertexArraysMutex);
        // Gathers the context's entries at the end, without keeping the order. For context 1, the
        // entries (1, 7), (2, 8) and (1, 9) leave (2, 8) in the list and give the names 7 and 9.
        const auto l_end = std::partition(m_vertexArrays.begin(), m_vertexArrays.end(),
                                          [p_uiContext](const std::pair<unsigned int, GLuint>& p_entry)
                                          { return p_entry.first != p_uiContext; });
        for (auto l_it = l_end; l_it != m_vertexArrays.end(); ++l_it)
        {
            l_names.push_back(l_it->second);
        }
        m_vertexArrays.erase(l_end, m_vertexArrays.end());
    }
    if (!l_names.empty())
    {
        // Made after the lock is released, so other threads do not wait for the graphics
        // interface.
        glDeleteVertexArrays(GLsizei(l_names.size()), l_names.data());
    }
}

std::shared_ptr<GlxDisplay> GlRenderSystem::GetDisplay()
{
    std::lock_guard<std::mutex> l_lock(m_displayMutex);
    // Opening is tried once: after a failure, later calls answer null without trying again.
    if (!m_pDisplay && !m_bDisplayTried)
    {
        m_bDisplayTried = true;
        m_pDisplay = GlxDisplay::Open();
        // Published for HasContext and GetContext, which do not take the lock.
        m_pOpenDisplay = m_pDisplay.get();
    }
    return m_pDisplay;
}

void GlRenderSystem::AddWindowRenderer(GlWindowRenderer& p_renderer)
{
    std::lock_guard<std::mutex> l_lock(m_windowRenderersMutex);
    // The set holds plain pointers, so a renderer has to be removed before it is destroyed, or
    // Cleanup would call into a dead one.
    m_windowRenderers.insert(&p_renderer);
}

void GlRenderSystem::RemoveWindowRenderer(GlWindowRenderer& p_renderer)
{
    std::lock_guard<std::mutex> l_lock(m_windowRenderersMutex);
    m_windowRenderers.erase(&p_renderer);
}

void GlRenderSystem::BeginFrame(int p_iWidth, int p_iHeight, bool p_bNewContext)
{
    if (p_bNewContext)
    {
        _initialiseContext();
    }
    // This may be another window's context than the last frame's, so the remembered state cannot
    // be relied on.
    m_state.Forget();
    // The queue runs before the registry deletes, so objects let go by its work are deleted now
    // and not at the end of the frame.
    m_queue.Run();
    _deleteVertexArrays(GetContext());
    m_objects.DeleteReleased();
    ++m_uiFrame;
    m_lightSlots.Reset();
    // Slots are handed out anew in each frame; a light left enabled by the last one would go on
    // shining.
    for (int l_iSlot = 0; l_iSlot < GlLightSlots::sm_iCount; ++l_iSlot)
    {
        glDisable(GLenum(GL_LIGHT0 + l_iSlot));
    }
    // Kept for the overlays' projection too, which would have no extent with a width or height of
    // 0.
    m_iFrameWidth = std::max(p_iWidth, 1);
    m_iFrameHeight = std::max(p_iHeight, 1);
    glViewport(0, 0, m_iFrameWidth, m_iFrameHeight);
    m_pPipeline->Reset();
    // The depth clear obeys the depth mask, so it relies on see-through passes having been
    // removed: Remove turns the mask on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderSystem::EndFrame()
{
    // Deletes before the errors are read, so that an error raised by the deletion is logged with
    // this frame.
    m_objects.DeleteReleased();
    GLenum l_eError = glGetError();
    // Each call answers one flag and clears it. The bound ends the loop where GL_NO_ERROR is never
    // answered, as can happen without a current context.
    for (int i = 0; i < g_iMaxErrorsPerFrame && l_eError != GL_NO_ERROR; ++i, l_eError = glGetError())
    {
        Log::LogMessage("GlRenderSystem :: EndFrame - GL error 0x%04x", unsigned(l_eError));
        GlStatistics::CountError();
    }
    GlStatistics::CountFrame();
}

SharedPtr<Velmor3D::SubmeshRenderer> GlRenderSystem::_createSubmeshRenderer()
{
    return SharedPtr<Velmor3D::SubmeshRenderer>(new GlSubmeshRenderer(*this));
}

SharedPtr<Velmor3D::TextureEnvironmentRenderer> GlRenderSystem::_createTextureEnvironmentRenderer()
{
    return SharedPtr<Velmor3D::TextureEnvironmentRenderer>(new GlTextureEnvironmentRenderer(*this));
}

SharedPtr<Velmor3D::TextureRenderer> GlRenderSystem::_createTextureRenderer()
{
    return SharedPtr<Velmor3D::TextureRenderer>(new GlTextureRenderer(*this));
}

SharedPtr<Velmor3D::PassRenderer> GlRenderSystem::_createPassRenderer()
{
    // The renderer keeps a reference to this object and must not be used after it is gone.
    return SharedPtr<Velmor3D::PassRenderer>(new GlPassRenderer(*this));
}

SharedPtr<Velmor3D::LightRenderer> GlRenderSystem::_createLightRenderer()
{
    return SharedPtr<Velmor3D::LightRenderer>(new GlLightRenderer(*this));
}

SharedPtr<Velmor3D::CameraRenderer> GlRenderSystem::_createCameraRenderer()
{
    return SharedPtr<Velmor3D::CameraRenderer>(new GlCameraRenderer(*this));
}

SharedPtr<Velmor3D::ViewportRenderer> GlRenderSystem::_createViewportRenderer()
{
    return SharedPtr<Velmor3D::ViewportRenderer>(new GlViewportRenderer(*this));
}

SharedPtr<Velmor3D::WindowRenderer> GlRenderSystem::_createWindowRenderer()
{
    return SharedPtr<Velmor3D::WindowRenderer>(new GlWindowRenderer(*this));
}

SharedPtr<Velmor3D::SceneNodeRenderer> GlRenderSystem::_createSceneNodeRenderer()
{
    return SharedPtr<Velmor3D::SceneNodeRenderer>(new GlSceneNodeRenderer(*this));
}

SharedPtr<Velmor3D::OverlayRenderer> GlRenderSystem::_createOverlayRenderer()
{
    return SharedPtr<Velmor3D::OverlayRenderer>(new GlOverlayRenderer(*this));
}

void GlRenderSystem::_initialiseContext()
{
    // Only the first context is checked, and an older version is logged, not refused. The number
    // is ten times the major version plus the minor: 14 is shown as 1.4.
    if (!m_bVersionChecked)
    {
        m_bVersionChecked = true;
        const int l_iVersion = epoxy_gl_version();
        if (l_iVersion < 21)
        {
            Log::LogMessage("GlRenderSystem :: the context gives OpenGL %d.%d, 2.1 is needed",
                            l_iVersion / 10, l_iVersion % 10);
        }
    }
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so a surface can be drawn again over itself.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    // Nodes may scale what they hold.
    glEnable(GL_NORMALIZE);
    // The engine's faces run clockwise seen from the side of their normal.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Pixel rows are read as tightly packed. With the default of 4, a row of 5 RGB pixels, 15
    // bytes, would be taken as 16 and the next rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Bounds the loops over the texture units in DisplayPattern and in the overlays' corners.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &m_iTextureUnits);
    // Vertex arrays are in the core from 3.0; before that they depend on the extension.
    m_bVertexArrays = epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_vertex_array_object");
}
} // namespace Lumen
