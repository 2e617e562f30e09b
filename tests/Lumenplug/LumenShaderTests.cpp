/*
 * Draws a cube or a square with small GLSL 1.20 programs and reads the window's pixels back to
 * judge what the programs received. The fixture builds a program from two texts, hangs it on a
 * material's pass and renders. The tests then check constant colours, the pipeline's matrices,
 * tangents, texture coordinates and uniforms of several shapes, as well as the log and the picture
 * when a stage does not compile or link. Whatever a program needs must be set before the frames
 * are rendered, and its link state is asked only after them.
 */
#include "GlEngineTest.h"

#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/UniformVariable.h>

#include <functional>

using namespace Velmor3D;
using Velmor::Templates::SharedPtr;

namespace
{
// Places vertices as the fixed pipeline does and writes no varying, which the test of a failing
// link relies on.
const char* const g_vertexText = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";

// A cube drawn by a program of those texts.
class LumenShader : public GlEngineTest
{
protected:
    SharedPtr<ShaderProgram> Program(const std::string& p_vertex, const std::string& p_fragment) const
    {
        const SharedPtr<ShaderProgram> l_pProgram =
            ShaderManager::GetSingleton().CreateShaderProgramFromFiles("", "", "");
        l_pProgram->SetVertexText(p_vertex);
        l_pProgram->SetFragmentText(p_fragment);
        return l_pProgram;
    }

    // Renders before it returns, so uniforms have to be added to the program first. The material's
    // lit colour differs from what the programs here output, so a fallback to the fixed pipeline
    // can be told from a working program.
    GeometryPtr DrawnBy(const SharedPtr<ShaderProgram>& p_pProgram) const
    {
        const MaterialPtr l_pMaterial = Flat("Programmed", 0.8f, 0.2f, 0.1f);
        l_pMaterial->GetPass(0)->SetShader(p_pProgram);
        const GeometryPtr l_pCube = Cube("Box", l_pMaterial);
        Sun();
        m_pHost->RenderFrames(2);
        return l_pCube;
    }
};
} // namespace

TEST_F(LumenShader, ProgramOfAConstantColourShowsThatColour)
{
    const SharedPtr<ShaderProgram> l_pProgram =
        Program(g_vertexText, "#version 120\nvoid main() { gl_FragColor = vec4(0.2, 0.6, 1.0, 1.0); }\n");
    const GeometryPtr l_pCube = DrawnBy(l_pProgram);
    EXPECT_TRUE(l_pProgram->IsLinked());
    EXPECT_TRUE(Near(Centre(), Shown(0.2f, 0.6f, 1.0f)));
    EXPECT_TRUE(Near(Corner(), {0, 0, 0}));
}

// The pipeline's matrices place the cube as the built-in ones do, and turn its front normal to the
// camera.
TEST_F(LumenShader, PipelineMatricesReachTheProgramsUniforms)
{
    // The front normal (0, 0, 1) comes out as pure blue. The abs keeps a negative component from
    // being clamped to black.
    const SharedPtr<ShaderProgram> l_pProgram = Program(
        "#version 120\nuniform mat4 ProjectionMatrix;\nuniform mat4 ModelViewMatrix;\n"
        "uniform mat3 NormalMatrix;\nvarying vec3 normal;\n"
        "void main() { normal = NormalMatrix * gl_Normal;\n"
        "gl_Position = ProjectionMatrix * ModelViewMatrix * gl_Vertex; }\n",
        "#version 120\nvarying vec3 normal;\nvoid main() { gl_FragColor = vec4(abs(normal), 1.0); }\n");
    const GeometryPtr l_pCube = DrawnBy(l_pProgram);
    EXPECT_TRUE(Near(Centre(), {0, 0, 255}));
    EXPECT_TRUE(Near(Corner(), {0, 0, 0}));
}

