/*
 * Reads a scene file line by line into a scratch scene and merges that into the main scene at the
 * end. ParseFile strips comments and watches for braces, _parseScriptLine picks the keyword table
 * of the current section, and _invokeParser calls the function found there. Those functions share
 * one SceneFileContext, which holds the section, the line number and the objects being built. A
 * function's result tells ParseFile whether an opening brace has to come next. Errors in the text
 * are logged and reading goes on.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>
#include <Velmor3D/scene_file/MaterialParsers.h>
#include <Velmor3D/scene_file/MeshParsers.h>
#include <Velmor3D/scene_file/SceneFileParser.h>
#include <Velmor3D/scene_file/SceneParsers.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/ScopedLock.h>

using Velmor::String;
using Velmor::MultiThreading::ScopedLock;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// A line that opens and closes a comment on its own is a whole comment; it does not hide the lines after
// it.
bool IsOneLineComment(const String& p_line)
{
    return p_line.size() >= 4 && p_line.compare(p_line.size() - 2, 2, "*/") == 0;
}

bool StartsWith(const String& p_line, const char* p_prefix)
{
    // Compares two characters, so p_prefix has to be exactly two long. A shorter line does not
    // match.
    return p_line.compare(0, 2, p_prefix) == 0;
}
} // namespace

// One table for each section, from the first word of a line to the function that handles it. The
// same word can mean different things: "diffuse" leads to one function in a light and to another
// in a pass. The root table has no "}", as there is nothing to close there.
SceneFileParser::SceneFileParser()
    : m_mapRootParsers{{"object", Parser_RootObject},        {"light", Parser_RootLight},
                       {"scene_node", Parser_RootSceneNode}, {"camera", Parser_RootCamera},
                       {"material", Parser_RootMaterial},    {"ambient_light", Parser_RootAmbientLight}},
      m_mapSceneNodeParsers{{"attach_to", Parser_NodeParent},
                            {"position", Parser_NodePosition},
                            {"orientation", Parser_NodeOrientation},
                            {"scale", Parser_NodeScale},
                            {"}", Parser_NodeEnd}},
      m_mapObjectParsers{
          {"parent", Parser_ObjectParent}, {"mesh", Parser_ObjectMesh}, {"}", Parser_ObjectEnd}},
      m_mapMeshParsers{{"type", Parser_MeshType},
                       {"file", Parser_MeshFile},
                       {"material", Parser_MeshMaterial},
                       {"submesh", Parser_MeshSubmesh},
                       {"}", Parser_MeshEnd}},
      m_mapSubmeshParsers{{"material", Parser_SubmeshMaterial},
                          {"vertex", Parser_SubmeshVertex},
                          {"smoothing_group", Parser_SubmeshSmoothingGroup},
                          {"}", Parser_SubmeshEnd}},
      m_mapSmoothingGroupParsers{{"face", Parser_SmoothingGroupFace},
                                 {"uv", Parser_SmoothingGroupFaceUV},
                                 {"}", Parser_SmoothingGroupEnd}},
      m_mapLightParsers{{"type", Parser_LightType},
                        {"position", Parser_LightPosition},
                        {"ambient", Parser_LightAmbient},
                        {"diffuse", Parser_LightDiffuse},
                        {"specular", Parser_LightSpecular},
                        {"attenuation", Parser_LightAttenuation},
                        {"cut_off", Parser_LightCutOff},
                        {"exponent", Parser_LightExponent},
                        {"orientation", Parser_LightOrientation},
                        {"}", Parser_LightEnd}},
      m_mapCameraParsers{{"}", Parser_CameraEnd}}, m_mapMaterialParsers{{"pass", Parser_MaterialPass},
                                                                        {"}", Parser_MaterialEnd}},
      m_mapPassParsers{{"ambient", Parser_PassAmbient},
                       {"diffuse", Parser_PassDiffuse},
                       {"specular", Parser_PassSpecular},
                       {"emissive", Parser_PassEmissive},
                       {"shininess", Parser_PassShininess},
                       {"alpha", Parser_PassAlpha},
                       {"tex_base", Parser_PassBaseTexColour},
                       {"double_face", Parser_PassDoubleFace},
                       {"texture_unit", Parser_PassTextureUnit},
                       {"shader_program", Parser_PassShader},
                       {"}", Parser_PassEnd}},
      m_mapTextureUnitParsers{{"image", Parser_UnitImage},
                              {"colour", Parser_UnitColour},
                              {"map_type", Parser_UnitMapType},
                              {"}", Parser_UnitEnd}},
      m_mapShaderParsers{{"vertex_program", Parser_ShaderVertexProgram},
                         {"pixel_program", Parser_ShaderPixelProgram},
                         {"geometry_program", Parser_ShaderGeometryProgram},
                         {"vertex_file", Parser_ShaderVertexFile},
                         {"pixel_file", Parser_ShaderPixelFile},
                         {"geometry_file", Parser_ShaderGeometryFile},
                         {"variable", Parser_ShaderVariable},
                         {"}", Parser_ShaderEnd}},
      m_mapShaderVariableParsers{{"type", Parser_ShaderVariableType},
                                 {"name", Parser_ShaderVariableName},
                                 {"value", Parser_ShaderVariableValue},
                                 {"}", Parser_ShaderVariableEnd}},
      m_pContext(new SceneFileContext)
{
}

