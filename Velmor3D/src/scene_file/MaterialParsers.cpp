/*
 * Handles the lines of a scene file's material blocks: passes, texture units, shader programs and
 * their uniform variables. The handlers work on one shared context. An opening line sets
 * m_eSection, value lines change the object the context holds, and an end line restores the
 * enclosing section and resets that pointer. The objects nest as material, pass, then texture unit
 * or shader program, and a uniform variable sits inside a program. A value line whose object is
 * not set reports a parse error and changes nothing. True is returned by the handlers that open a
 * nested section, false otherwise.
 */
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/UniformVariable.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <Velmor3D/scene_file/MaterialParsers.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/File.h>

#include <cstdlib>
#include <map>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// Reports the error itself and then returns null, so callers test the result and add no message of
// their own. The pointer is borrowed: the context's smart pointer still owns the pass, and callers
// must not delete it.
Pass* BlockPass(const SceneFileContextPtr& p_pContext, const char* p_error)
{
    if (p_pContext->m_pPass.null())
    {
        SceneFileParser::ParseError(p_error, p_pContext);
    }
    return p_pContext->m_pPass.get();
}

// A colour line of the pass, read into a colour starting at 0 0 0 0.
template <typename Setter>
bool SetPassColour(String& p_value, const SceneFileContextPtr& p_pContext, Setter p_set)
{
    // With no pass open the test below stops before ParseVector, so the value is not read. When
    // the value cannot be read, the local colour is dropped and the pass keeps the colour it had.
    Pass* l_pPass = BlockPass(p_pContext, "Pass not initialised.");
    Colour l_colour(0.0f, 0.0f, 0.0f, 0.0f);
    if (l_pPass && ParseVector(p_value, l_colour, p_pContext))
    {
        (l_pPass->*p_set)(l_colour);
    }
    return false;
}

using ColourSetter = void (Pass::*)(const Colour&);

// The returned unit is borrowed from the context, as in BlockPass, and is null once the error has
// been reported.
TextureUnit* BlockUnit(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pTextureUnit.null())
    {
        SceneFileParser::ParseError("Texture Unit not initialised", p_pContext);
    }
    return p_pContext->m_pTextureUnit.get();
}

// Besides giving access to the program, this works as a plain check: Parser_ShaderVariable tests
// the result before it changes the section.
ShaderProgram* BlockProgram(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pShaderProgram.null())
    {
        SceneFileParser::ParseError("GPU Program not initialised", p_pContext);
    }
    return p_pContext->m_pShaderProgram.get();
}

// A stage's file, beside the parsed file; the program keeps the name even when the file is missing.
bool SetProgramFile(const String& p_value, const SceneFileContextPtr& p_pContext,
                    void (ShaderProgram::*p_set)(const String&))
{
    if (ShaderProgram* l_pProgram = BlockProgram(p_pContext))
    {
        const String l_path = p_pContext->InFileFolder(p_value);
        (l_pProgram->*p_set)(l_path);
        if (!File::FileExists(l_path))
        {
            SceneFileParser::ParseError("File " + l_path + " not found", p_pContext);
        }
    }
    return false;
}

// The variable does not exist until the type line has made it, so a name or value line placed
// before the type line ends here with the error.
UniformVariable* BlockVariable(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pUniformVariable.null())
    {
        SceneFileParser::ParseError("Variable not initialised", p_pContext);
    }
    return p_pContext->m_pUniformVariable.get();
}

// Gives each variable class a function of the same signature, which lets one map hold them. The
// caller takes ownership of the new object.
template <class Variable>
UniformVariable* MakeVariable()
{
    return new Variable;
}

// The variable made for each type word.
const std::map<String, UniformVariable* (*)()>& VariableMakers()
{
    // Built once, on the first call. The last letter of a word picks the element type and the
    // digit the size: "vec3i" makes PointUniformVariable<int, 3>, "mat4f" makes
    // MatrixUniformVariable<float, 4>. A word must match its key in full, so "vec3" is not found.
    static const std::map<String, UniformVariable* (*)()> l_makers = {
        {"int", MakeVariable<OneUniformVariable<int>>},
        {"float", MakeVariable<OneUniformVariable<float>>},
        {"vec2i", MakeVariable<PointUniformVariable<int, 2>>},
        {"vec3i", MakeVariable<PointUniformVariable<int, 3>>},
        {"vec4i", MakeVariable<PointUniformVariable<int, 4>>},
        {"vec2f", MakeVariable<PointUniformVariable<float, 2>>},
        {"vec3f", MakeVariable<PointUniformVariable<float, 3>>},
        {"vec4f", MakeVariable<PointUniformVariable<float, 4>>},
        {"mat2f", MakeVariable<MatrixUniformVariable<float, 2>>},
        {"mat3f", MakeVariable<MatrixUniformVariable<float, 3>>},
        {"mat4f", MakeVariable<MatrixUniformVariable<float, 4>>},
    };
    return l_makers;
}
} // namespace

