/*
 * Implements a render system that draws nothing and reports calls to CallRecorder as text, so a
 * test can check what the engine asked for and in which order. RegisterPlugin gives the root a
 * Driver; the driver creates the render system and the pipeline, and the render system then makes
 * renderers, shaders and programs on request. Buffers take a longer path: a dying SubmeshRenderer
 * queues them in the render system under a mutex, and WindowRenderer::StartRender passes the queue
 * on to BufferManager. Shader stages keep their source text, where marker words decide whether
 * compiling and linking succeed.
 */
#include "RecordingRenderSystem.h"
#include "RecordingRenderers.h"

#include <Velmor3D/render_system/Root.h>
#include <VelmorUtils/File.h>

#include <iomanip>

using Velmor::String;
using Velmor::Templates::SharedPtr;

namespace Recording
{
// Puts a space after each value, so {1, 0.5} with a count of 2 gives "1 0.5 " and a count of 0
// gives an empty text. p_values must hold at least p_count floats.
std::string Floats(const float* p_values, int p_count)
{
    std::ostringstream l_stream;
    for (int i = 0; i < p_count; ++i)
    {
        l_stream << p_values[i] << ' ';
    }
    return l_stream.str();
}

// Prints the pointer itself and never reads through it, so null is accepted.
std::string Address(const void* p_address)
{
    std::ostringstream l_stream;
    l_stream << p_address;
    return l_stream.str();
}

SubmeshRenderer::SubmeshRenderer(RenderSystem& p_system) : m_system(p_system)
{
    // The buffer members get recording versions, so initialising or activating them ends up in the
    // recorder.
    m_triangles.reset(new RecordingBuffer<Velmor3D::VertexBuffer>);
    m_trianglesNormals.reset(new RecordingBuffer<Velmor3D::NormalsBuffer>);
    m_trianglesTangents.reset(new RecordingBuffer<Velmor3D::VertexAttribsBuffer<float>>);
    m_trianglesTexCoords.reset(new RecordingBuffer<Velmor3D::TextureBuffer>);
    m_lines.reset(new RecordingBuffer<Velmor3D::VertexBuffer>);
    m_linesNormals.reset(new RecordingBuffer<Velmor3D::NormalsBuffer>);
    m_linesTexCoords.reset(new RecordingBuffer<Velmor3D::TextureBuffer>);
    // Converting to the common float buffer type lets one loop register them all. m_registered
    // keeps the same pointers for the destructor.
    for (const SharedPtr<Velmor3D::Buffer3D<float>>& l_pBuffer :
         {SharedPtr<Velmor3D::Buffer3D<float>>(m_triangles),
          SharedPtr<Velmor3D::Buffer3D<float>>(m_trianglesNormals),
          SharedPtr<Velmor3D::Buffer3D<float>>(m_trianglesTangents),
          SharedPtr<Velmor3D::Buffer3D<float>>(m_trianglesTexCoords),
          SharedPtr<Velmor3D::Buffer3D<float>>(m_lines), SharedPtr<Velmor3D::Buffer3D<float>>(m_linesNormals),
          SharedPtr<Velmor3D::Buffer3D<float>>(m_linesTexCoords)})
    {
        Velmor3D::BufferManager::AddBuffer<float>(l_pBuffer);
        m_registered.push_back(l_pBuffer);
    }
}

SubmeshRenderer::~SubmeshRenderer()
{
    // The queue copies the shared pointers, so the buffers outlive this renderer until a later
    // StartRender. The render system must still exist at this point.
    m_system.ReleaseBuffers(m_registered);
}

void WindowRenderer::StartRender()
{
    _record("WindowRenderer::StartRender");
    m_system.DeleteReleasedBuffers();
}

int ShaderObject::LoadFromFile(const String& p_path)
{
    CallRecorder::Instance().Record("ShaderObject::LoadFromFile", Arguments(m_stage, p_path));
    // The call is already recorded here, so a failed attempt shows too. A missing file returns 1
    // and leaves m_source as it was.
    if (!Velmor::Utils::File::FileExists(p_path))
    {
        return 1;
    }
    Velmor::Utils::File l_file(p_path, Velmor::Utils::File::eRead);
    l_file.CopyToString(m_source);
    return 0;
}

int ShaderObject::LoadFromMemory(const String& p_text)
{
    CallRecorder::Instance().Record("ShaderObject::LoadFromMemory", Arguments(m_stage));
    // Stored even when empty, so a load that returns 1 still replaces the earlier source.
    m_source = p_text;
    return p_text.empty() ? 1 : 0;
}

bool ShaderObject::Compile()
{
    // A plain text search: the marker fails the stage wherever it stands, even inside a shader
    // comment, and an empty source compiles.
    m_bCompiled = m_source.find("COMPILE_ERROR") == String::npos;
    CallRecorder::Instance().Record("ShaderObject::Compile", Arguments(m_stage, m_bCompiled));
    return m_bCompiled;
}

bool ShaderProgram::Link()
{
    bool l_bLinked = true;
    for (const SharedPtr<Velmor3D::ShaderObject>& l_pStage :
         {m_pVertexProgram, m_pFragmentProgram, m_pGeometryProgram})
    {
        // The downcast relies on the stages coming from this plug-in's own factories. An absent
        // stage gives null and does not stop the link.
        const auto* l_pRecording = static_cast<const ShaderObject*>(l_pStage.get());
        // The result cannot turn true again: with the marker in the vertex stage, the fragment and
        // geometry sources are not even searched.
        l_bLinked =
            l_bLinked && !(l_pRecording && l_pRecording->GetSource().find("LINK_ERROR") != String::npos);
    }
    m_bLinked = l_bLinked;
    CallRecorder::Instance().Record("ShaderProgram::Link", Arguments(l_bLinked));
    return l_bLinked;
}

void ShaderProgram::Begin()
{
    CallRecorder::Instance().Record("ShaderProgram::Begin", Address(this));
}

void ShaderProgram::End()
{
    CallRecorder::Instance().Record("ShaderProgram::End", Address(this));
}

void Pipeline::_apply(SharedPtr<Velmor3D::ShaderProgram> p_pProgram)
{
    CallRecorder::Instance().Record("Pipeline::Apply", Address(p_pProgram.get()));
}

RenderSystem::RenderSystem()
{
    // The newest instance becomes the singleton, and the shader and multitexturing flags are set
    // without asking any hardware.
    sm_singleton = this;
    sm_useShaders = true;
    sm_useMultiTexturing = true;
    sm_initialised = true;
}

void RenderSystem::ReleaseBuffers(const FloatBuffers& p_buffers)
{
    std::lock_guard<std::mutex> l_lock(m_releasedMutex);
    m_released.insert(m_released.end(), p_buffers.begin(), p_buffers.end());
}

void RenderSystem::DeleteReleasedBuffers()
{
    FloatBuffers l_buffers;
    {
        std::lock_guard<std::mutex> l_lock(m_releasedMutex);
        // Swapping empties the queue in one step and frees the lock before BufferManager is
        // called. Buffers released meanwhile land in the emptied m_released and wait for the next
        // call.
        l_buffers.swap(m_released);
    }
    for (const SharedPtr<Velmor3D::Buffer3D<float>>& l_pBuffer : l_buffers)
    {
        Velmor3D::BufferManager::DeleteBuffer<float>(l_pBuffer);
    }
}

void RenderSystem::Cleanup()
{
    CallRecorder::Instance().Record("RenderSystem::Cleanup");
}

void RenderSystem::DisplayPattern(Velmor3D::eDRAW_TYPE p_eDisplayMode, Velmor3D::Pattern* p_pPattern)
{
    CallRecorder::Instance().Record("RenderSystem::DisplayPattern",
                                    Arguments(p_eDisplayMode, Address(p_pPattern)));
}

Velmor3D::ShaderObject* RenderSystem::CreateVertexShader()
{
    CallRecorder::Instance().Record("RenderSystem::CreateVertexShader");
    // No pointer to the new object is kept here, so its lifetime is up to the caller; the other
    // shader factories do the same.
    return new ShaderObject("vertex");
}

Velmor3D::ShaderObject* RenderSystem::CreateFragmentShader()
{
    CallRecorder::Instance().Record("RenderSystem::CreateFragmentShader");
    return new ShaderObject("fragment");
}

Velmor3D::ShaderObject* RenderSystem::CreateGeometryShader()
{
    CallRecorder::Instance().Record("RenderSystem::CreateGeometryShader");
    return new ShaderObject("geometry");
}

Velmor3D::ShaderProgram* RenderSystem::CreateShaderProgram(const String& p_vertexFile,
                                                           const String& p_fragmentFile,
                                                           const String& p_geometryFile)
{
    CallRecorder::Instance().Record("RenderSystem::CreateShaderProgram",
                                    Arguments(p_vertexFile, p_fragmentFile, p_geometryFile));
    return new ShaderProgram(p_vertexFile, p_fragmentFile, p_geometryFile);
}

void RenderSystem::ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position,
                                        const float* p_matrix)
{
    // Called for every geometry of every frame: the benchmarks switch recording off.
    if (!CallRecorder::Instance().IsRecording())
    {
        return;
    }
    // Three position values come first, then the sixteen of the matrix, nineteen in one text.
    CallRecorder::Instance().Record("RenderSystem::ApplyTransformations",
                                    Floats(p_position.GetConstPtr(), 3) + Floats(p_matrix, 16));
}

