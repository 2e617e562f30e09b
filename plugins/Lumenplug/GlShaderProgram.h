#pragma once

#include "GlObjectRegistry.h"

#include <Velmor3D/render_system/ShaderProgram.h>

#include <map>

namespace Lumen
{
class GlRenderSystem;

// A GLSL program. It initialises (compiles and links) only on the thread that renders, where passes apply
// it; elsewhere Initialise waits for that. While it is in use its uniform variables are set at every
// Begin, so that edits show at the next frame, and the pipeline's matrices reach the uniforms
// "ProjectionMatrix", "ModelViewMatrix" and "NormalMatrix" when it declares them. The vertex attribute
// "tangent" takes the submeshes' tangents, "bitangent" is looked up for hosts.
class GlShaderProgram : public Velmor3D::ShaderProgram
{
public:
    GlShaderProgram(GlRenderSystem& p_system, const Velmor::String& p_vertexFile,
                    const Velmor::String& p_fragmentFile, const Velmor::String& p_geometryFile);
    ~GlShaderProgram() override;

    // Also forgets the linked program.
    void Cleanup() override;
    void Initialise() override;
    // Links the compiled stages into a new program; the linker's report goes to the log on failure.
    bool Link() override;
    // Nothing for a program that is not linked or is disabled.
    void Begin() override;
    void End() override;

    // Between Begin and End.
    bool IsInUse() const { return m_bInUse; }
    // Column-major, to the uniforms of those names the program declares.
    void ApplyMatrices(const float* p_projection, const float* p_modelView, const float* p_normal);

private:
    // -1 for a name the program does not use.
    GLint _location(const Velmor::String& p_name);
    void _applyVariable(GLint p_iLocation, const Velmor3D::UniformVariable& p_variable) const;

    GlRenderSystem& m_system;
    GlObjectRegistry::ObjectPtr m_pProgram;
    std::map<Velmor::String, GLint> m_locations;
    bool m_bInUse = false;
};
} // namespace Lumen