// The front face's texture coordinate u grows along x: its tangent is (1, 0, 0).
TEST_F(LumenShader, TangentsFeedTheTangentAttribute)
{
    // The fragment colour depends on the tangent because GL gives location -1 to an attribute that
    // the linked program does not use.
    const SharedPtr<ShaderProgram> l_pProgram =
        Program("#version 120\nattribute vec3 tangent;\nvarying vec3 along;\n"
                "void main() { along = tangent; gl_Position = ftransform(); }\n",
                "#version 120\nvarying vec3 along;\nvoid main() { gl_FragColor = vec4(abs(along), 1.0); }\n");
    const GeometryPtr l_pCube = DrawnBy(l_pProgram);
    EXPECT_GE(l_pProgram->GetTangentAttribLocation(), 0);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
}

// A program reads the submesh's texture coordinates though its pass has no texture unit: at the centre of
// the square's top left quarter they are (0.25, 0.75).
TEST_F(LumenShader, ProgramReadsTextureCoordinatesWithoutATextureUnit)
{
    const SharedPtr<ShaderProgram> l_pProgram = Program(
        "#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n",
        "#version 120\nvoid main() { gl_FragColor = vec4(gl_TexCoord[0].st, 0.0, 1.0); }\n");
    // No sun is needed, as the fragment colour ignores the lighting.
    const MaterialPtr l_pMaterial = Flat("Programmed", 1.0f, 1.0f, 1.0f);
    l_pMaterial->GetPass(0)->SetShader(l_pProgram);
    const GeometryPtr l_pSquare = Square("Square", l_pMaterial);
    m_pHost->RenderFrames(2);
    // 0.25 and 0.75 of 255 are about 64 and 191. One pixel moves the coordinate by about 1/64, or
    // 4 levels, hence the wider tolerance.
    EXPECT_TRUE(Near(At(48, 48), {64, 191, 0}, 4));
}

// The compiler's report goes to the log; the pass draws without the program.
TEST_F(LumenShader, StageThatDoesNotCompileIsReportedAndTheFixedPipelineDraws)
{
    const SharedPtr<ShaderProgram> l_pProgram =
        Program(g_vertexText, "#version 120\nvoid main() { gl_FragColor = undeclared; }\n");
    const GeometryPtr l_pCube = DrawnBy(l_pProgram);
    EXPECT_FALSE(l_pProgram->IsLinked());
    EXPECT_FALSE(LinesWith("GlShaderObject :: Compile - the fragment stage does not compile:").empty());
    EXPECT_FALSE(LinesWith("undeclared").empty());
    EXPECT_TRUE(Near(Centre(), Shown(0.8f, 0.2f, 0.1f)));
}

TEST_F(LumenShader, ProgramThatDoesNotLinkIsReported)
{
    // Each stage compiles alone; the link fails because the fragment stage reads a varying that
    // the vertex stage does not declare.
    const SharedPtr<ShaderProgram> l_pProgram =
        Program(g_vertexText,
                "#version 120\nvarying vec3 missing;\nvoid main() { gl_FragColor = vec4(missing, 1.0); }\n");
    const GeometryPtr l_pCube = DrawnBy(l_pProgram);
    EXPECT_FALSE(l_pProgram->IsLinked());
    // The failure is logged twice, once by the plug-in and once by the engine's own ShaderProgram.
    EXPECT_FALSE(LinesWith("GlShaderProgram :: Link - the program does not link:").empty());
    EXPECT_FALSE(LinesWith("ShaderProgram :: LoadfromMemory - **LINKER ERROR").empty());
}

