/*
 * Turns a renderer type chosen at compile time into a virtual call on the plug-in's render system.
 * The Renderable constructor calls CreateRenderer, which goes through the static singleton to the
 * _createRendererNS specialisation for that type, and this calls the matching pure virtual
 * factory. Renderable then sets the target on the renderer it gets back. The singleton must
 * therefore be set before the first drawable object is built. The singleton and the flags are
 * static, shared by the whole engine.
 */
#pragma once

#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <vector>

namespace Velmor3D
{
// The render system a plug-in creates: it draws a few things itself and makes the renderer of every
// drawable object. The plug-in sets the statics when it creates it.
class VELMOR3D_API RenderSystem
{
public:
    template <class R>
    using RendererList = std::vector<Velmor::Templates::SharedPtr<R>>;

    // The derived destructor's code lives in the plug-in's library, so the object must be
    // destroyed before that library is unloaded.
    virtual ~RenderSystem();

    // Does not assert as CreateRenderer does: a caller that may run before the plug-in is set up
    // checks for null itself.
    static RenderSystem* GetSingletonPtr() { return sm_singleton; }
    static bool IsInitialised() { return sm_initialised; }
    // While this is false, Pipeline's matrix operations do nothing and answer false.
    static bool UseShaders() { return sm_useShaders; }
    static bool UseMultiTexturing() { return sm_useMultiTexturing; }

    // A new renderer of class R from the current render system, which the host must have had the
    // plug-in create first.
    template <class R>
    static Velmor::Templates::SharedPtr<R> CreateRenderer()
    {
        VELMOR_ASSERT(sm_singleton != NULL);
        return sm_singleton->_createRendererNS<R>();
    }

    // Releases the device resources; the engine's last call before the plug-in is unloaded.
    virtual void Cleanup() = 0;
    virtual void DisplayPattern(eDRAW_TYPE p_eDisplayMode, Pattern* p_pPattern) = 0;
    // The caller owns the new objects.
    virtual ShaderObject* CreateVertexShader() = 0;
    // These return raw pointers, while ShaderProgram keeps its stages in SharedPtr: hand each
    // result to one owner at once.
    virtual ShaderObject* CreateFragmentShader() = 0;
    virtual ShaderObject* CreateGeometryShader() = 0;
    virtual ShaderProgram* CreateShaderProgram(const Velmor::String& p_vertexFile,
                                               const Velmor::String& p_fragmentFile,
                                               const Velmor::String& p_geometryFile) = 0;
    // The matrix pointer carries no length, so the caller must supply as many floats as the
    // plug-in reads.
    virtual void ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                                      const float* p_matrix) = 0;
    // Takes no argument: the implementation itself has to know what to undo.
    virtual void RemoveTransformations() = 0;
    virtual void BeginOverlaysRendering() = 0;
    virtual void EndOverlaysRendering() = 0;
    virtual void ApplyAmbientLight(const Velmor::Math::Colour& p_colour) = 0;

protected:
    // No drawable object may be built while this runs, since the plug-in's factories cannot be
    // reached by virtual call until its own constructor starts.
    RenderSystem();
    RenderSystem(const RenderSystem&) = default;
    RenderSystem& operator=(const RenderSystem&) = default;

    // Each factory returns a new renderer of the plug-in's class, never null, its target not yet set.
    virtual Velmor::Templates::SharedPtr<SubmeshRenderer> _createSubmeshRenderer() = 0;
    // Adding or reordering virtual functions here changes the table that plug-ins are compiled
    // against, so they must be rebuilt with it.
    virtual Velmor::Templates::SharedPtr<TextureEnvironmentRenderer> _createTextureEnvironmentRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<TextureRenderer> _createTextureRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<PassRenderer> _createPassRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<LightRenderer> _createLightRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<CameraRenderer> _createCameraRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<ViewportRenderer> _createViewportRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<WindowRenderer> _createWindowRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<SceneNodeRenderer> _createSceneNodeRenderer() = 0;
    virtual Velmor::Templates::SharedPtr<OverlayRenderer> _createOverlayRenderer() = 0;

    static RenderSystem* sm_singleton;
    static bool sm_initialised;
    static bool sm_useShaders;
    static bool sm_useMultiTexturing;

    // The plug-in's own records of the renderers it made.
    RendererList<SubmeshRenderer> m_submeshesRenderers;
    // CreateRenderer adds nothing to these lists; a factory that wants its renderer recorded does
    // so itself. An entry shares ownership, so it keeps the renderer alive after its drawable
    // object is gone.
    RendererList<TextureEnvironmentRenderer> m_textureEnvironmentRenderers;
    RendererList<TextureRenderer> m_textureRenderers;
    RendererList<PassRenderer> m_passRenderers;
    RendererList<LightRenderer> m_lightRenderers;
    RendererList<CameraRenderer> m_cameraRenderers;
    RendererList<ViewportRenderer> m_viewportRenderers;
    RendererList<WindowRenderer> m_windowRenderers;
    RendererList<SceneNodeRenderer> m_sceneNodeRenderers;
    RendererList<OverlayRenderer> m_overlayRenderers;

private:
    // Declared without a general body: a type with no specialisation below compiles but fails to
    // link. A member template cannot be virtual, hence the step through one named factory per
    // type.
    template <class R>
    Velmor::Templates::SharedPtr<R> _createRendererNS();
};

// A full specialisation is not implicitly inline; without the keyword, each source file including
// this header would define it again and linking would fail.
template <>
inline Velmor::Templates::SharedPtr<SubmeshRenderer> RenderSystem::_createRendererNS<SubmeshRenderer>()
{
    return _createSubmeshRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<TextureEnvironmentRenderer>
RenderSystem::_createRendererNS<TextureEnvironmentRenderer>()
{
    return _createTextureEnvironmentRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<TextureRenderer> RenderSystem::_createRendererNS<TextureRenderer>()
{
    return _createTextureRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<PassRenderer> RenderSystem::_createRendererNS<PassRenderer>()
{
    return _createPassRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<LightRenderer> RenderSystem::_createRendererNS<LightRenderer>()
{
    return _createLightRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<CameraRenderer> RenderSystem::_createRendererNS<CameraRenderer>()
{
    return _createCameraRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<ViewportRenderer> RenderSystem::_createRendererNS<ViewportRenderer>()
{
    return _createViewportRenderer();
}

// Building a RenderWindow, for example, calls CreateRenderer<WindowRenderer>, which lands here and
// returns what _createWindowRenderer made.
template <>
inline Velmor::Templates::SharedPtr<WindowRenderer> RenderSystem::_createRendererNS<WindowRenderer>()
{
    return _createWindowRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<SceneNodeRenderer> RenderSystem::_createRendererNS<SceneNodeRenderer>()
{
    return _createSceneNodeRenderer();
}

template <>
inline Velmor::Templates::SharedPtr<OverlayRenderer> RenderSystem::_createRendererNS<OverlayRenderer>()
{
    return _createOverlayRenderer();
}
} // namespace Velmor3D
