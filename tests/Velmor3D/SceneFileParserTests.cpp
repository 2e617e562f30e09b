/*
 * Feeds short scene texts to the parser and compares the fault lines of the log, then looks at
 * what reached the main scene. A parse fills a scratch scene, TmpScene, whose content is merged
 * into MainScene at the end, so several tests check both. Two tables drive most of the cases: one
 * of whole files with their expected faults, one of single handlers called on a context that holds
 * no object. The remaining tests cover the frame of log lines, reuse of a parser, renaming on
 * merge, long lines and the folder a relative name is taken from.
 */
#include "SceneFileEngine.h"

#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/SceneNode.h>
#include <Velmor3D/scene_file/MaterialParsers.h>
#include <Velmor3D/scene_file/MeshParsers.h>
#include <Velmor3D/scene_file/SceneParsers.h>
#include <VelmorUtils/File.h>

#include <filesystem>
#include <string>
#include <vector>

using Velmor3D::ParserFunction;
using Velmor3D::SceneFileContext;
using Velmor3D::SceneFileContextPtr;
using Velmor3D::SceneFileParser;
using Velmor3D::SceneManager;
using Point3 = Velmor::Math::Point<float, 3>;

namespace
{
// One scene text and the fault lines it must log. The name also becomes the name of the test, so
// it has to be unique in the table and free of spaces and punctuation.
struct FileCase
{
    const char* m_name;
    const char* m_text;
    // Complete lines in the order they are logged, empty for a text without faults. The mark
    // <folder> takes the place of the scratch folder, which is known only when the test runs.
    std::vector<std::string> m_faults;
};

// googletest finds this overload by argument-dependent lookup and shows the name of the case in a
// failure, not the raw bytes of the struct.
void PrintTo(const FileCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// Line numbers count from 1, and blank lines, comments and braces count too. In
// PrimitivesBeyondTheBudgetOfAFile the bound is shared by the objects of one file: the torus takes
// 2 * 256 * 256 = 131,072 faces, which leaves 393,216 of the 524,288, too few for the sphere of
// the second object. A block that fails to open is not skipped: its brace and its lines fall to
// the enclosing section, which is why one bad opener can log several faults.
const FileCase g_fileCases[] = {
    {"CommentsAndBlankLinesOnly", "\n   \n// a line\n/*\nobject Hidden\n// inside\n*/ ends here\n\t\n", {}},
    {"OneLineCommentHidesNothingAfterIt",
     "/* one line */\nvertex 1 2 3\n",
     {"Parser not found @ line #2 : vertex 1 2 3"}},
    {"KeywordOfAnotherSection", "vertex 1 2 3\n", {"Parser not found @ line #1 : vertex 1 2 3"}},
    {"KeywordAloneAndBlanksAround",
     "  ambient_light   0.1 0.2 0.3 1  \nambient_light\n",
     {"Error Line #2 / Wrong number of args"}},
    {"TooManyNumbers", "ambient_light 1 1 1 1 1\n", {"Warning Line #1 / More arguments than needed"}},
    {"TabsDoNotSeparateNumbers",
     "scene_node N\n{\nposition 1\t2\t3\n}\n",
     {"Error Line #3 / Wrong number of args"}},
    {"BlockWithoutBraceClosesAtOnce",
     "object Box\nparent Box\n",
     {"Parser not found @ line #2 : parent Box"}},
    {"CommentBetweenOpenerAndBrace", "scene_node N\n// why not\n{\nscale 1 1 1\n}\n", {}},
    {"CameraBlockSkippedLineByLine",
     "camera C\n{\nposition 1 2 3\n}\nvertex\n",
     {"Parser not found @ line #3 : position 1 2 3", "Parser not found @ line #5 : vertex"}},
    {"EndOfFileInsideAPass",
     "material M\n{\npass\n{\nambient 1 0 0 1\n",
     {"Error Line #5 / Parsing Error : ParseScript -> unexpected end of file"}},
    {"FailedOpenerLeavesItsLinesToTheEnclosingSection",
     "object O\n{\nmesh\n{\nsubmesh\n{\nvertex 1 2 3\n}\n}\n}\n",
     {"Error Line #5 / Mesh not initialised", "Parser not found @ line #6 : {",
      "Parser not found @ line #7 : vertex 1 2 3", "Parser not found @ line #10 : }"}},
    {"LastLinePutBackWithoutNewline", "object Box\nvertex", {"Parser not found @ line #2 : vertex"}},
    {"WindowsLineEnds",
     "scene_node N\r\n{\r\nposition 1 2 3\r\n}\r\nvertex\r\n",
     {"Parser not found @ line #5 : vertex"}},
    {"UnknownLightType",
     "light L\n{\ntype Spot_Light\nposition 1 2 3\n}\n",
     {"Error Line #3 / Unknown light type : Spot_Light",
      "Error Line #4 / Light not initialised. Have you set it's type ?"}},
    {"ControlCharactersOfALineAreEscaped",
     "bogus \x1b[2J\rline\n",
     {"Parser not found @ line #1 : bogus \\x1b[2J\\rline"}},
    {"ControlCharactersOfAValueAreEscaped",
     "light L\n{\ntype \x1b]0;title\x07\r\n}\n",
     {"Error Line #3 / Unknown light type : \\x1b]0;title\\x07"}},
    {"UnknownMeshTypeIsCaseSensitive",
     "object O\n{\nmesh\n{\ntype Cube 1 1 1\n}\n}\n",
     {"Error Line #5 / Unknown mesh type : Cube"}},
    {"UnknownVariableType",
     "material M\n{\npass\n{\nshader_program\n{\nvariable\n{\ntype double\nname x\n}\n}\n}\n}\n",
     {"Error Line #9 / Unknown variable type : double", "Error Line #10 / Variable not initialised"}},
    {"NodeThatDoesNotExist",
     "scene_node A\n{\nattach_to Nowhere\n}\n",
     {"Error Line #3 / Node Nowhere does not exist"}},
    {"NodeAttachedToItself",
     "scene_node A\n{\nattach_to A\n}\n",
     {"Error Line #3 / Node A can't be attached to A, that would make a cycle"}},
    {"NodeAttachedToItsChild",
     "scene_node A\n{\n}\nscene_node B\n{\nattach_to A\n}\nscene_node A\n{\nattach_to B\n}\n",
     {"Error Line #10 / Node A can't be attached to B, that would make a cycle"}},
    {"MaterialThatDoesNotExist",
     "object O\n{\nmesh\n{\ntype cube 1 1 1\nmaterial Nothing\n}\n}\n",
     {"Error Line #6 / Material Nothing does not exist"}},
    {"SecondTypeLine",
     "object O\n{\nmesh\n{\ntype cube 1 1 1\ntype sphere 8 1\n}\n}\n",
     {"Error Line #6 / Mesh already initialised, ignoring that type directive"}},
    {"PrimitiveWithTooFewParameters",
     "object O\n{\nmesh\n{\ntype cube 1 2\n}\n}\n",
     {"Error Line #5 / Wrong number of args"}},
    {"NegativeCount", "object O\n{\nmesh\n{\ntype sphere -5 1\n}\n}\n", {"Error Line #5 / Wrong count : -5"}},
    {"IcosahedronSubdividedThirtyTimes",
     "object O\n{\nmesh\n{\ntype icosaedron 30 1\n}\n}\n",
     {"Error Line #5 / Too many faces asked for a icosaedron, at most 524288 in a file"}},
    {"HugeSphere",
     "object O\n{\nmesh\n{\ntype sphere 100000 1\n}\n}\n",
     {"Error Line #5 / Too many faces asked for a sphere, at most 524288 in a file"}},
    // 1,020 meridians make a sphere of 1,038,360 faces.
    {"SphereCountedByItsFaces",
     "object O\n{\nmesh\n{\ntype sphere 1020 1\n}\n}\n",
     {"Error Line #5 / Too many faces asked for a sphere, at most 524288 in a file"}},
    {"PrimitivesBeyondTheBudgetOfAFile",
     "object A\n{\nmesh\n{\ntype torus 256 256 1 2\n}\n}\nobject B\n{\nmesh\n{\ntype sphere 650 1\n}\n}\n",
     {"Error Line #12 / Too many faces asked for a sphere, at most 524288 in a file"}},
    {"MeshFileOfAnotherFormat",
     "object O\n{\nmesh\n{\nfile model.obj\n}\n}\n",
     {"Error Line #5 / Can't load mesh file model.obj"}},
    {"ImageNowhere",
     "material M\n{\npass\n{\ntexture_unit\n{\nimage none.png\n}\n}\n}\n",
     {"Error Line #7 / File <folder>/none.png not found, check the relativeness of the path"}},
    {"ShaderFileNowhere",
     "material M\n{\npass\n{\nshader_program\n{\npixel_file none.frag\n}\n}\n}\n",
     {"Error Line #7 / File <folder>/none.frag not found"}},
    {"MapTypeOutOfRange",
     "material M\n{\npass\n{\ntexture_unit\n{\nmap_type 7\n}\n}\n}\n",
     {"Error Line #7 / Unknown map type : 7"}},
    {"SecondVariableType",
     "material M\n{\npass\n{\nshader_program\n{\nvariable\n{\ntype int\ntype float\n}\n}\n}\n}\n",
     {"Error Line #10 / Variable type already set"}},
    {"WrongLightKindForSpotLines",
     "light L\n{\ntype point_light\ncut_off 30\nexponent 2\norientation 0 0 0 1\n}\nlight D\n{\ntype "
     "directional\nattenuation 1 0 0\nattenuation 1 0\n}\n",
     {"Error Line #4 / Wrong type of light to apply a cut off, needs spotlight",
      "Error Line #5 / Wrong type of light to apply an exponent, needs spotlight",
      "Error Line #6 / Wrong type of light to apply an orientation, needs spotlight",
      "Error Line #11 / Wrong type of light to apply attenuation components, needs spotlight or pointlight",
      "Error Line #12 / Wrong number of args"}},
};

// Each row runs as a test of its own, so SetUp gives it an empty log and a new main scene, and no
// row sees the objects of another.
class SceneFileFaults : public SceneFileEngine, public ::testing::WithParamInterface<FileCase>
{
};

// Puts the real scratch folder into an expected line; a line without the mark comes back
// unchanged.
std::string WithFolder(std::string p_line, const std::string& p_folder)
{
    const size_t l_at = p_line.find("<folder>");
    // 8 is the length of "<folder>", and only the first mark is replaced. With the folder /tmp/a,
    // "File <folder>/none.frag not found" becomes "File /tmp/a/none.frag not found".
    return l_at == std::string::npos ? p_line : p_line.replace(l_at, 8, p_folder);
}
} // namespace

// Faults in the text do not make ParseFile fail: it answers true for every row, even when the file
// ends inside a block. The log alone tells the rows apart, and since the whole list is compared,
// an additional fault or another order fails as well.
TEST_P(SceneFileFaults, LogsEachFaultAndGoesOn)
{
    ASSERT_TRUE(Parse(GetParam().m_text));
    std::vector<std::string> l_expected;
    for (const std::string& l_line : GetParam().m_faults)
    {
        l_expected.push_back(WithFolder(l_line, m_folder.string()));
    }
    EXPECT_EQ(FaultLines(), l_expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SceneFileFaults, ::testing::ValuesIn(g_fileCases),
                         [](const ::testing::TestParamInfo<FileCase>& p_info)
                         { return p_info.param.m_name; });

TEST_F(SceneFileEngine, ParseIsFramedByTwoLinesAndMergesTheScratchScene)
{
    ASSERT_TRUE(Parse("scene_node N\n{\nposition 1 2 3\n}\nobject Box\n{\nparent N\n}\n", "frame.vscn"));
    const std::vector<std::string> l_lines = LogLines();
    // front() and back() below need a line to stand on, and two lines are the least a framed parse
    // writes.
    ASSERT_GE(l_lines.size(), 2u);
    EXPECT_EQ(l_lines.front(), "SceneFileParser : Parsing scene file [frame.vscn]");
    EXPECT_EQ(l_lines.back(), "SceneFileParser : Finished parsing script [frame.vscn]");
    ASSERT_FALSE(m_pMainScene->GetNode("N").null());
    EXPECT_EQ(m_pMainScene->GetNode("N")->GetPosition(), Point3(1.0f, 2.0f, 3.0f));
    const Velmor3D::Scene::GeometryPtr l_pBox = m_pMainScene->GetGeometry("Box");
    ASSERT_FALSE(l_pBox.null());
    EXPECT_EQ(l_pBox->GetParent(), m_pMainScene->GetNode("N").get());
    // The scratch scene must be empty again after the merge, or its objects would still be there
    // when the next file is parsed.
    EXPECT_EQ(SceneManager::GetElementByName("TmpScene")->GetNbGeometries(), 0u);
    EXPECT_TRUE(SceneManager::GetElementByName("TmpScene")->GetNode("N").null());
}

TEST_F(SceneFileEngine, UnclosedObjectStaysOutOfTheScene)
{
    ASSERT_TRUE(Parse("object Box\n{\nmesh\n{\ntype cube 1 1 1\n}\n"));
    EXPECT_EQ(FaultLines(), std::vector<std::string>{
                                "Error Line #6 / Parsing Error : ParseScript -> unexpected end of file"});
    EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
}

TEST_F(SceneFileEngine, FileThatCannotBeOpenedIsNamedInTheLogAndNotCreated)
{
    const std::string l_path = PathOf("missing.vscn");
    EXPECT_FALSE(SceneFileParser().ParseFile(l_path));
    // Opening a file in a writing mode would create it, so the folder is checked as well as the
    // answer.
    EXPECT_FALSE(std::filesystem::exists(l_path));
    // The comparison takes in the whole log: a file that does not open gets neither of the two
    // framing lines.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"SceneFileParser : Can't open file [" + l_path + "]"});
}

// Two files with the same names loaded into one scene: the second one's objects come under renamed keys,
// and everything both files describe is drawn.
TEST_F(SceneFileEngine, ASecondFileOfTheSameNamesIsDrawnBesideTheFirst)
{
    // Box hangs two nodes deep and Loose directly on the root, so the merge has to handle both a
    // parent that is renamed with its file and one that both files share.
    const std::string l_text = "scene_node Base\n{\n}\nscene_node Arm\n{\nattach_to Base\n}\n"
                               "object Box\n{\nparent Arm\nmesh\n{\ntype cube 1 1 1\n}\n}\n"
                               "object Loose\n{\nparent RootNode\nmesh\n{\ntype plane 1 1 1 1\n}\n}\n"
                               "light Lamp\n{\ntype point_light\n}\n";
    // Counts the calls to one renderer function during a single frame. The lists are rebuilt
    // first, since a parse may have added objects, and the recorder is cleared after that so that
    // calls made while building are not counted.
    const auto l_drawn = [this](const std::string& p_function)
    {
        m_pMainScene->CreateList(Velmor3D::eFlat, false);
        CallRecorder::Instance().Clear();
        m_pMainScene->Render(Velmor3D::eTriangles, 0.0f);
        return CallRecorder::Instance().CallsTo(p_function).size();
    };
    ASSERT_TRUE(Parse(l_text, "first.vscn"));
    const size_t l_draws = l_drawn("SubmeshRenderer::Draw");
    // At least one draw each for the cube and the plane; without this bound, 0 draws would satisfy
    // the doubled count below.
    ASSERT_GE(l_draws, 2u);
    ASSERT_TRUE(Parse(l_text, "second.vscn"));
    EXPECT_EQ(l_drawn("SubmeshRenderer::Draw"), 2 * l_draws);
    EXPECT_EQ(l_drawn("LightRenderer::Enable"), 2u);
    // The second Arm must hang on the second Base. A link kept by its old name would lead to the
    // Base of the first file.
    EXPECT_EQ(m_pMainScene->GetNode("TmpScene_Arm")->GetParent(),
              m_pMainScene->GetNode("TmpScene_Base").get());
    EXPECT_EQ(m_pMainScene->GetGeometry("TmpScene_Loose")->GetParent(), m_pMainScene->GetRootNode().get());
    EXPECT_EQ(m_pMainScene->GetGeometry("Loose")->GetParent(), m_pMainScene->GetRootNode().get());
}

TEST_F(SceneFileEngine, LongLineIsReadWhole)
{
    // Far longer than a usual fixed line buffer. If the line were cut, the node would have a
    // shorter name, and the rest of it would be read as a line of its own.
    const std::string l_name(5000, 'n');
    ASSERT_TRUE(Parse("scene_node " + l_name + "\n{\nposition 4 5 6\n}\n"));
    EXPECT_TRUE(FaultLines().empty());
    ASSERT_FALSE(m_pMainScene->GetNode(l_name).null());
    EXPECT_EQ(m_pMainScene->GetNode(l_name)->GetPosition()[2], 6.0f);
}

TEST_F(SceneFileEngine, EachParseStartsAtLineOneAtRoot)
{
    const std::string l_path = PathOf("twice.vscn");
    WriteBytes(l_path, "\nscene_node N\n{\nvertex\n");
    // One parser for both runs, unlike Parse, which makes a new one for each call. A section or a
    // line count carried over would change the second pair of faults, for instance to a line #8.
    SceneFileParser l_parser;
    ASSERT_TRUE(l_parser.ParseFile(l_path));
    ASSERT_TRUE(l_parser.ParseFile(l_path));
    const std::vector<std::string> l_once = {
        "Parser not found @ line #4 : vertex",
        "Error Line #4 / Parsing Error : ParseScript -> unexpected end of file"};
    std::vector<std::string> l_twice = l_once;
    l_twice.insert(l_twice.end(), l_once.begin(), l_once.end());
    EXPECT_EQ(FaultLines(), l_twice);
}

TEST_F(SceneFileEngine, WithoutMainSceneNothingIsKept)
{
    // The fixture's own handle goes first, then the manager's scenes, so that the parser finds no
    // MainScene to merge into.
    m_pMainScene.reset();
    SceneManager::Clear();
    ASSERT_TRUE(Parse("scene_node N\n{\n}\n", "alone.vscn"));
    // The parse still answers true; the last line of the log is the only sign that the content was
    // dropped.
    EXPECT_EQ(LogLines().back(), "SceneFileParser : No scene MainScene to take what [alone.vscn] holds");
    EXPECT_TRUE(SceneManager::GetElementByName("TmpScene")->GetNode("N").null());
}

TEST_F(SceneFileEngine, FileWithoutFolderIsInTheWorkingFolder)
{
    SceneFileContext l_context;
    Velmor::Utils::File l_file(PathOf("scene.vscn"), Velmor::Utils::File::eWrite);
    // The context is given the address of a local file, which therefore has to live as long as the
    // context uses it.
    l_context.m_pFile = &l_file;
    EXPECT_EQ(l_context.InFileFolder("a.png"), m_folder.string() + "/a.png");
    Velmor::Utils::File l_bare("scene.vscn", Velmor::Utils::File::eRead);
    l_context.m_pFile = &l_bare;
    // A name without a folder part gives "./", a path relative to the working folder.
    EXPECT_EQ(l_context.InFileFolder("a.png"), "./a.png");
}

namespace
{
// A section handler and the fault it logs when the object it works on is missing. The fault is
// only the text after "Error Line #7 / ", which the test puts in front.
struct HandlerCase
{
    const char* m_name;
    ParserFunction m_handler;
    const char* m_fault;
};

void PrintTo(const HandlerCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// A handler called outside any block: each says which object it misses and opens nothing.
const HandlerCase g_handlerCases[] = {
    {"RootObject", Velmor3D::Parser_RootObject, "No scene initialised. Enter a scene name"},
    {"RootAmbientLight", Velmor3D::Parser_RootAmbientLight, "No scene initialised. Enter a scene name"},
    {"LightPosition", Velmor3D::Parser_LightPosition, "Light not initialised. Have you set it's type ?"},
    {"NodeScale", Velmor3D::Parser_NodeScale, "Scene node not initialised."},
    {"ObjectParent", Velmor3D::Parser_ObjectParent, "Geometry not initialised."},
    {"MeshSubmesh", Velmor3D::Parser_MeshSubmesh, "Mesh not initialised"},
    {"SubmeshVertex", Velmor3D::Parser_SubmeshVertex, "Submesh not initialised"},
    {"SubmeshSmoothingGroup", Velmor3D::Parser_SubmeshSmoothingGroup, "Submesh not initialised"},
    {"SmoothingGroupFace", Velmor3D::Parser_SmoothingGroupFace, "Smoothing Group not initialised"},
    {"MaterialPass", Velmor3D::Parser_MaterialPass, "Material not initialised"},
    {"PassDiffuse", Velmor3D::Parser_PassDiffuse, "Pass not initialised."},
    {"PassTextureUnit", Velmor3D::Parser_PassTextureUnit, "Pass not initialised"},
    {"PassShader", Velmor3D::Parser_PassShader, "Pass not initialised"},
    {"UnitColour", Velmor3D::Parser_UnitColour, "Texture Unit not initialised"},
    {"ShaderVertexFile", Velmor3D::Parser_ShaderVertexFile, "GPU Program not initialised"},
    {"ShaderVariable", Velmor3D::Parser_ShaderVariable, "GPU Program not initialised"},
    {"ShaderVariableValue", Velmor3D::Parser_ShaderVariableValue, "Variable not initialised"},
};

// Uses the scene fixture for its log; the handlers are called directly, without a file or a parser
// around them.
class UninitialisedHandlers : public SceneFileEngine, public ::testing::WithParamInterface<HandlerCase>
{
};
} // namespace

TEST_P(UninitialisedHandlers, LogAndOpenNothing)
{
    const SceneFileContextPtr l_pContext(new SceneFileContext);
    // A number set by hand, so that its appearance in the message shows that the handler takes the
    // line from the context.
    l_pContext->m_ui64Line = 7;
    // Any section other than the one a handler would open will do; it must still be in force
    // afterwards, also for the handlers that normally open a block.
    l_pContext->m_eSection = SceneFileContext::eSECTION_PASS;
    Velmor::String l_value = "1 2 3 4";
    // False tells that no block was opened. Four numbers are a value that colour and position
    // lines can read, but the missing object is what gets reported.
    EXPECT_FALSE(GetParam().m_handler(l_value, l_pContext));
    EXPECT_EQ(l_pContext->m_eSection, SceneFileContext::eSECTION_PASS);
    EXPECT_EQ(FaultLines(), std::vector<std::string>{std::string("Error Line #7 / ") + GetParam().m_fault});
}

INSTANTIATE_TEST_SUITE_P(Handlers, UninitialisedHandlers, ::testing::ValuesIn(g_handlerCases),
                         [](const ::testing::TestParamInfo<HandlerCase>& p_info)
                         { return p_info.param.m_name; });
