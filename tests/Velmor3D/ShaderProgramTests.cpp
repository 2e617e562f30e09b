/*
 * Checks how shader programs are created, initialised, changed by setters and released, by
 * comparing the calls that a recording render system receives and the lines written to the engine
 * log with exact expected lists. Most tests build a program through the manager, with stage
 * sources in files or in memory, run Initialise, then read the recorder, the log and the program's
 * state. The recorder and the log both accumulate, so a test clears them when it wants to judge
 * one step alone. The manager is a singleton shared by the tests, and several of them expect its
 * lists to hold nothing but their own programs. The last test runs without the recording fixture,
 * to cover an engine that has no render system.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/UniformVariable.h>
#include <VelmorUtils/File.h>

#include <RecordingEngine.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor::Utils::File;
using Velmor3D::Log;
using Velmor3D::ShaderManager;
using Velmor3D::ShaderProgram;

namespace
{
using Lines = std::vector<std::string>;

// The three sources steer the recording stages. In the case table this one compiles and links, the
// second makes its stage's Compile record 0, and the third compiles with 1 but makes Link record
// 0.
const std::string g_compiles = "void main() {}\n";
const std::string g_compileError = "COMPILE_ERROR\n";
const std::string g_linkError = "LINK_ERROR\n";
// A stage whose file is named but never written.
const std::string g_missing = "<missing>";

// Fixture shared by the program and manager tests. It sends the engine log into the test's own
// folder and turns recorded calls and log lines into plain strings, so that a whole run can be
// compared as one list.
class ShaderProgramTest : public RecordingEngine
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the log path lies in the folder it provides.
        RecordingEngine::SetUp();
        Log::SetFileName(PathOf("engine.log"));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: Log stops naming a file in the test's folder before the
        // base fixture is torn down.
        Log::SetFileName("");
        RecordingEngine::TearDown();
    }

    // The file named after the stage, written with the source unless the source is empty or missing.
    std::string StageFile(const std::string& p_stage, const std::string& p_source) const
    {
        // An empty source yields an empty name, which the program takes as a stage that has no
        // file, whereas a missing source yields a real name with nothing behind it. The tests
        // depend on the difference: the first stage is skipped, the second fails to load.
        if (p_source.empty())
        {
            return std::string();
        }
        const std::string l_path = PathOf(p_stage + ".glsl");
        // Nothing is deleted here, so a missing stage is only missing if the test has not already
        // written a file for that stage.
        if (p_source != g_missing)
        {
            WriteBytes(l_path, p_source);
        }
        return l_path;
    }

    // Creates the program through the manager, which therefore also holds a reference to it. The
    // files are written before creation, but their loading is only recorded once Initialise runs.
    SharedPtr<ShaderProgram> FromFiles(const std::string& p_vertex, const std::string& p_fragment,
                                       const std::string& p_geometry)
    {
        SharedPtr<ShaderProgram> l_pProgram = ShaderManager::GetSingleton().CreateShaderProgramFromFiles(
            StageFile("vertex", p_vertex), StageFile("fragment", p_fragment),
            StageFile("geometry", p_geometry));
        // Drops the recorded CreateShaderProgram call, so that the expected lists start with what
        // Initialise does. A test that wants to see the creation call has to use the manager
        // directly.
        CallRecorder::Instance().Clear();
        return l_pProgram;
    }

    // Starts from a program without file names and fills in the texts, since it is the text
    // setters that switch a program to memory.
    SharedPtr<ShaderProgram> FromMemory(const std::string& p_vertex, const std::string& p_fragment,
                                        const std::string& p_geometry)
    {
        SharedPtr<ShaderProgram> l_pProgram = FromFiles("", "", "");
        l_pProgram->SetVertexText(p_vertex);
        l_pProgram->SetFragmentText(p_fragment);
        // Must come before SetGeometryText, which changes nothing while the program has no
        // geometry stage. With the two swapped, the geometry text would be lost.
        l_pProgram->UsesGeometryShader(!p_geometry.empty());
        l_pProgram->SetGeometryText(p_geometry);
        return l_pProgram;
    }

    // Paths are shown relative to the test's folder.
    std::string Relative(std::string p_text) const
    {
        // The trailing slash is part of what is erased, so a path to vertex.glsl in the folder
        // becomes just "vertex.glsl".
        const std::string l_folder = m_folder.string() + "/";
        // The search resumes at the position of the erased text, because what followed it has
        // moved there. Each pass shortens the string, so the loop ends.
        for (size_t l_at = p_text.find(l_folder); l_at != std::string::npos;
             l_at = p_text.find(l_folder, l_at))
        {
            p_text.erase(l_at, l_folder.size());
        }
        return p_text;
    }

    // Each call the plug-in received as "function arguments".
    Lines Calls() const
    {
        Lines l_calls;
        for (const RecordedCall& l_call : CallRecorder::Instance().Calls())
        {
            std::string l_text = l_call.m_function + " " + l_call.m_arguments;
            // A call without arguments would otherwise end in the separating space:
            // "RenderSystem::CreateVertexShader " is cut to "RenderSystem::CreateVertexShader".
            // Trailing empty arguments are trimmed in the same way.
            l_text.erase(l_text.find_last_not_of(' ') + 1);
            l_calls.push_back(Relative(l_text));
        }
        return l_calls;
    }

    // Reads the whole file again at each call, so the result holds everything logged since SetUp
    // or the last ClearLog, not just what is new since the previous call.
    Lines LogLines() const
    {
        Lines l_lines;
        std::istringstream l_stream(ReadBytes(PathOf("engine.log")));
        for (std::string l_line; std::getline(l_stream, l_line);)
        {
            l_lines.push_back(Relative(l_line));
        }
        return l_lines;
    }

    // Naming the same file again starts the log afresh; the test that uses this expects only the
    // lines written afterwards.
    void ClearLog() const { Log::SetFileName(PathOf("engine.log")); }
};

// One row of the Initialise table. The rows are filled by position, so a field added or moved here
// has to be matched in each of them. In each row exactly one of the last three flags is true: the
// program linked, failed for good, or will try again.
struct InitialiseCase
{
    // Becomes part of the test's name, so it has to be unique and limited to letters, digits and
    // underscores.
    const char* m_name;
    bool m_bFromMemory;
    std::string m_vertex;
    std::string m_fragment;
    std::string m_geometry;
    // The complete list of calls in order, so an extra, absent or reordered call fails the case.
    Lines m_calls;
    Lines m_log;
    bool m_bLinked;
    // True only for failures that stop later attempts: in the table, compile and link errors of
    // programs loaded from files. The same errors from memory, and files that cannot be loaded,
    // leave it false.
    bool m_bError;
    // Whether the next Initialise runs the same calls again.
    bool m_bRetried;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// InitialiseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const InitialiseCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// Adds nothing to the fixture; the separate type gives the manager tests a suite name of their
// own.
class ShaderManagerTest : public ShaderProgramTest
{
};

// Joins the fixture with the parameter interface, which is what provides GetParam in the TEST_P
// body.
class ShaderProgramInitialise : public ShaderProgramTest, public ::testing::WithParamInterface<InitialiseCase>
{
};

const std::string g_createVertex = "RenderSystem::CreateVertexShader";
const std::string g_createFragment = "RenderSystem::CreateFragmentShader";
// Also passed to CallsTo as a function name, which works because the call is recorded without
// arguments.
const std::string g_createGeometry = "RenderSystem::CreateGeometryShader";
const std::string g_fileVertex = "ShaderObject::LoadFromFile vertex vertex.glsl";
const std::string g_fileFragment = "ShaderObject::LoadFromFile fragment fragment.glsl";
const std::string g_fileGeometry = "ShaderObject::LoadFromFile geometry geometry.glsl";
// The memory variants carry only the stage, as there is no file name to report.
const std::string g_memoryVertex = "ShaderObject::LoadFromMemory vertex";
const std::string g_memoryFragment = "ShaderObject::LoadFromMemory fragment";
const std::string g_memoryGeometry = "ShaderObject::LoadFromMemory geometry";
// The final digit is the recorded result: after a 1 the sequence goes on, after a 0 it stops.
const std::string g_vertexCompiled = "ShaderObject::Compile vertex 1";
const std::string g_fragmentCompiled = "ShaderObject::Compile fragment 1";
const std::string g_geometryCompiled = "ShaderObject::Compile geometry 1";
const std::string g_linked = "ShaderProgram::Link 1";
const std::string g_notLinked = "ShaderProgram::Link 0";

const std::string g_fileVertexLog = "ShaderProgram :: LoadfromFile - ***Vertex Shader compiled successfully";
// Log lines are compared character by character, so the capital F in LoadFromFile, which the other
// messages don't have, is part of the expected text.
const std::string g_fileFragmentLog =
    "ShaderProgram :: LoadFromFile - ***Fragment Shader compiled successfully";
const std::string g_fileGeometryLog =
    "ShaderProgram :: LoadfromFile - ***Geometry Shader compiled successfully";
const std::string g_fileLinkedLog = "ShaderProgram :: LoadfromFile - ***Program Linked successfully";
const std::string g_memoryVertexLog =
    "ShaderProgram :: LoadfromMemory - ***Vertex Shader compiled successfully";
const std::string g_memoryFragmentLog =
    "ShaderProgram :: LoadfromMemory - ***Fragment Shader compiled successfully";
const std::string g_memoryGeometryLog =
    "ShaderProgram :: LoadfromMemory - ***Geometry Shader compiled successfully";
const std::string g_memoryLinkedLog = "ShaderProgram :: LoadfromMemory - ***Program Linked successfully";

// The rows share one sequence: create the stage objects, load them all, compile them in turn, then
// link, stopping at the first failure. In MissingFragmentFileIsRetried, for instance, the vertex
// file loads but the fragment file does not, so nothing is compiled and the log holds only the
// load failure. The vertex and fragment objects are created even for a stage without a file; the
// geometry object only when that stage is used. The rows copy the strings above, which must stay
// defined earlier in the file to be initialised first.
const InitialiseCase g_initialiseCases[] = {
    {"LinksFromFiles",
     false,
     g_compiles,
     g_compiles,
     "",
     {g_createVertex, g_createFragment, g_fileVertex, g_fileFragment, g_vertexCompiled, g_fragmentCompiled,
      g_linked},
     {g_fileVertexLog, g_fileFragmentLog, g_fileLinkedLog},
     true,
     false,
     false},
    {"LinksFromMemory",
     true,
     g_compiles,
     g_compiles,
     "",
     {g_createVertex, g_createFragment, g_memoryVertex, g_memoryFragment, g_vertexCompiled,
      g_fragmentCompiled, g_linked},
     {g_memoryVertexLog, g_memoryFragmentLog, g_memoryLinkedLog},
     true,
     false,
     false},
    {"LinksAGeometryStageFromFiles",
     false,
     g_compiles,
     g_compiles,
     g_compiles,
     {g_createVertex, g_createFragment, g_createGeometry, g_fileVertex, g_fileFragment, g_fileGeometry,
      g_vertexCompiled, g_fragmentCompiled, g_geometryCompiled, g_linked},
     {g_fileVertexLog, g_fileFragmentLog, g_fileGeometryLog, g_fileLinkedLog},
     true,
     false,
     false},
    {"LinksAGeometryStageFromMemory",
     true,
     g_compiles,
     g_compiles,
     g_compiles,
     {g_createVertex, g_createFragment, g_createGeometry, g_memoryVertex, g_memoryFragment, g_memoryGeometry,
      g_vertexCompiled, g_fragmentCompiled, g_geometryCompiled, g_linked},
     {g_memoryVertexLog, g_memoryFragmentLog, g_memoryGeometryLog, g_memoryLinkedLog},
     true,
     false,
     false},
    {"VertexCompileErrorFromFilesIsFinal",
     false,
     g_compileError,
     g_compiles,
     "",
     {g_createVertex, g_createFragment, g_fileVertex, g_fileFragment, "ShaderObject::Compile vertex 0"},
     {"ShaderProgram :: LoadfromFile - ***COMPILER ERROR (Vertex Shader : vertex.glsl)"},
     false,
     true,
     false},
    {"FragmentCompileErrorFromFilesIsFinal",
     false,
     g_compiles,
     g_compileError,
     "",
     {g_createVertex, g_createFragment, g_fileVertex, g_fileFragment, g_vertexCompiled,
      "ShaderObject::Compile fragment 0"},
     {g_fileVertexLog, "ShaderProgram :: LoadfromFile - ***COMPILER ERROR (Fragment Shader : fragment.glsl)"},
     false,
     true,
     false},
    {"GeometryCompileErrorFromFilesIsFinal",
     false,
     g_compiles,
     g_compiles,
     g_compileError,
     {g_createVertex, g_createFragment, g_createGeometry, g_fileVertex, g_fileFragment, g_fileGeometry,
      g_vertexCompiled, g_fragmentCompiled, "ShaderObject::Compile geometry 0"},
     {g_fileVertexLog, g_fileFragmentLog,
      "ShaderProgram :: LoadfromFile - ***COMPILER ERROR (Geometry Shader : geometry.glsl)"},
     false,
     true,
     false},
    {"VertexCompileErrorFromMemoryIsRetried",
     true,
     g_compileError,
     g_compiles,
     "",
     {g_createVertex, g_createFragment, g_memoryVertex, g_memoryFragment, "ShaderObject::Compile vertex 0"},
     {"ShaderProgram :: LoadfromMemory - ***COMPILER ERROR (Vertex Shader)"},
     false,
     false,
     true},
    {"FragmentCompileErrorFromMemoryIsRetried",
     true,
     g_compiles,
     g_compileError,
     "",
     {g_createVertex, g_createFragment, g_memoryVertex, g_memoryFragment, g_vertexCompiled,
      "ShaderObject::Compile fragment 0"},
     {g_memoryVertexLog, "ShaderProgram :: LoadfromMemory - ***COMPILER ERROR (Fragment Shader)"},
     false,
     false,
     true},
    {"GeometryCompileErrorFromMemoryIsRetried",
     true,
     g_compiles,
     g_compiles,
     g_compileError,
     {g_createVertex, g_createFragment, g_createGeometry, g_memoryVertex, g_memoryFragment, g_memoryGeometry,
      g_vertexCompiled, g_fragmentCompiled, "ShaderObject::Compile geometry 0"},
     {g_memoryVertexLog, g_memoryFragmentLog,
      "ShaderProgram :: LoadfromMemory - ***COMPILER ERROR (Geometry Shader)"},
     false,
     false,
     true},
    {"LinkErrorFromFilesIsFinal",
     false,
     g_compiles,
     g_linkError,
     "",
     {g_createVertex, g_createFragment, g_fileVertex, g_fileFragment, g_vertexCompiled, g_fragmentCompiled,
      g_notLinked},
     {g_fileVertexLog, g_fileFragmentLog, "ShaderProgram :: LoadfromFile - **LINKER ERROR"},
     false,
     true,
     false},
    {"LinkErrorFromMemoryIsRetried",
     true,
     g_compiles,
     g_linkError,
     "",
     {g_createVertex, g_createFragment, g_memoryVertex, g_memoryFragment, g_vertexCompiled,
      g_fragmentCompiled, g_notLinked},
     {g_memoryVertexLog, g_memoryFragmentLog, "ShaderProgram :: LoadfromMemory - **LINKER ERROR"},
     false,
     false,
     true},
    {"MissingVertexFileIsRetried",
     false,
     g_missing,
     g_compiles,
     "",
     {g_createVertex, g_createFragment, g_fileVertex},
     {"ShaderProgram :: LoadfromFile - can't load vertex shader"},
     false,
     false,
     true},
    {"MissingFragmentFileIsRetried",
     false,
     g_compiles,
     g_missing,
     "",
     {g_createVertex, g_createFragment, g_fileVertex, g_fileFragment},
     {"ShaderProgram :: LoadfromFile - can't load fragment shader"},
     false,
     false,
     true},
    {"MissingGeometryFileIsRetried",
     false,
     g_compiles,
     g_compiles,
     g_missing,
     {g_createVertex, g_createFragment, g_createGeometry, g_fileVertex, g_fileFragment, g_fileGeometry},
     {"ShaderProgram :: LoadfromFile - can't load geometry shader"},
     false,
     false,
     true},
    {"StagesWithoutAFileAreNeitherLoadedNorCompiled",
     false,
     g_compiles,
     "",
     "",
     {g_createVertex, g_createFragment, g_fileVertex, g_vertexCompiled, g_linked},
     {g_fileVertexLog, g_fileLinkedLog},
     true,
     false,
     false},
};
} // namespace

// Runs Initialise twice for each row: the first run is compared in full, the second shows whether
// the outcome was final.
TEST_P(ShaderProgramInitialise, DrivesThePlugInAndLogs)
{
    const InitialiseCase& l_case = GetParam();
    const SharedPtr<ShaderProgram> l_pProgram =
        l_case.m_bFromMemory ? FromMemory(l_case.m_vertex, l_case.m_fragment, l_case.m_geometry)
                             : FromFiles(l_case.m_vertex, l_case.m_fragment, l_case.m_geometry);
    // Checked first, because a program in the wrong mode would make all the later comparisons
    // meaningless.
    ASSERT_EQ(l_pProgram->IsFromMemory(), l_case.m_bFromMemory);
    l_pProgram->Initialise();
    EXPECT_EQ(Calls(), l_case.m_calls);
    EXPECT_EQ(LogLines(), l_case.m_log);
    EXPECT_EQ(l_pProgram->IsLinked(), l_case.m_bLinked);
    EXPECT_EQ(l_pProgram->IsError(), l_case.m_bError);
    EXPECT_EQ(l_pProgram->UsesGeometryShader(), !l_case.m_geometry.empty());
    // The program exposes its stage objects only after a successful link. A stage that compiled
    // before a later one failed is still reported as null.
    EXPECT_EQ(l_pProgram->GetVertexProgram().null(), !l_case.m_bLinked);
    EXPECT_EQ(l_pProgram->GetFragmentProgram().null(), !l_case.m_bLinked);
    // Null for either of two reasons: the program did not link, or it has no geometry stage.
    EXPECT_EQ(l_pProgram->GetGeometryProgram().null(), !l_case.m_bLinked || l_case.m_geometry.empty());

    // Without this the second list would begin with the calls of the first run.
    CallRecorder::Instance().Clear();
    l_pProgram->Initialise();
    // A linked or finally failed program makes no calls at all. A retried one repeats the same
    // list, because its sources have not changed in between.
    EXPECT_EQ(Calls(), l_case.m_bRetried ? l_case.m_calls : Lines());
}

// Names each case after its row instead of its index, so a failure can be traced to the table at
// once.
INSTANTIATE_TEST_SUITE_P(Cases, ShaderProgramInitialise, ::testing::ValuesIn(g_initialiseCases),
                         [](const auto& p_info) { return std::string(p_info.param.m_name); });

TEST_F(ShaderProgramTest, EmptyGeometryFileNameMeansNoGeometryStage)
{
    const SharedPtr<ShaderProgram> l_pProgram = FromFiles(g_compiles, g_compiles, "");
    // Asks for the stage although no geometry file was named. After Initialise the flag reads
    // false again, and no geometry object was created.
    l_pProgram->UsesGeometryShader(true);
    l_pProgram->Initialise();
    EXPECT_TRUE(l_pProgram->IsLinked());
    EXPECT_FALSE(l_pProgram->UsesGeometryShader());
    EXPECT_TRUE(l_pProgram->GetGeometryProgram().null());
    EXPECT_TRUE(CallRecorder::Instance().CallsTo(g_createGeometry).empty());
}

TEST_F(ShaderProgramTest, GeometrySettersChangeNothingWithoutAGeometryStage)
{
    const SharedPtr<ShaderProgram> l_pProgram = FromFiles(g_compiles, g_compiles, "");
    l_pProgram->Initialise();
    ASSERT_TRUE(l_pProgram->IsLinked());
    // The file really exists here, so the empty name and text expected below come from the unused
    // stage and not from a failed read.
    l_pProgram->SetGeometryFile(StageFile("geometry", g_compiles));
    l_pProgram->SetGeometryText(g_compiles);
    EXPECT_EQ(l_pProgram->GetGeometryFile(), "");
    EXPECT_EQ(l_pProgram->GetGeometryText(), "");
    EXPECT_FALSE(l_pProgram->IsFromMemory());
    // The vertex and fragment setters undo the link; an ignored geometry setter must leave it
    // alone.
    EXPECT_TRUE(l_pProgram->IsLinked());
}

TEST_F(ShaderProgramTest, TextSetterEmptiesTheFileNameAndSwitchesToMemory)
{
    const SharedPtr<ShaderProgram> l_pProgram = FromFiles(g_compiles, g_compiles, "");
    l_pProgram->Initialise();
    ASSERT_TRUE(l_pProgram->IsLinked());
    l_pProgram->SetVertexText(g_compiles);
    EXPECT_EQ(l_pProgram->GetVertexFile(), "");
    EXPECT_EQ(l_pProgram->GetVertexText(), g_compiles);
    // Only the stage that was set loses its file name. The fragment stage keeps its own, even
    // though the program as a whole now works from memory.
    EXPECT_EQ(Relative(l_pProgram->GetFragmentFile()), "fragment.glsl");
    EXPECT_TRUE(l_pProgram->IsFromMemory());
    // The link has to be undone for the next Initialise to do anything, since a linked program
    // makes no calls.
    EXPECT_FALSE(l_pProgram->IsLinked());

    CallRecorder::Instance().Clear();
    ClearLog();
    l_pProgram->Initialise();
    // Both objects are created again, but the fragment stage has no text and is therefore neither
    // loaded nor compiled. The program still links with the vertex stage alone.
    EXPECT_EQ(Calls(), (Lines{g_createVertex, g_createFragment, g_memoryVertex, g_vertexCompiled, g_linked}))
        << "the fragment file is not read into its text";
    EXPECT_EQ(LogLines(), (Lines{g_memoryVertexLog, g_memoryLinkedLog}));
}

TEST_F(ShaderProgramTest, FileSetterReadsAnExistingFileAndKeepsTheTextOfAMissingOne)
{
    const SharedPtr<ShaderProgram> l_pProgram = FromMemory(g_compiles, g_compiles, "");
    l_pProgram->Initialise();
    ASSERT_TRUE(l_pProgram->IsLinked());

    // FromMemory wrote no files, so this name really has nothing behind it.
    const std::string l_missing = StageFile("vertex", g_missing);
    l_pProgram->SetVertexFile(l_missing);
    EXPECT_EQ(l_pProgram->GetVertexFile(), l_missing);
    // The name changes although nothing could be read, while the old text stays and the program
    // remains in memory mode.
    EXPECT_EQ(l_pProgram->GetVertexText(), g_compiles);
    EXPECT_TRUE(l_pProgram->IsFromMemory());
    EXPECT_FALSE(l_pProgram->IsLinked());

    const std::string l_existing = StageFile("fragment", "uniform int u;\n");
    String l_content;
    // The expected text is what File reads back, not the literal written above. The temporary File
    // is destroyed at the end of this statement, before the setter is called.
    File(l_existing, File::eRead).CopyToString(l_content);
    l_pProgram->SetFragmentFile(l_existing);
    EXPECT_EQ(l_pProgram->GetFragmentFile(), l_existing);
    EXPECT_EQ(l_pProgram->GetFragmentText(), l_content);
}

// A compile error from files is final only until a setter is called. Even a setter that names a
// file which does not exist clears the error and lets Initialise run again.
TEST_F(ShaderProgramTest, FailureFromFilesHoldsUntilASetter)
{
    const SharedPtr<ShaderProgram> l_pProgram = FromFiles(g_compiles, g_compileError, "");
    l_pProgram->Initialise();
    ASSERT_TRUE(l_pProgram->IsError());

    l_pProgram->SetVertexFile(PathOf("no-such.glsl"));
    EXPECT_FALSE(l_pProgram->IsError());
    EXPECT_FALSE(l_pProgram->IsLinked());
    CallRecorder::Instance().Clear();
    l_pProgram->Initialise();
    // The new attempt stops at the vertex file, so the fragment stage that failed earlier is not
    // even loaded.
    EXPECT_EQ(Calls(),
              (Lines{g_createVertex, g_createFragment, "ShaderObject::LoadFromFile vertex no-such.glsl"}));

    // Replaces the source that did not compile under the same name; the setters below then point
    // the program at two files that both compile.
    WriteBytes(PathOf("fragment.glsl"), g_compiles);
    l_pProgram->SetVertexFile(StageFile("vertex", g_compiles));
    l_pProgram->SetFragmentFile(PathOf("fragment.glsl"));
    l_pProgram->Initialise();
    EXPECT_TRUE(l_pProgram->IsLinked());
}

// Follows one program through a series of failures. Each attempt loads again, but a failure is
// logged only when it differs from the one before or when a setter was called in between.
TEST_F(ShaderProgramTest, AMissingFileIsLoggedOnceWhileItIsRetried)
{
    const std::string l_vertexMissing = "ShaderProgram :: LoadfromFile - can't load vertex shader";
    const std::string l_fragmentMissing = "ShaderProgram :: LoadfromFile - can't load fragment shader";
    const SharedPtr<ShaderProgram> l_pProgram = FromFiles(g_missing, g_compiles, "");
    // A pass applies its program at every frame.
    for (int l_frame = 0; l_frame < 5; ++l_frame)
    {
        l_pProgram->Initialise();
    }
    EXPECT_EQ(LogLines(), Lines{l_vertexMissing});
    const Lines l_calls = Calls();
    // Five attempts gave five load calls but a single log line, so it is the message that is held
    // back and not the attempt.
    EXPECT_EQ(std::count(l_calls.begin(), l_calls.end(), "ShaderObject::LoadFromFile vertex vertex.glsl"), 5)
        << "still retried";

    // Another failure is news.
    WriteBytes(PathOf("vertex.glsl"), g_compiles);
    // With the vertex file now present, loading gets as far as the fragment file. That is a
    // different failure, so two more attempts add exactly one line.
    std::filesystem::remove(PathOf("fragment.glsl"));
    l_pProgram->Initialise();
    l_pProgram->Initialise();
    EXPECT_EQ(LogLines(), (Lines{l_vertexMissing, l_fragmentMissing}));

    // So is the same failure after a setter.
    l_pProgram->SetFragmentFile(PathOf("fragment.glsl"));
    // The setter gave the same name as before, yet the same message appears once more: the call
    // itself makes the failure worth logging again.
    l_pProgram->Initialise();
    EXPECT_EQ(LogLines(), (Lines{l_vertexMissing, l_fragmentMissing, l_fragmentMissing}));

    WriteBytes(PathOf("fragment.glsl"), g_compiles);
    // No setter is needed this time, because a missing file is not a final error and the next
    // attempt finds the new one.
    l_pProgram->Initialise();
    EXPECT_TRUE(l_pProgram->IsLinked());
}

TEST_F(ShaderProgramTest, AddUniformVariableKeepsTheFirstOfANameAndIgnoresAnEmptyPointer)
{
    const SharedPtr<ShaderProgram> l_pProgram = FromFiles("", "", "");
    // Gives each variable its name before it is added, since the program's map is keyed by that
    // name.
    const auto l_make = [](const char* p_name)
    {
        SharedPtr<Velmor3D::UniformVariable> l_pVariable(new Velmor3D::OneUniformVariable<int>);
        l_pVariable->SetName(p_name);
        return l_pVariable;
    };
    const SharedPtr<Velmor3D::UniformVariable> l_pFirst = l_make("u_colour");
    const SharedPtr<Velmor3D::UniformVariable> l_pOther = l_make("u_scale");
    l_pProgram->AddUniformVariable(l_pFirst);
    // A second object with a name already in use. The map compared below must still hold l_pFirst
    // under it.
    l_pProgram->AddUniformVariable(l_make("u_colour"));
    l_pProgram->AddUniformVariable(SharedPtr<Velmor3D::UniformVariable>());
    l_pProgram->AddUniformVariable(l_pOther);
    EXPECT_EQ(l_pProgram->GetUniformVariables(),
              (ShaderProgram::UniformVariableMap{{"u_colour", l_pFirst}, {"u_scale", l_pOther}}));
}

TEST_F(ShaderManagerTest, CreateAsksTheRenderSystemWithTheThreeNames)
{
    // Calls the manager directly, as FromFiles would clear the call this test looks for. The three
    // files need not exist, because creation only passes the names on.
    const SharedPtr<ShaderProgram> l_pProgram =
        ShaderManager::GetSingleton().CreateShaderProgramFromFiles("a.vert", "b.frag", "c.geom");
    EXPECT_EQ(Calls(), Lines{"RenderSystem::CreateShaderProgram a.vert b.frag c.geom"}) << "not initialised";
    ASSERT_FALSE(l_pProgram.null());
    EXPECT_EQ(l_pProgram->GetVertexFile(), "a.vert");
    EXPECT_EQ(l_pProgram->GetFragmentFile(), "b.frag");
    EXPECT_EQ(l_pProgram->GetGeometryFile(), "c.geom");
    EXPECT_FALSE(l_pProgram->IsFromMemory());
    EXPECT_EQ(ShaderManager::GetSingleton().GetPrograms(), std::vector<SharedPtr<ShaderProgram>>{l_pProgram});
}

TEST_F(ShaderManagerTest, RemoveProgramQueuesOnlyTheManagersOwn)
{
    ShaderManager& l_manager = ShaderManager::GetSingleton();
    const SharedPtr<ShaderProgram> l_pOwn = FromFiles("", "", "");
    // Made by the render system without the manager, which therefore does not have it in its list.
    const SharedPtr<ShaderProgram> l_pForeign(
        Velmor3D::RenderSystem::GetSingletonPtr()->CreateShaderProgram("", "", ""));
    EXPECT_FALSE(l_manager.RemoveProgram(l_pForeign));
    EXPECT_TRUE(l_manager.GetProgramsToDelete().empty());
    EXPECT_TRUE(l_manager.RemoveProgram(l_pOwn));
    // The first removal moved the program from the active list to the deletion list, so a second
    // one finds nothing and does not queue it twice.
    EXPECT_FALSE(l_manager.RemoveProgram(l_pOwn));
    EXPECT_TRUE(l_manager.GetPrograms().empty());
    EXPECT_EQ(l_manager.GetProgramsToDelete(), std::vector<SharedPtr<ShaderProgram>>{l_pOwn});
}

// Covers the two steps of release: ClearShaders moves the active programs to the deletion list,
// and Update empties that list. Programs that the test still holds outlive both.
TEST_F(ShaderManagerTest, ClearShadersThenUpdateReleasesEveryProgramNobodyElseHolds)
{
    ShaderManager& l_manager = ShaderManager::GetSingleton();
    const SharedPtr<ShaderProgram> l_pHeld = FromFiles("", "", "");
    // Only a weak pointer is kept, so after this statement the manager has the last strong
    // reference.
    const WeakPtr<ShaderProgram> l_released = FromFiles("", "", "");
    const SharedPtr<ShaderProgram> l_pRemoved = FromFiles("", "", "");
    ASSERT_TRUE(l_manager.RemoveProgram(l_pRemoved));
    ShaderManager::ClearShaders();
    EXPECT_TRUE(l_manager.GetPrograms().empty());
    // The program removed earlier is already queued and stays in front; the others follow in order
    // of creation. The pointer from lock lives only for this statement. Kept in a variable, it
    // would hold the program alive past Update.
    EXPECT_EQ(l_manager.GetProgramsToDelete(),
              (std::vector<SharedPtr<ShaderProgram>>{l_pRemoved, l_pHeld, l_released.lock()}));
    EXPECT_FALSE(l_released.null()) << "released only by the next update";

    l_manager.Update();
    EXPECT_TRUE(l_manager.GetProgramsToDelete().empty());
    EXPECT_TRUE(l_released.null());
    // A count of one means that the test's own pointer is the last, so the manager has let go in
    // both of its lists.
    EXPECT_EQ(l_pHeld.use_count(), 1);
    EXPECT_EQ(l_pRemoved.use_count(), 1);
}

namespace
{
// A program of no plug-in, for an engine that has no render system.
class BareProgram : public ShaderProgram
{
public:
    using ShaderProgram::ShaderProgram;
    bool Link() override
    {
        // Counts the calls, so the test can tell whether Initialise got as far as linking.
        ++m_iLinks;
        return true;
    }
    void Begin() override {}
    void End() override {}
    int m_iLinks = 0;
};
} // namespace

// Uses TEST without a fixture, so no recording engine is set up and the manager has no render
// system to ask.
TEST(ShaderProgramWithoutRenderSystem, CreatesNothingAndInitialisesNothing)
{
    // A render system left over from elsewhere would make the checks below prove nothing, so the
    // test stops here in that case.
    ASSERT_EQ(Velmor3D::RenderSystem::GetSingletonPtr(), nullptr);
    EXPECT_TRUE(ShaderManager::GetSingleton().CreateShaderProgramFromFiles("a.vert", "b.frag", "").null());
    EXPECT_TRUE(ShaderManager::GetSingleton().GetPrograms().empty());

    // Built directly, because the manager returns null in this state and could not supply a
    // program to initialise.
    BareProgram l_program("a.vert", "b.frag", "");
    l_program.Initialise();
    EXPECT_EQ(l_program.m_iLinks, 0);
    EXPECT_TRUE(l_program.GetVertexProgram().null());
    // Initialise simply does nothing here: it neither links nor marks the program as failed.
    EXPECT_FALSE(l_program.IsError());
}