// Opens a pass in the current material. Without a material the section stays as it was and false
// is returned.
VELMOR_PARSER(Parser_MaterialPass)
{
    if (p_pContext->m_pMaterial.null())
    {
        SceneFileParser::ParseError("Material not initialised", p_pContext);
        return false;
    }
    p_pContext->m_eSection = SceneFileContext::eSECTION_PASS;
    p_pContext->m_pPass = p_pContext->m_pMaterial->CreatePass();
    return true;
}

// SetToInitialise needs the material, so it runs before the context lets go of it. The name is
// cleared too, so that it does not carry over to what follows.
VELMOR_PARSER(Parser_MaterialEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_ROOT;
    MaterialManager::SetToInitialise(p_pContext->m_pMaterial);
    p_pContext->m_pMaterial.reset();
    p_pContext->m_strName.clear();
    return false;
}

// The cast spells out the setter's full signature. Should a setter have several overloads,
// SetPassColour could not deduce its Setter type from the bare name.
VELMOR_PARSER(Parser_PassAmbient)
{
    return SetPassColour(p_value, p_pContext, static_cast<ColourSetter>(&Pass::SetAmbient));
}

VELMOR_PARSER(Parser_PassDiffuse)
{
    return SetPassColour(p_value, p_pContext, static_cast<ColourSetter>(&Pass::SetDiffuse));
}

VELMOR_PARSER(Parser_PassSpecular)
{
    return SetPassColour(p_value, p_pContext, static_cast<ColourSetter>(&Pass::SetSpecular));
}

VELMOR_PARSER(Parser_PassEmissive)
{
    return SetPassColour(p_value, p_pContext, static_cast<ColourSetter>(&Pass::SetEmissive));
}

VELMOR_PARSER(Parser_PassShininess)
{
    if (Pass* l_pPass = BlockPass(p_pContext, "Pass not initialised."))
    {
        // atof takes the leading number and ignores the rest: "32 x" gives 32, and text without a
        // number gives 0 with no error.
        l_pPass->SetShininess(float(std::atof(p_value.c_str())));
    }
    return false;
}

VELMOR_PARSER(Parser_PassAlpha)
{
    if (Pass* l_pPass = BlockPass(p_pContext, "Pass not initialised."))
    {
        l_pPass->SetAlpha(float(std::atof(p_value.c_str())));
    }
    return false;
}

VELMOR_PARSER(Parser_PassBaseTexColour)
{
    return SetPassColour(p_value, p_pContext, static_cast<ColourSetter>(&Pass::SetTexBaseColour));
}

VELMOR_PARSER(Parser_PassDoubleFace)
{
    if (Pass* l_pPass = BlockPass(p_pContext, "Pass not initialised."))
    {
        // Just the exact word "true" turns the double face on; any other text, such as "1", turns
        // it off.
        l_pPass->SetDoubleFace(p_value == "true");
    }
    return false;
}

// The new unit goes to the pass at once, before its own lines have been read. Those lines then
// change it through the context's pointer.
VELMOR_PARSER(Parser_PassTextureUnit)
{
    Pass* l_pPass = BlockPass(p_pContext, "Pass not initialised");
    if (!l_pPass)
    {
        return false;
    }
    p_pContext->m_eSection = SceneFileContext::eSECTION_TEXTURE_UNIT;
    p_pContext->m_pTextureUnit.reset(new TextureUnit);
    l_pPass->AddTextureUnit(p_pContext->m_pTextureUnit);
    return true;
}

// Unlike a texture unit, the program is not given to the pass here: that waits for
// Parser_ShaderEnd, when the file and variable lines have been handled.
VELMOR_PARSER(Parser_PassShader)
{
    if (!BlockPass(p_pContext, "Pass not initialised"))
    {
        return false;
    }
    p_pContext->m_eSection = SceneFileContext::eSECTION_SHADER_PROGRAM;
    p_pContext->m_pShaderProgram = ShaderManager::GetSingleton().CreateShaderProgramFromFiles("", "", "");
    return true;
}

// The pass came from the material's CreatePass, so nothing has to be handed over here. Resetting
// the pointer makes later pass lines fail in BlockPass until another pass is opened.
VELMOR_PARSER(Parser_PassEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_MATERIAL;
    p_pContext->m_pPass.reset();
    p_pContext->m_strName.clear();
    return false;
}

VELMOR_PARSER(Parser_UnitImage)
{
    TextureUnit* l_pUnit = BlockUnit(p_pContext);
    if (!l_pUnit)
    {
        return false;
    }
    // The folder of the parsed file is tried first, then the value as given. A picture beside the
    // scene file therefore wins over one that the bare value would reach.
    const String l_joined = p_pContext->InFileFolder(p_value);
    if (File::FileExists(l_joined))
    {
        l_pUnit->SetTexture2D(l_joined);
    }
    else if (File::FileExists(p_value))
    {
        l_pUnit->SetTexture2D(p_value);
    }
    else
    {
        SceneFileParser::ParseError("File " + l_joined + " not found, check the relativeness of the path",
                                    p_pContext);
    }
    return false;
}

