/*
 * Holds the source text of one shader stage and turns it into a compiled OpenGL shader. Either
 * loader fills m_source, Compile sends it to a new registry object, and the program's link then
 * attaches that object if the compiled flag is set. LogInfoLog takes its two getters as
 * parameters, so the program's link uses it for its own report.
 */
#include "GlShaderObject.h"
#include "GlRenderSystem.h"

#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/File.h>

#include <algorithm>
#include <sstream>
#include <vector>

using Velmor::String;
using Velmor3D::Log;

namespace Lumen
{
namespace
{
const char* StageName(unsigned int p_eStage)
{
    switch (p_eStage)
    {
    case GL_VERTEX_SHADER:
        return "vertex";
    case GL_FRAGMENT_SHADER:
        return "fragment";
    }
    return "geometry";
}
} // namespace

void GlShaderObject::LogInfoLog(GLuint p_uiName, PFNGLGETSHADERIVPROC p_pfnGetParameter,
                                PFNGLGETSHADERINFOLOGPROC p_pfnGetInfoLog)
{
    GLint l_iLogLength = 0;
    p_pfnGetParameter(p_uiName, GL_INFO_LOG_LENGTH, &l_iLogLength);
    // The reported length includes the closing null. The minimum of one byte keeps a valid empty
    // string when it is 0, and then no line is logged.
    std::vector<GLchar> l_log(size_t(std::max(l_iLogLength, 1)), '\0');
    p_pfnGetInfoLog(p_uiName, GLsizei(l_log.size()), nullptr, l_log.data());
    // One message a line: the log cuts messages at 255 characters.
    std::istringstream l_lines(l_log.data());
    for (std::string l_line; std::getline(l_lines, l_line);)
    {
        Log::LogMessage(l_line);
    }
}

int GlShaderObject::LoadFromFile(const String& p_path)
{
    if (!Velmor::Utils::File::FileExists(p_path))
    {
        return 1;
    }
    Velmor::Utils::File l_file(p_path, Velmor::Utils::File::eRead);
    m_source.clear();
    l_file.CopyToString(m_source);
    return 0;
}

int GlShaderObject::LoadFromMemory(const String& p_text)
{
    m_source = p_text;
    return p_text.empty() ? 1 : 0;
}

bool GlShaderObject::Compile()
{
    // Failure is assumed first, so each early return leaves the stage marked uncompiled and Link
    // skips it.
    m_bCompiled = false;
    m_bError = true;
    if (!m_system.HasContext())
    {
        Log::LogMessage("GlShaderObject :: Compile - no graphics context on this thread");
        return false;
    }
    // epoxy gives ten times the major version plus the minor: a 2.1 context answers 21 and is
    // refused, 3.2 answers 32 and passes.
    if (m_eStage == GL_GEOMETRY_SHADER && epoxy_gl_version() < 32)
    {
        Log::LogMessage("GlShaderObject :: Compile - the context runs no geometry stage");
        return false;
    }
    m_pObject = m_system.GetObjects().Create(GlObject::eShader, m_eStage);
    const GLuint l_uiName = m_pObject->GetName();
    const GLchar* l_source = m_source.c_str();
    const GLint l_iLength = GLint(m_source.size());
    glShaderSource(l_uiName, 1, &l_source, &l_iLength);
    glCompileShader(l_uiName);
    GLint l_iCompiled = GL_FALSE;
    glGetShaderiv(l_uiName, GL_COMPILE_STATUS, &l_iCompiled);
    if (l_iCompiled != GL_TRUE)
    {
        Log::LogMessage("GlShaderObject :: Compile - the %s stage does not compile:", StageName(m_eStage));
        // Read before the reset, since the log belongs to the shader object being dropped.
        LogInfoLog(l_uiName, glGetShaderiv, glGetShaderInfoLog);
        m_pObject.reset();
        return false;
    }
    m_bCompiled = true;
    m_bError = false;
    return true;
}
} // namespace Lumen
