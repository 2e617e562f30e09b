/*
 * Declares the keyword parsers of the material text blocks through one macro, a group for each
 * kind of block. The groups follow the nesting: a material holds passes, a pass holds texture
 * units and a shader, and a shader holds variables. Each group has its own End parser, so closing
 * an inner block is kept distinct from closing the one around it.
 */
#pragma once

#include <Velmor3D/scene_file/SceneFileParser.h>

// The keywords of the material, pass, texture-unit, shader-program and shader-variable blocks; the root
// keyword "material" is with the other root keywords.
namespace Velmor3D
{
VELMOR_PARSER(Parser_MaterialPass);
VELMOR_PARSER(Parser_MaterialEnd);

VELMOR_PARSER(Parser_PassAmbient);
VELMOR_PARSER(Parser_PassDiffuse);
VELMOR_PARSER(Parser_PassSpecular);
VELMOR_PARSER(Parser_PassEmissive);
VELMOR_PARSER(Parser_PassShininess);
VELMOR_PARSER(Parser_PassAlpha);
VELMOR_PARSER(Parser_PassBaseTexColour);
VELMOR_PARSER(Parser_PassDoubleFace);
// This keyword and the shader one below lead into nested blocks, whose own keywords form the next
// groups.
VELMOR_PARSER(Parser_PassTextureUnit);
VELMOR_PARSER(Parser_PassShader);
VELMOR_PARSER(Parser_PassEnd);

VELMOR_PARSER(Parser_UnitImage);
VELMOR_PARSER(Parser_UnitColour);
VELMOR_PARSER(Parser_UnitMapType);
VELMOR_PARSER(Parser_UnitEnd);

// Vertex, pixel and geometry stages each have a Program and a File keyword.
VELMOR_PARSER(Parser_ShaderVertexProgram);
VELMOR_PARSER(Parser_ShaderPixelProgram);
VELMOR_PARSER(Parser_ShaderGeometryProgram);
VELMOR_PARSER(Parser_ShaderVertexFile);
VELMOR_PARSER(Parser_ShaderPixelFile);
VELMOR_PARSER(Parser_ShaderGeometryFile);
VELMOR_PARSER(Parser_ShaderVariable);
VELMOR_PARSER(Parser_ShaderEnd);

VELMOR_PARSER(Parser_ShaderVariableType);
VELMOR_PARSER(Parser_ShaderVariableName);
VELMOR_PARSER(Parser_ShaderVariableValue);
VELMOR_PARSER(Parser_ShaderVariableEnd);
} // namespace Velmor3D