VELMOR_PARSER(Parser_UnitColour)
{
    // BlockUnit comes first in the test below, so a colour outside a unit gives one error and its
    // value is not parsed.
    TextureUnit* l_pUnit = BlockUnit(p_pContext);
    Colour l_colour(0.0f, 0.0f, 0.0f, 0.0f);
    if (l_pUnit && ParseVector(p_value, l_colour, p_pContext))
    {
        l_pUnit->SetPrimaryColour(l_colour);
    }
    return false;
}

VELMOR_PARSER(Parser_UnitMapType)
{
    if (TextureUnit* l_pUnit = BlockUnit(p_pContext))
    {
        // Only the modes there are: any other number would be a mode no renderer knows.
        const int l_mode = std::atoi(p_value.c_str());
        // The range test relies on eNormal being the lowest mode and eSphereMap the highest: a
        // mode added outside them would be refused. Text without a number reads as 0 and is judged
        // as mode 0.
        if (l_mode >= TextureUnit::eNormal && l_mode <= TextureUnit::eSphereMap)
        {
            l_pUnit->SetTextureMapMode(TextureUnit::eMAP_MODE(l_mode));
        }
        else
        {
            SceneFileParser::ParseError("Unknown map type : " + p_value, p_pContext);
        }
    }
    return false;
}

// The pass has held the unit since the block was opened, so dropping the context's pointer is
// enough.
VELMOR_PARSER(Parser_UnitEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_PASS;
    p_pContext->m_pTextureUnit.reset();
    return false;
}

VELMOR_PARSER(Parser_ShaderVertexProgram)
{
    BlockProgram(p_pContext);
    return false;
}

VELMOR_PARSER(Parser_ShaderPixelProgram)
{
    BlockProgram(p_pContext);
    return false;
}

VELMOR_PARSER(Parser_ShaderGeometryProgram)
{
    BlockProgram(p_pContext);
    return false;
}

VELMOR_PARSER(Parser_ShaderVertexFile)
{
    return SetProgramFile(p_value, p_pContext, &ShaderProgram::SetVertexFile);
}

// The scene file's pixel stage is the program's fragment stage.
VELMOR_PARSER(Parser_ShaderPixelFile)
{
    return SetProgramFile(p_value, p_pContext, &ShaderProgram::SetFragmentFile);
}

VELMOR_PARSER(Parser_ShaderGeometryFile)
{
    return SetProgramFile(p_value, p_pContext, &ShaderProgram::SetGeometryFile);
}

// Changes the section alone. The variable is made by the type line, because its class depends on
// the type word, so the type line has to come before name and value.
VELMOR_PARSER(Parser_ShaderVariable)
{
    if (!BlockProgram(p_pContext))
    {
        return false;
    }
    p_pContext->m_eSection = SceneFileContext::eSECTION_SHADER_VARIABLE;
    return true;
}

// The pass must receive the program before the reset below, which drops the context's hold on it.
VELMOR_PARSER(Parser_ShaderEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_PASS;
    if (!p_pContext->m_pPass.null())
    {
        p_pContext->m_pPass->SetShader(p_pContext->m_pShaderProgram);
    }
    p_pContext->m_pShaderProgram.reset();
    return false;
}

VELMOR_PARSER(Parser_ShaderVariableType)
{
    // A second type line is refused instead of replacing the variable, which would lose a name or
    // value already set.
    if (!p_pContext->m_pUniformVariable.null())
    {
        SceneFileParser::ParseError("Variable type already set", p_pContext);
        return false;
    }
    const auto l_maker = VariableMakers().find(p_value);
    if (l_maker == VariableMakers().end())
    {
        SceneFileParser::ParseError("Unknown variable type : " + p_value, p_pContext);
        return false;
    }
    // The context takes ownership of the variable that the maker created with new.
    p_pContext->m_pUniformVariable.reset(l_maker->second());
    return false;
}

VELMOR_PARSER(Parser_ShaderVariableName)
{
    if (UniformVariable* l_pVariable = BlockVariable(p_pContext))
    {
        l_pVariable->SetName(p_value);
    }
    return false;
}

VELMOR_PARSER(Parser_ShaderVariableValue)
{
    if (UniformVariable* l_pVariable = BlockVariable(p_pContext))
    {
        l_pVariable->SetValue(p_value);
    }
    return false;
}

// Hands the variable to the program, then resets the pointer. Without the reset, the type line of
// the next variable block would be refused as already set.
VELMOR_PARSER(Parser_ShaderVariableEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_SHADER_PROGRAM;
    if (!p_pContext->m_pShaderProgram.null())
    {
        p_pContext->m_pShaderProgram->AddUniformVariable(p_pContext->m_pUniformVariable);
    }
    p_pContext->m_pUniformVariable.reset();
    return false;
}
} // namespace Velmor3D