SceneFileParser::~SceneFileParser() = default;

// Returns false just when the file cannot be opened. Faulty lines, a missing closing brace or a
// missing main scene are logged, and the result is still true.
bool SceneFileParser::ParseFile(const String& p_path)
{
    File l_file(p_path, File::eRead);
    if (!l_file.IsOk())
    {
        Log::LogMessage("SceneFileParser : Can't open file [" + p_path + "]");
        return false;
    }
    // Materials are queued for initialisation as they are created, and meshes, buffers, images and shader
    // programs are registered where the engine thread updates them: none of it may be reached by a frame
    // before the file is read to its end and merged. The frame lock comes first in the one lock order,
    // Root::sm_mutex, then a scene's lock (the main scene's before the scratch scene's), then the material
    // manager's.
    ScopedLock l_frame(Root::sm_mutex, true);
    SceneFileContext& l_context = *m_pContext;
    // Clears what an earlier file left behind. It has to run before the file and the scene are
    // set, since it resets both.
    l_context.Initialise();
    l_context.m_pFile = &l_file;
    // The scratch scene that takes what the file describes, so that the main scene is not touched
    // until the merge.
    l_context.m_pScene = SceneManager::CreateElement("TmpScene");
    // True from the moment a line has opened a block until its "{" arrives on a line of its own.
    bool l_blockPending = false;
    bool l_inComment = false;
    Log::LogMessage("SceneFileParser : Parsing scene file [" + l_file.GetFileName() + "]");
    l_context.m_eSection = SceneFileContext::eSECTION_ROOT;
    // Set when l_line still holds a line that has to be handled again, by the section that is
    // current by then.
    bool l_linePending = false;
    String l_line;
    // A line put back after the file's last line is still handled.
    while (l_linePending || l_file.IsOk())
    {
        if (l_linePending)
        {
            l_linePending = false;
        }
        else if (!l_file.ReadLine(l_line) && l_line.empty())
        {
            // The end of the file is not one more line.
            break;
        }
        else
        {
            // A line put back is not counted a second time, which keeps the numbers in the
            // messages right.
            ++l_context.m_ui64Line;
        }
        l_line.Trim(true, true);
        // This comes before the comment state is looked at, so blank lines and lines starting with
        // "//" are dropped inside a block comment as well.
        if (l_line.empty() || (l_line.size() >= 2 && StartsWith(l_line, "//")))
        {
            continue;
        }
        if (l_inComment)
        {
            l_inComment = !(l_line.size() >= 2 && StartsWith(l_line, "*/"));
        }
        else if (StartsWith(l_line, "/*"))
        {
            l_inComment = !IsOneLineComment(l_line);
        }
        else if (!l_blockPending)
        {
            // Reached with no brace awaited. A "}" is handled here like any other keyword of its
            // section.
            l_blockPending = _parseScriptLine(l_line);
        }
        else if (l_line == "{")
        {
            l_blockPending = false;
        }
        else
        {
            // The block just opened is closed empty, and this line goes to the section that left.
            String l_close = "}";
            // If "light" is followed by "material" with no "{" between them, "}" is passed to the
            // light section first, and "material" is then looked up in the section that this
            // leaves.
            l_blockPending = _parseScriptLine(l_close);
            l_linePending = true;
        }
    }
    // Some block was never closed. This is reported, but what was read up to here is still merged.
    if (l_context.m_eSection != SceneFileContext::eSECTION_ROOT)
    {
        ParseError("Parsing Error : ParseScript -> unexpected end of file", m_pContext);
    }
    Log::LogMessage("SceneFileParser : Finished parsing script [" + l_file.GetFileName() + "]");
    // Runs while the frame lock is still held, and before the context lets go of the scratch scene
    // that it merges.
    _mergeIntoMainScene(l_file.GetFileName());
    l_context.m_pScene.reset();
    // l_file lives in this call alone, so the context must not keep its address.
    l_context.m_pFile = nullptr;
    return true;
}