void RenderSystem::RemoveTransformations()
{
    CallRecorder::Instance().Record("RenderSystem::RemoveTransformations");
}

void RenderSystem::BeginOverlaysRendering()
{
    CallRecorder::Instance().Record("RenderSystem::BeginOverlaysRendering");
}

void RenderSystem::EndOverlaysRendering()
{
    CallRecorder::Instance().Record("RenderSystem::EndOverlaysRendering");
}

void RenderSystem::ApplyAmbientLight(const Velmor::Math::Colour& p_colour)
{
    CallRecorder::Instance().Record("RenderSystem::ApplyAmbientLight", Floats(p_colour.GetConstPtr(), 4));
}

namespace
{
// Each renderer made is recorded with its class, so a test sees which objects asked for one.
template <class Base, class Made, class... Args>
SharedPtr<Base> Make(const char* p_name, Args&... p_args)
{
    CallRecorder::Instance().Record(p_name);
    // The arguments pass by reference, so *this reaches a renderer as the render system itself and
    // not as a copy.
    return SharedPtr<Base>(new Made(p_args...));
}
} // namespace

SharedPtr<Velmor3D::SubmeshRenderer> RenderSystem::_createSubmeshRenderer()
{
    return Make<Velmor3D::SubmeshRenderer, SubmeshRenderer>("RenderSystem::_createSubmeshRenderer", *this);
}

