#pragma once

#include "GlObjectRegistry.h"

#include <Velmor3D/render_system/ShaderObject.h>

namespace Lumen
{
class GlRenderSystem;

// One GLSL stage: its source from a file or a text, compiled on the thread that renders (the program
// initialises only there). A failed compilation logs the compiler's lines.
class GlShaderObject : public Velmor3D::ShaderObject
{
public:
    // p_eStage: GL_VERTEX_SHADER, GL_FRAGMENT_SHADER or GL_GEOMETRY_SHADER.
    GlShaderObject(GlRenderSystem& p_system, unsigned int p_eStage) : m_system(p_system), m_eStage(p_eStage)
    {
    }

    // 1 for a file that does not exist.
    int LoadFromFile(const Velmor::String& p_path) override;
    // 1 for an empty text.
    int LoadFromMemory(const Velmor::String& p_text) override;
    // False without a context, and for a geometry stage the context cannot run.
    bool Compile() override;

    // The compiler's report on a shader, or the linker's on a program (their two getters), a line of the
    // log for each of its lines.
    static void LogInfoLog(GLuint p_uiName, PFNGLGETSHADERIVPROC p_pfnGetParameter,
                           PFNGLGETSHADERINFOLOGPROC p_pfnGetInfoLog);

    bool IsCompiled() const { return m_bCompiled; }
    // 0 until compiled.
    GLuint GetName() const { return m_pObject ? m_pObject->GetName() : 0; }

private:
    GlRenderSystem& m_system;
    unsigned int m_eStage;
    GlObjectRegistry::ObjectPtr m_pObject;
};
} // namespace Lumen