// Only writes to the log, with the line being handled; whether parsing goes on is up to the
// caller.
void SceneFileParser::ParseError(const String& p_message, SceneFileContextPtr p_pContext)
{
    Log::LogMessage("Error Line #" + std::to_string(p_pContext->m_ui64Line) + " / " + p_message);
}

void SceneFileParser::ParseWarning(const String& p_message, SceneFileContextPtr p_pContext)
{
    Log::LogMessage("Warning Line #" + std::to_string(p_pContext->m_ui64Line) + " / " + p_message);
}

// The section alone decides which words are known: "position" is found inside a light or a scene
// node, but not at the root. Returns what the called function returns, true when a "{" is expected
// next.
bool SceneFileParser::_parseScriptLine(String& p_line)
{
    switch (m_pContext->m_eSection)
    {
    case SceneFileContext::eSECTION_ROOT:
        return _invokeParser(p_line, m_mapRootParsers);
    case SceneFileContext::eSECTION_CAMERA:
        return _invokeParser(p_line, m_mapCameraParsers);
    case SceneFileContext::eSECTION_LIGHT:
        return _invokeParser(p_line, m_mapLightParsers);
    case SceneFileContext::eSECTION_NODE:
        return _invokeParser(p_line, m_mapSceneNodeParsers);
    case SceneFileContext::eSECTION_OBJECT:
        return _invokeParser(p_line, m_mapObjectParsers);
    case SceneFileContext::eSECTION_MESH:
        return _invokeParser(p_line, m_mapMeshParsers);
    case SceneFileContext::eSECTION_SUBMESH:
        return _invokeParser(p_line, m_mapSubmeshParsers);
    case SceneFileContext::eSECTION_SMOOTHING_GROUP:
        return _invokeParser(p_line, m_mapSmoothingGroupParsers);
    case SceneFileContext::eSECTION_MATERIAL:
        return _invokeParser(p_line, m_mapMaterialParsers);
    case SceneFileContext::eSECTION_PASS:
        return _invokeParser(p_line, m_mapPassParsers);
    case SceneFileContext::eSECTION_TEXTURE_UNIT:
        return _invokeParser(p_line, m_mapTextureUnitParsers);
    case SceneFileContext::eSECTION_SHADER_PROGRAM:
        return _invokeParser(p_line, m_mapShaderParsers);
    case SceneFileContext::eSECTION_SHADER_VARIABLE:
        return _invokeParser(p_line, m_mapShaderVariableParsers);
    }
    // Taken for a section that has no case above.
    return _delegateParser(p_line);
}

// Divides the line into a keyword and the rest: "position 1 2 3" looks up "position" and passes on
// "1 2 3". The map is searched with the exact word, so upper and lower case matter.
bool SceneFileParser::_invokeParser(String& p_line, const ParserFunctionMap& p_parsers)
{
    const std::vector<String> l_pieces = p_line.Split(" \t", 1);
    // The test for an empty list comes first, since there would be no first piece to look up.
    const auto l_parser = l_pieces.empty() ? p_parsers.end() : p_parsers.find(l_pieces[0]);
    if (l_parser == p_parsers.end())
    {
        Log::LogMessage("Parser not found @ line #%i : %s", int(m_pContext->m_ui64Line), p_line.c_str());
        // An unknown word opens no block, so ParseFile does not wait for a "{" after it.
        return false;
    }
    // A keyword that stands alone, such as "}", passes on an empty value.
    String l_value = l_pieces.size() > 1 ? l_pieces[1] : String();
    l_value.Trim(true, true);
    return l_parser->second(l_value, m_pContext);
}

bool SceneFileParser::_delegateParser(String&)
{
    // No block is opened, so the next line is read as usual.
    return false;
}

// Expects the context's scratch scene to be set, and leaves it to ParseFile to drop the context's
// hold on it afterwards.
void SceneFileParser::_mergeIntoMainScene(const String& p_fileName)
{
    const SharedPtr<Scene> l_pMainScene = SceneManager::GetElementByName("MainScene");
    if (l_pMainScene.null())
    {
        // Nothing of this file is kept for a later file to bring in.
        Log::LogMessage("SceneFileParser : No scene MainScene to take what [" + p_fileName + "] holds");
        m_pContext->m_pScene->ClearScene();
        return;
    }
    // The ambient colour is no object of the scene, and the merge would leave it behind.
    if (m_pContext->m_bAmbientLightSet)
    {
        // Copied just when the file set an ambient light; otherwise the main scene would lose its
        // own to the scratch scene's value.
        l_pMainScene->SetAmbientLight(m_pContext->m_pScene->GetAmbientLight());
    }
    l_pMainScene->Merge(m_pContext->m_pScene);
}
} // namespace Velmor3D
