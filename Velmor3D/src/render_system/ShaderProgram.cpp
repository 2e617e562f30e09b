/*
 * Builds a shader program from up to three stages, whose sources are files or texts in memory. The
 * setters store a source and call _described, which makes the next Initialise build again.
 * Initialise leads to _initialiseStages, which loads the stages, compiles them and then links, and
 * drops the stage objects when a step fails. m_bLinked and m_bError both stop a new attempt, so it
 * can be called repeatedly at little cost.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <VelmorUtils/File.h>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// A stage's file, when it exists, replaces its text.
void ReadSource(const String& p_path, String& p_text)
{
    // When the file is missing the text keeps its earlier content.
    if (File::FileExists(p_path))
    {
        File l_file(p_path, File::eRead);
        l_file.CopyToString(p_text);
    }
}
} // namespace

ShaderProgram::ShaderProgram() = default;

ShaderProgram::ShaderProgram(const String& p_vertexFile, const String& p_fragmentFile,
                             const String& p_geometryFile)
    : m_vertexFile(p_vertexFile), m_fragmentFile(p_fragmentFile), m_geometryFile(p_geometryFile),
      m_bFromMemory(false)
{
}

ShaderProgram::~ShaderProgram() = default;

// Filed under the variable's own name; a null pointer is ignored.
void ShaderProgram::AddUniformVariable(SharedPtr<UniformVariable> p_pVariable)
{
    if (!p_pVariable.null())
    {
        m_uniformVariables.emplace(p_pVariable->GetName(), p_pVariable);
    }
}

void ShaderProgram::Cleanup()
{
    m_pVertexProgram.reset();
    m_pFragmentProgram.reset();
    m_pGeometryProgram.reset();
}

void ShaderProgram::Initialise()
{
    if (m_bFromMemory)
    {
        _initialiseFromMemory();
    }
    else
    {
        _initialiseFromFile();
    }
}

// The file is also read into the text, while m_bFromMemory stays as it is: a program already in
// memory mode compiles the content just read, one in file mode loads from the path.
void ShaderProgram::SetVertexFile(const String& p_path)
{
    m_vertexFile = p_path;
    ReadSource(p_path, m_vertexText);
    _described();
}

void ShaderProgram::SetFragmentFile(const String& p_path)
{
    m_fragmentFile = p_path;
    ReadSource(p_path, m_fragmentText);
    _described();
}

void ShaderProgram::SetGeometryFile(const String& p_path)
{
    // Without the geometry flag the call is ignored. _initialiseStages sets that flag anew at each
    // build, from whether the geometry source is empty.
    if (m_bUsesGeometryShader)
    {
        m_geometryFile = p_path;
        ReadSource(p_path, m_geometryText);
        _described();
    }
}

void ShaderProgram::SetVertexText(const String& p_text)
{
    // The path is dropped because the text no longer comes from it, and the whole program switches
    // to memory mode, so the other stages are then taken from their texts too.
    m_vertexFile.clear();
    m_bFromMemory = true;
    m_vertexText = p_text;
    _described();
}

void ShaderProgram::SetFragmentText(const String& p_text)
{
    m_fragmentFile.clear();
    m_bFromMemory = true;
    m_fragmentText = p_text;
    _described();
}

void ShaderProgram::SetGeometryText(const String& p_text)
{
    if (m_bUsesGeometryShader)
    {
        m_geometryFile.clear();
        m_bFromMemory = true;
        m_geometryText = p_text;
        _described();
    }
}

// Lifts both flags that make Initialise return early, and forgets the last load failure so that
// the same message is logged again if the new source fails too.
void ShaderProgram::_described()
{
    m_bLinked = false;
    m_bError = false;
    m_lastLoadFailure.clear();
}

void ShaderProgram::_initialiseFromMemory()
{
    _initialiseStages(true);
}

void ShaderProgram::_initialiseFromFile()
{
    _initialiseStages(false);
}

void ShaderProgram::_initialiseStages(bool p_bFromMemory)
{
    RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr();
    // Without a render system the attempt is put off, not marked as an error, so a later call can
    // succeed.
    if (m_bLinked || m_bError || !l_pRenderSystem)
    {
        return;
    }
    const String l_prefix =
        p_bFromMemory ? "ShaderProgram :: LoadfromMemory - " : "ShaderProgram :: LoadfromFile - ";
    // Drops the stage objects of an earlier attempt. It also leaves the geometry pointer empty
    // when that stage is unused, which is how the loops below skip it.
    Cleanup();
    m_bUsesGeometryShader = p_bFromMemory ? !m_geometryText.empty() : !m_geometryFile.empty();
    m_pVertexProgram.reset(l_pRenderSystem->CreateVertexShader());
    m_pFragmentProgram.reset(l_pRenderSystem->CreateFragmentShader());
    if (m_bUsesGeometryShader)
    {
        m_pGeometryProgram.reset(l_pRenderSystem->CreateGeometryShader());
    }

    // Describes one stage for the loops below. The object and the source are references to the
    // program's members, so the table copies nothing and must not outlive this call.
    struct Stage
    {
        SharedPtr<ShaderObject>& m_pObject;
        const String& m_source;
        const char* m_stage;
        const char* m_title;
    };
    const Stage l_stages[] = {
        {m_pVertexProgram, p_bFromMemory ? m_vertexText : m_vertexFile, "vertex", "Vertex"},
        {m_pFragmentProgram, p_bFromMemory ? m_fragmentText : m_fragmentFile, "fragment", "Fragment"},
        {m_pGeometryProgram, p_bFromMemory ? m_geometryText : m_geometryFile, "geometry", "Geometry"},
    };
    // The stages are loaded in a first pass and compiled in a second, so a missing file is found
    // before any compilation. A stage with an empty source is passed over, which is not a failure.
    for (const Stage& l_stage : l_stages)
    {
        if (l_stage.m_source.empty() || l_stage.m_pObject.null())
        {
            continue;
        }
        const int l_result = p_bFromMemory ? l_stage.m_pObject->LoadFromMemory(l_stage.m_source)
                                           : l_stage.m_pObject->LoadFromFile(l_stage.m_source);
        // Zero means success here, the reverse of the boolean result of Compile.
        if (l_result != 0)
        {
            // Retried at every application of the pass, so every frame: only a new failure is news.
            const String l_failure = l_prefix + "can't load " + l_stage.m_stage + " shader";
            if (l_failure != m_lastLoadFailure)
            {
                Log::LogMessage(l_failure);
                m_lastLoadFailure = l_failure;
            }
            // A load failure leaves m_bError unset, so the next call tries again and picks up a
            // file that has appeared meanwhile.
            Cleanup();
            return;
        }
    }
    m_lastLoadFailure.clear();
    for (const Stage& l_stage : l_stages)
    {
        if (l_stage.m_source.empty() || l_stage.m_pObject.null())
        {
            continue;
        }
        if (!l_stage.m_pObject->Compile())
        {
            // The path is added only in file mode: a source named a.vert ends the message with
            // (Vertex Shader : a.vert), a text in memory with (Vertex Shader).
            Log::LogMessage(l_prefix + "***COMPILER ERROR (" + l_stage.m_title + " Shader" +
                            (p_bFromMemory ? String() : String(" : ") + l_stage.m_source) + ")");
            Cleanup();
            // Only a program from files is blocked until a source is set again; one from memory is
            // tried again at the next Initialise. The link failure below follows the same rule.
            m_bError = !p_bFromMemory;
            return;
        }
        // The fragment line from files spells "LoadFromFile", unlike the others: log texts stay as they are.
        const bool l_bFragmentFromFile = !p_bFromMemory && l_stage.m_pObject == m_pFragmentProgram;
        Log::LogMessage((l_bFragmentFromFile ? String("ShaderProgram :: LoadFromFile - ") : l_prefix) +
                        "***" + l_stage.m_title + " Shader compiled successfully");
    }
    if (Link())
    {
        Log::LogMessage(l_prefix + "***Program Linked successfully");
    }
    else
    {
        Log::LogMessage(l_prefix + "**LINKER ERROR");
        Cleanup();
        m_bError = !p_bFromMemory;
    }
}
} // namespace Velmor3D
