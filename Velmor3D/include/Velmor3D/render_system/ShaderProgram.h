#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/ShaderObject.h>
#include <Velmor3D/render_system/UniformVariable.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// A GLSL program of a vertex, a fragment and an optional geometry stage, from files or from texts,
// with named uniform variables. The engine drives loading, compiling and linking; the plug-in derives
// from it and talks to the graphics interface.
class VELMOR3D_API ShaderProgram
{
public:
    using UniformVariableMap = std::map<Velmor::String, Velmor::Templates::SharedPtr<UniformVariable>>;

    ShaderProgram();
    ShaderProgram(const Velmor::String& p_vertexFile, const Velmor::String& p_fragmentFile,
                  const Velmor::String& p_geometryFile);
    ShaderProgram(const ShaderProgram&) = default;
    ShaderProgram& operator=(const ShaderProgram&) = default;
    virtual ~ShaderProgram() = 0;

    // The first variable of a name stays; an empty pointer is ignored.
    virtual void AddUniformVariable(Velmor::Templates::SharedPtr<UniformVariable> p_pVariable);
    // Releases the stages.
    virtual void Cleanup();
    // Loads, compiles and links, unless linked already or failed from files.
    virtual void Initialise();
    virtual bool Link() = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;

    // A file that exists replaces the stage's text; the program is to be initialised again.
    void SetVertexFile(const Velmor::String& p_path);
    void SetFragmentFile(const Velmor::String& p_path);
    // Only for a program that uses a geometry stage.
    void SetGeometryFile(const Velmor::String& p_path);
    // Empties the stage's file name and switches the program to its texts.
    void SetVertexText(const Velmor::String& p_text);
    void SetFragmentText(const Velmor::String& p_text);
    void SetGeometryText(const Velmor::String& p_text);

    Velmor::String GetVertexFile() const { return m_vertexFile; }
    Velmor::String GetFragmentFile() const { return m_fragmentFile; }
    Velmor::String GetGeometryFile() const { return m_geometryFile; }
    const Velmor::String& GetVertexText() const { return m_vertexText; }
    const Velmor::String& GetFragmentText() const { return m_fragmentText; }
    const Velmor::String& GetGeometryText() const { return m_geometryText; }

    void UsesGeometryShader(bool p_bUses) { m_bUsesGeometryShader = p_bUses; }
    bool UsesGeometryShader() const { return m_bUsesGeometryShader; }
    void Enable() { m_bEnabled = true; }
    void Disable() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsLinked() const { return m_bLinked; }
    bool IsError() const { return m_bError; }
    bool IsFromMemory() const { return m_bFromMemory; }

    void SetInputPrimitiveType(eDRAW_TYPE p_eType) { m_eInputPrimitiveType = p_eType; }
    void SetOutputPrimitiveType(eDRAW_TYPE p_eType) { m_eOutputPrimitiveType = p_eType; }
    void SetVerticesOut(int p_iCount) { m_iVerticesOut = p_iCount; }
    eDRAW_TYPE GetInputPrimitiveType() const { return m_eInputPrimitiveType; }
    eDRAW_TYPE GetOutputPrimitiveType() const { return m_eOutputPrimitiveType; }
    int GetVerticesOut() const { return m_iVerticesOut; }

    int GetTangentAttribLocation() const { return m_iTangentAttribLocation; }
    int GetBitangentAttribLocation() const { return m_iBitangentAttribLocation; }
    UniformVariableMap GetUniformVariables() const { return m_uniformVariables; }

    Velmor::Templates::SharedPtr<ShaderObject> GetVertexProgram() const { return m_pVertexProgram; }
    Velmor::Templates::SharedPtr<ShaderObject> GetFragmentProgram() const { return m_pFragmentProgram; }
    Velmor::Templates::SharedPtr<ShaderObject> GetGeometryProgram() const { return m_pGeometryProgram; }

protected:
    bool m_bLinked = false;
    bool m_bError = false;
    Velmor::Templates::SharedPtr<ShaderObject> m_pVertexProgram;
    Velmor::Templates::SharedPtr<ShaderObject> m_pFragmentProgram;
    Velmor::Templates::SharedPtr<ShaderObject> m_pGeometryProgram;
    bool m_bEnabled = true;
    bool m_bUsesGeometryShader = false;
    eDRAW_TYPE m_eInputPrimitiveType = eTriangles;
    eDRAW_TYPE m_eOutputPrimitiveType = eTriangleStrip;
    int m_iVerticesOut = 3;
    Velmor::String m_vertexFile;
    Velmor::String m_fragmentFile;
    Velmor::String m_geometryFile;
    Velmor::String m_vertexText;
    Velmor::String m_fragmentText;
    Velmor::String m_geometryText;
    UniformVariableMap m_uniformVariables;
    bool m_bFromMemory = true;
    int m_iTangentAttribLocation = -1;
    int m_iBitangentAttribLocation = -1;

private:
    // Back to described: to be initialised again, and a source that cannot be loaded is news again.
    void _described();
    void _initialiseFromMemory();
    void _initialiseFromFile();
    // Creates, loads, compiles and links the stages from their texts or their files.
    void _initialiseStages(bool p_bFromMemory);

    // The load failure logged last, not logged again while it repeats.
    Velmor::String m_lastLoadFailure;
};
} // namespace Velmor3D
