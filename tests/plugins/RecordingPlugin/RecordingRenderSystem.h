#pragma once

#include <Velmor3D/render_system/Buffer3D.h>
#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/ShaderObject.h>
#include <Velmor3D/render_system/ShaderProgram.h>

#include <memory>
#include <mutex>
#include <vector>

namespace Recording
{
// A stage whose compilation fails when its source holds "COMPILE_ERROR"; a missing file or an empty
// text does not load.
class ShaderObject : public Velmor3D::ShaderObject
{
public:
    explicit ShaderObject(const char* p_stage) : m_stage(p_stage) {}
    int LoadFromFile(const Velmor::String& p_path) override;
    int LoadFromMemory(const Velmor::String& p_text) override;
    bool Compile() override;
    const Velmor::String& GetSource() const { return m_source; }

private:
    const char* m_stage;
};

// A program whose link fails when a stage's source holds "LINK_ERROR".
class ShaderProgram : public Velmor3D::ShaderProgram
{
public:
    using Velmor3D::ShaderProgram::ShaderProgram;
    bool Link() override;
    void Begin() override;
    void End() override;
};

class Pipeline final : public Velmor3D::Pipeline
{
public:
    Pipeline() { sm_singleton = this; }

protected:
    void _apply(Velmor::Templates::SharedPtr<Velmor3D::ShaderProgram> p_pProgram) override;
};

class RenderSystem : public Velmor3D::RenderSystem
{
public:
    using FloatBuffers = std::vector<Velmor::Templates::SharedPtr<Velmor3D::Buffer3D<float>>>;

    RenderSystem();

    // A renderer that goes gives its buffers back here, on whatever thread drops it; the buffer manager,
    // which takes no lock, is told at the start of the next frame, on the thread that renders it, and
    // releases them at the end of that frame, as with a plug-in that draws.
    void ReleaseBuffers(const FloatBuffers& p_buffers);
    void DeleteReleasedBuffers();

    void Cleanup() override;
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
    void BeginOverlaysRendering() override;
    void EndOverlaysRendering() override;
    void ApplyAmbientLight(const Velmor::Math::Colour& p_colour) override;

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
    std::mutex m_releasedMutex;
    FloatBuffers m_released;
};

// Owns the render system and the pipeline, which go with the driver before the library is unloaded.
class Driver : public Velmor3D::RendererDriver
{
public:
    ~Driver() override;
    Velmor::String GetName() const override { return "Recording render system"; }
    Velmor3D::RenderSystem* CreateRenderSystem() override;

private:
    std::unique_ptr<RenderSystem> m_pRenderSystem;
    std::unique_ptr<Pipeline> m_pPipeline;
};
} // namespace Recording
