/*
 * Links compiled stages into an OpenGL program and feeds its uniforms while it is in use. Link
 * makes a new program object and empties the location cache. Begin makes the program current,
 * sends the engine's variables that the program uses and raises m_bInUse; ApplyMatrices may then
 * run any number of times until End unbinds the program. OpenGL calls need a current context, so
 * without one Link fails and Begin returns before binding.
 */
#include "GlShaderProgram.h"
#include "GlPrimitive.h"
#include "GlRenderSystem.h"
#include "GlShaderObject.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/UniformVariable.h>

#include <typeinfo>

using Velmor::String;
using Velmor::Templates::SharedPtr;

namespace Lumen
{
namespace
{
// A geometry stage takes no fans: they reach it as triangles.
GLint GeometryPrimitive(Velmor3D::eDRAW_TYPE p_eType)
{
    return GLint(p_eType == Velmor3D::eTriangleFan ? GL_TRIANGLES : GlPrimitive(p_eType));
}

template <class Variable>
const Variable& As(const Velmor3D::UniformVariable& p_variable)
{
    // The shape and the element type name the class; the variables are the engine's, whose type
    // information this library does not share.
    return static_cast<const Variable&>(p_variable);
}
} // namespace

GlShaderProgram::GlShaderProgram(GlRenderSystem& p_system, const String& p_vertexFile,
                                 const String& p_fragmentFile, const String& p_geometryFile)
    : ShaderProgram(p_vertexFile, p_fragmentFile, p_geometryFile), m_system(p_system)
{
}

GlShaderProgram::~GlShaderProgram() = default;

void GlShaderProgram::Cleanup()
{
    ShaderProgram::Cleanup();
    // The cached locations were looked up in this program and mean nothing for another, so both go
    // together.
    m_pProgram.reset();
    m_locations.clear();
}

void GlShaderProgram::Initialise()
{
    if (m_system.HasContext())
    {
        ShaderProgram::Initialise();
    }
}

bool GlShaderProgram::Link()
{
    // Cleared before anything can fail, so after an unsuccessful relink Begin refuses the program.
    m_bLinked = false;
    if (!m_system.HasContext())
    {
        return false;
    }
    m_pProgram = m_system.GetObjects().Create(GlObject::eProgram);
    const GLuint l_uiProgram = m_pProgram->GetName();
    for (const SharedPtr<Velmor3D::ShaderObject>& l_pStage :
         {m_pVertexProgram, m_pFragmentProgram, m_pGeometryProgram})
    {
        // The cast is unchecked: a stage set on this program must be a GlShaderObject. Absent or
        // uncompiled stages are passed over, and the linker decides whether the rest make a
        // program.
        const GlShaderObject* l_pObject = static_cast<const GlShaderObject*>(l_pStage.get());
        if (l_pObject && l_pObject->IsCompiled())
        {
            glAttachShader(l_uiProgram, l_pObject->GetName());
        }
    }
    // With this extension the primitive types and the vertex limit are program parameters rather
    // than part of the shader's text. They take effect only at the next link, so they must be set
    // before glLinkProgram.
    if (!m_pGeometryProgram.null() && epoxy_has_gl_extension("GL_ARB_geometry_shader4"))
    {
        glProgramParameteriARB(l_uiProgram, GL_GEOMETRY_INPUT_TYPE_ARB,
                               GeometryPrimitive(m_eInputPrimitiveType));
        glProgramParameteriARB(l_uiProgram, GL_GEOMETRY_OUTPUT_TYPE_ARB,
                               GeometryPrimitive(m_eOutputPrimitiveType));
        glProgramParameteriARB(l_uiProgram, GL_GEOMETRY_VERTICES_OUT_ARB, m_iVerticesOut);
    }
    glLinkProgram(l_uiProgram);
    GLint l_iLinked = GL_FALSE;
    glGetProgramiv(l_uiProgram, GL_LINK_STATUS, &l_iLinked);
    if (l_iLinked != GL_TRUE)
    {
        Velmor3D::Log::LogMessage("GlShaderProgram :: Link - the program does not link:");
        GlShaderObject::LogInfoLog(l_uiProgram, glGetProgramiv, glGetProgramInfoLog);
        m_pProgram.reset();
        return false;
    }
    // A link may number the uniforms differently: a name found at 3 before could now be at 5, so
    // old entries must not survive.
    m_locations.clear();
    // Attribute locations are fixed by the link, so one lookup here is enough; -1 means the
    // program does not use the attribute.
    m_iTangentAttribLocation = glGetAttribLocation(l_uiProgram, "tangent");
    m_iBitangentAttribLocation = glGetAttribLocation(l_uiProgram, "bitangent");
    m_bLinked = true;
    return true;
}

void GlShaderProgram::Begin()
{
    if (!m_bLinked || !m_bEnabled || !m_pProgram || !m_system.HasContext())
    {
        return;
    }
    // Must precede the uniform calls, which write to whichever program is current.
    glUseProgram(m_pProgram->GetName());
    for (const auto& l_entry : m_uniformVariables)
    {
        const GLint l_iLocation = _location(l_entry.first);
        // A variable whose name the program does not use has location -1 and is skipped without
        // its value being read.
        if (l_iLocation >= 0)
        {
            _applyVariable(l_iLocation, *l_entry.second);
        }
    }
    m_bInUse = true;
}

void GlShaderProgram::End()
{
    // Tests only m_bInUse, not m_bEnabled, so a program disabled after Begin is still unbound.
    if (!m_bInUse)
    {
        return;
    }
    // Lowered even when the context is gone, so that ApplyMatrices stops sending.
    m_bInUse = false;
    if (m_system.HasContext())
    {
        glUseProgram(0);
    }
}

void GlShaderProgram::ApplyMatrices(const float* p_projection, const float* p_modelView,
                                    const float* p_normal)
{
    // Begin raised this flag after making the program current, and the uniform calls below rely on
    // that program still being bound.
    if (!m_bInUse)
    {
        return;
    }
    const GLint l_iProjection = _location("ProjectionMatrix");
    const GLint l_iModelView = _location("ModelViewMatrix");
    const GLint l_iNormal = _location("NormalMatrix");
    if (l_iProjection >= 0)
    {
        // GL_FALSE because the matrix is already column-major, with a translation in elements 12
        // to 14.
        glUniformMatrix4fv(l_iProjection, 1, GL_FALSE, p_projection);
    }
    if (l_iModelView >= 0)
    {
        glUniformMatrix4fv(l_iModelView, 1, GL_FALSE, p_modelView);
    }
    if (l_iNormal >= 0)
    {
        glUniformMatrix3fv(l_iNormal, 1, GL_FALSE, p_normal);
    }
}

GLint GlShaderProgram::_location(const String& p_name)
{
    const auto l_it = m_locations.find(p_name);
    if (l_it != m_locations.end())
    {
        return l_it->second;
    }
    const GLint l_iLocation = glGetUniformLocation(m_pProgram->GetName(), p_name.c_str());
    // Misses are stored too: a name answered with -1 costs one query per link, not one at every
    // Begin.
    m_locations.emplace(p_name, l_iLocation);
    return l_iLocation;
}

void GlShaderProgram::_applyVariable(GLint p_iLocation, const Velmor3D::UniformVariable& p_variable) const
{
    // Anything other than int is read as float, so a variable's element type must be one of these
    // two. The matrix cases ignore this flag and always read floats.
    const bool l_bInt = p_variable.GetSubType() == typeid(int);
    // There is no default case: a shape not listed here leaves its uniform unchanged.
    switch (p_variable.GetType())
    {
    case Velmor3D::UniformVariable::eOne:
        if (l_bInt)
        {
            // Sampler uniforms take their texture unit through this integer call; the float one is
            // an error for them.
            glUniform1i(p_iLocation, As<Velmor3D::OneUniformVariable<int>>(p_variable).GetValue());
        }
        else
        {
            glUniform1f(p_iLocation, As<Velmor3D::OneUniformVariable<float>>(p_variable).GetValue());
        }
        break;
    case Velmor3D::UniformVariable::eVec2:
        if (l_bInt)
        {
            // The count is the number of vectors, not of components: 1 sends one pair of ints.
            glUniform2iv(p_iLocation, 1,
                         As<Velmor3D::PointUniformVariable<int, 2>>(p_variable).GetValue().GetConstPtr());
        }
        else
        {
            glUniform2fv(p_iLocation, 1,
                         As<Velmor3D::PointUniformVariable<float, 2>>(p_variable).GetValue().GetConstPtr());
        }
        break;
    case Velmor3D::UniformVariable::eVec3:
        if (l_bInt)
        {
            glUniform3iv(p_iLocation, 1,
                         As<Velmor3D::PointUniformVariable<int, 3>>(p_variable).GetValue().GetConstPtr());
        }
        else
        {
            glUniform3fv(p_iLocation, 1,
                         As<Velmor3D::PointUniformVariable<float, 3>>(p_variable).GetValue().GetConstPtr());
        }
        break;
    case Velmor3D::UniformVariable::eVec4:
        if (l_bInt)
        {
            glUniform4iv(p_iLocation, 1,
                         As<Velmor3D::PointUniformVariable<int, 4>>(p_variable).GetValue().GetConstPtr());
        }
        else
        {
            glUniform4fv(p_iLocation, 1,
                         As<Velmor3D::PointUniformVariable<float, 4>>(p_variable).GetValue().GetConstPtr());
        }
        break;
    // Matrices are read from text row after row.
    case Velmor3D::UniformVariable::eMat2:
        // GL_TRUE transposes on upload: the values 1 2 3 4 stay the rows (1, 2) and (3, 4),
        // whereas GL_FALSE would make (1, 2) the first column.
        glUniformMatrix2fv(
            p_iLocation, 1, GL_TRUE,
            As<Velmor3D::MatrixUniformVariable<float, 2>>(p_variable).GetValue().GetConstPtr());
        break;
    case Velmor3D::UniformVariable::eMat3:
        glUniformMatrix3fv(
            p_iLocation, 1, GL_TRUE,
            As<Velmor3D::MatrixUniformVariable<float, 3>>(p_variable).GetValue().GetConstPtr());
        break;
    case Velmor3D::UniformVariable::eMat4:
        glUniformMatrix4fv(
            p_iLocation, 1, GL_TRUE,
            As<Velmor3D::MatrixUniformVariable<float, 4>>(p_variable).GetValue().GetConstPtr());
        break;
    }
}
} // namespace Lumen