SharedPtr<Velmor3D::TextureEnvironmentRenderer> RenderSystem::_createTextureEnvironmentRenderer()
{
    return Make<Velmor3D::TextureEnvironmentRenderer, TextureEnvironmentRenderer>(
        "RenderSystem::_createTextureEnvironmentRenderer");
}

SharedPtr<Velmor3D::TextureRenderer> RenderSystem::_createTextureRenderer()
{
    return Make<Velmor3D::TextureRenderer, TextureRenderer>("RenderSystem::_createTextureRenderer");
}

SharedPtr<Velmor3D::PassRenderer> RenderSystem::_createPassRenderer()
{
    return Make<Velmor3D::PassRenderer, PassRenderer>("RenderSystem::_createPassRenderer");
}

SharedPtr<Velmor3D::LightRenderer> RenderSystem::_createLightRenderer()
{
    return Make<Velmor3D::LightRenderer, LightRenderer>("RenderSystem::_createLightRenderer");
}

SharedPtr<Velmor3D::CameraRenderer> RenderSystem::_createCameraRenderer()
{
    return Make<Velmor3D::CameraRenderer, CameraRenderer>("RenderSystem::_createCameraRenderer");
}

SharedPtr<Velmor3D::ViewportRenderer> RenderSystem::_createViewportRenderer()
{
    return Make<Velmor3D::ViewportRenderer, ViewportRenderer>("RenderSystem::_createViewportRenderer");
}

SharedPtr<Velmor3D::WindowRenderer> RenderSystem::_createWindowRenderer()
{
    return Make<Velmor3D::WindowRenderer, WindowRenderer>("RenderSystem::_createWindowRenderer", *this);
}

SharedPtr<Velmor3D::SceneNodeRenderer> RenderSystem::_createSceneNodeRenderer()
{
    return Make<Velmor3D::SceneNodeRenderer, SceneNodeRenderer>("RenderSystem::_createSceneNodeRenderer");
}

SharedPtr<Velmor3D::OverlayRenderer> RenderSystem::_createOverlayRenderer()
{
    return Make<Velmor3D::OverlayRenderer, OverlayRenderer>("RenderSystem::_createOverlayRenderer");
}

Driver::~Driver()
{
    // The body runs before the members are destroyed, so this entry precedes the end of the
    // pipeline and then of the render system, in reverse order of declaration.
    CallRecorder::Instance().Record("Driver::~Driver");
}

Velmor3D::RenderSystem* Driver::CreateRenderSystem()
{
    CallRecorder::Instance().Record("Driver::CreateRenderSystem");
    // The driver keeps ownership and returns a plain pointer, valid only while the driver lives
    // and no second call replaces the object.
    m_pRenderSystem = std::make_unique<RenderSystem>();
    m_pPipeline = std::make_unique<Pipeline>();
    return m_pRenderSystem.get();
}
} // namespace Recording

extern "C" __attribute__((visibility("default"))) void GetRequiredVersion(int& p_version)
{
    p_version = 1;
}

extern "C" __attribute__((visibility("default"))) void RegisterPlugin(Velmor3D::Root& p_root)
{
    CallRecorder::Instance().Record("RegisterPlugin", Recording::Address(&p_root));
    p_root.GetRendererServer().AddRendererDriver(SharedPtr<Velmor3D::RendererDriver>(new Recording::Driver));
}