namespace
{
struct UniformCase
{
    const char* m_name;
    // A factory and not an object, so that each test run gets a fresh variable; the caller owns
    // the result.
    std::function<UniformVariable*()> m_make;
    // The GLSL type that u is declared with; it has to match the shape of the variable made.
    const char* m_type;
    // What the fragment shows of the uniform u.
    const char* m_colour;
    // Text for SetValue, with matrix rows parted by semicolons. In Matrix2, "1 0.25;0.75 1" has
    // 0.75 in row 1, column 0, so u[0][1] shows 191 and u[1][0] shows 64; a transposed upload
    // would swap the two.
    const char* m_value;
    GlHost::Pixel m_expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const UniformCase& p_case, std::ostream* p_pStream)
{
    *p_pStream << p_case.m_name;
}

template <class Variable>
std::function<UniformVariable*()> Make()
{
    return []() { return new Variable; };
}

// Matrices are written row after row, and GLSL indexes them column first: m[c][r].
const UniformCase g_uniformCases[] = {
    {"Int", Make<OneUniformVariable<int>>(), "int", "vec3(float(u) / 255.0, 0.0, 0.0)", "128", {128, 0, 0}},
    {"Float", Make<OneUniformVariable<float>>(), "float", "vec3(u, 0.0, 0.0)", "0.5", {128, 0, 0}},
    {"IntVector2",
     Make<PointUniformVariable<int, 2>>(),
     "ivec2",
     "vec3(vec2(u) / 255.0, 0.0)",
     "64 192",
     {64, 192, 0}},
    {"IntVector3",
     Make<PointUniformVariable<int, 3>>(),
     "ivec3",
     "vec3(u) / 255.0",
     "10 20 30",
     {10, 20, 30}},
    {"IntVector4",
     Make<PointUniformVariable<int, 4>>(),
     "ivec4",
     "vec3(u.yzw) / 255.0",
     "1 40 80 120",
     {40, 80, 120}},
    {"FloatVector2",
     Make<PointUniformVariable<float, 2>>(),
     "vec2",
     "vec3(u, 1.0)",
     "0.25 0.75",
     {64, 191, 255}},
    {"FloatVector3", Make<PointUniformVariable<float, 3>>(), "vec3", "u", "0.2 0.4 0.6", {51, 102, 153}},
    {"FloatVector4",
     Make<PointUniformVariable<float, 4>>(),
     "vec4",
     "u.wzy",
     "0.1 0.2 0.3 0.4",
     {102, 77, 51}},
    {"Matrix2",
     Make<MatrixUniformVariable<float, 2>>(),
     "mat2",
     "vec3(u[0][1], u[1][0], 0.0)",
     "1 0.25;0.75 1",
     {191, 64, 0}},
    {"Matrix3",
     Make<MatrixUniformVariable<float, 3>>(),
     "mat3",
     "vec3(u[0][2], u[2][0], u[1][1])",
     "0 0 0.2;0 0.6 0;0.4 0 0",
     {102, 51, 153}},
    {"Matrix4",
     Make<MatrixUniformVariable<float, 4>>(),
     "mat4",
     "(u * vec4(0.0, 0.0, 1.0, 0.0)).xyz",
     "1 0 0.3 0;0 1 0.6 0;0 0 0.9 0;0 0 0 1",
     {77, 153, 230}},
};

class LumenUniform : public LumenShader, public ::testing::WithParamInterface<UniformCase>
{
};
} // namespace

TEST_P(LumenUniform, ReachesTheProgramWithItsShape)
{
    const UniformCase& l_case = GetParam();
    // For IntVector2 the fragment becomes vec4(vec3(vec2(u) / 255.0, 0.0), 1.0), so the integer 64
    // shows as level 64.
    const SharedPtr<ShaderProgram> l_pProgram = Program(
        g_vertexText, std::string("#version 120\nuniform ") + l_case.m_type +
                          " u;\nvoid main() { gl_FragColor = vec4(" + l_case.m_colour + ", 1.0); }\n");
    SharedPtr<UniformVariable> l_pVariable(l_case.m_make());
    // Must equal the name declared in the fragment text, since GL looks uniforms up by name.
    l_pVariable->SetName("u");
    l_pVariable->SetValue(l_case.m_value);
    l_pProgram->AddUniformVariable(l_pVariable);
    const GeometryPtr l_pCube = DrawnBy(l_pProgram);
    // Allows for rounding: 0.5 is 127.5 of 255 and may be stored as 127 or 128.
    EXPECT_TRUE(Near(Centre(), l_case.m_expected, 2));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, LumenUniform, ::testing::ValuesIn(g_uniformCases),
                         [](const ::testing::TestParamInfo<UniformCase>& p_info)
                         { return p_info.param.m_name; });
