/*
 * Loads real plug-in libraries through Root and Plugin and follows them from registration to
 * unloading. The fixture sends the engine log to a temporary file and clears the call recorder,
 * which shows the order in which plug-in code ran. After a failure or the end of a Root, IsLoaded
 * asks the system loader whether the library has really gone.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/Plugin.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/Path.h>

#include <CallRecorder.h>
#include <TemporaryFolder.h>

#include <dlfcn.h>

using Velmor3D::Log;
using Velmor3D::Root;

namespace
{
// The folder of the engine library, where plug-ins named without a folder are found.
std::string EngineFolder()
{
    // dladdr tells which library file an address belongs to. Log::SetFileName serves as an address
    // inside the engine library, and the file name is then cut from the path.
    Dl_info l_info{};
    dladdr(reinterpret_cast<void*>(&Log::SetFileName), &l_info);
    return Velmor::Path(l_info.dli_fname).GetPath();
}

bool IsLoaded(const std::string& p_path)
{
    // RTLD_NOLOAD gives a handle just for a library that is already loaded, so asking does not
    // load it. That handle still counts as a reference and must be closed, or the check itself
    // would keep the library in memory.
    void* l_handle = dlopen(p_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (l_handle)
    {
        dlclose(l_handle);
    }
    return l_handle != nullptr;
}

class PluginTest : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        Log::SetFileName(PathOf("engine.log"));
        CallRecorder::Instance().Clear();
    }
    void TearDown() override
    {
        // The log leaves the temporary file before the base fixture is torn down, the reverse of
        // SetUp.
        Log::SetFileName("");
        TemporaryFolder::TearDown();
    }
    std::string LogText() const { return ReadBytes(PathOf("engine.log")); }
};

// m_name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. m_stderr is just the beginning of the message, since the loader's own text after it
// varies between systems.
struct FailureCase
{
    const char* m_name;
    const char* m_file;
    const char* m_stderr;
};

void PrintTo(const FailureCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class PluginFailure : public PluginTest, public ::testing::WithParamInterface<FailureCase>
{
};
} // namespace

TEST_F(PluginTest, LoadsOncePerNameAndRegistersItsDriver)
{
    Root l_root;
    ::testing::internal::CaptureStdout();
    l_root.LoadPlugin("RecordingPlugin.so");
    // The second request for a known name does nothing: one printed line, one registration and one
    // driver remain.
    l_root.LoadPlugin("RecordingPlugin.so");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Plugin name [RecordingPlugin.so]\n");
    EXPECT_EQ(CallRecorder::Instance().CallsTo("RegisterPlugin").size(), 1u);
    ASSERT_EQ(l_root.GetRendererServer().GetDriverCount(), 1u);
    EXPECT_EQ(l_root.GetRendererServer().GetDriver(0)->GetName(), "Recording render system");
    EXPECT_TRUE(l_root.GetRendererServer().GetDriver(1).null());
    EXPECT_EQ(LogText(), "");
}

TEST_F(PluginTest, OneLibraryUnderTwoNamesRegistersTwice)
{
    Root l_root;
    l_root.LoadPlugin("RecordingPlugin.so");
    // Plug-ins are told apart by the name as given, not by the file, so the full path counts as a
    // new plug-in and registers again.
    l_root.LoadPlugin(EngineFolder() + "/RecordingPlugin.so");
    EXPECT_EQ(CallRecorder::Instance().CallsTo("RegisterPlugin").size(), 2u);
    EXPECT_EQ(l_root.GetRendererServer().GetDriverCount(), 2u);
}

TEST_P(PluginFailure, IsReportedAndRegistersNothing)
{
    const FailureCase& l_case = GetParam();
    {
        Root l_root;
        ::testing::internal::CaptureStderr();
        l_root.LoadPlugin(l_case.m_file);
        const std::string l_stderr = ::testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // a prefix.
        EXPECT_EQ(l_stderr.rfind(l_case.m_stderr, 0), 0u) << l_stderr;
        // The extra 1 stands for the closing newline, so at least one character of loader text
        // must lie between prefix and newline.
        EXPECT_GT(l_stderr.size(), std::string(l_case.m_stderr).size() + 1) << "no loader text";
        EXPECT_EQ(l_stderr.back(), '\n');
        EXPECT_EQ(l_root.GetRendererServer().GetDriverCount(), 0u);
        EXPECT_EQ(LogText(), "Root :: LoadPlugin - Fail\n");
    }
    // Checked after the Root has gone. A library that opened but lacks a needed function must have
    // been closed again.
    EXPECT_FALSE(IsLoaded(EngineFolder() + "/" + l_case.m_file));
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginFailure,
                         ::testing::Values(FailureCase{"MissingFile", "NoSuchPlugin.so",
                                                       "Error encountered while loading plugin : "},
                                           FailureCase{"WithoutGetRequiredVersion", "NoVersionPlugin.so",
                                                       "Error encountered while loading plugin factory : "},
                                           FailureCase{
                                               "WithoutRegisterPlugin", "NoRegisterPlugin.so",
                                               "Error encountered while loading plugin destroyer : "}),
                         [](const auto& p_info) { return std::string(p_info.param.m_name); });

TEST_F(PluginTest, ThrowingRegistrationLeavesNoDriverOfTheUnloadedLibrary)
{
    Root l_root;
    l_root.LoadPlugin("ThrowingPlugin.so");
    EXPECT_EQ(l_root.GetRendererServer().GetDriverCount(), 0u);
    // The driver is destroyed before the library is unloaded; afterwards its destructor's code
    // would no longer be in memory.
    EXPECT_EQ(CallRecorder::Instance().Functions(),
              (std::vector<std::string>{"RegisterPlugin", "BrokenDriver::~BrokenDriver"}));
    EXPECT_EQ(LogText(), "Root :: LoadPlugin - Fail\n");
    EXPECT_FALSE(IsLoaded(EngineFolder() + "/ThrowingPlugin.so"));
}

TEST_F(PluginTest, TheLastCopyUnloadsTheLibrary)
{
    const std::string l_path = EngineFolder() + "/RecordingPlugin.so";
    // Allocated with new so that the test chooses when each copy ends. Deleting the first must
    // leave the library loaded for the other.
    auto* l_pFirst = new Velmor3D::Plugin("RecordingPlugin.so");
    auto* l_pCopy = new Velmor3D::Plugin(*l_pFirst);
    int l_version = 0;
    l_pCopy->GetRequiredVersion(l_version);
    EXPECT_EQ(l_version, 1);
    delete l_pFirst;
    EXPECT_TRUE(IsLoaded(l_path));
    delete l_pCopy;
    EXPECT_FALSE(IsLoaded(l_path));
}

TEST_F(PluginTest, PluginConstructionFailureIsAnException)
{
    ::testing::internal::CaptureStderr();
    // Constructing a Plugin directly throws, whereas Root::LoadPlugin reports the failure and
    // returns. The capture keeps the printed error out of the test output.
    EXPECT_THROW(Velmor3D::Plugin("NoVersionPlugin.so"), Velmor::Utils::Exception);
    ::testing::internal::GetCapturedStderr();
}

TEST_F(PluginTest, RootReleasesThePluginObjectsBeforeItsCode)
{
    const std::string l_path = EngineFolder() + "/RecordingPlugin.so";
    {
        // A wanted rate of 0 gives a frame time of one second instead of a division by zero.
        Root l_root(0);
        EXPECT_EQ(Root::GetSingletonPtr(), &l_root);
        EXPECT_FLOAT_EQ(l_root.GetFrameTime(), 1.0f);
        l_root.LoadPlugin("RecordingPlugin.so");
        EXPECT_NE(l_root.GetRendererServer().GetDriver(0)->CreateRenderSystem(), nullptr);
        EXPECT_NE(Velmor3D::RenderSystem::GetSingletonPtr(), nullptr);
        EXPECT_TRUE(Velmor3D::RenderSystem::UseShaders());
        // From here the recorder sees just what the end of the Root causes: the render system is
        // cleaned up, then the driver destroyed, both while their code is still loaded.
        CallRecorder::Instance().Clear();
    }
    EXPECT_EQ(CallRecorder::Instance().Functions(),
              (std::vector<std::string>{"RenderSystem::Cleanup", "Driver::~Driver"}));
    EXPECT_EQ(Velmor3D::RenderSystem::GetSingletonPtr(), nullptr);
    EXPECT_EQ(Root::GetSingletonPtr(), nullptr);
    EXPECT_FALSE(IsLoaded(l_path));
}

TEST(Root, DefaultRateIsAThousandFramesPerSecond)
{
    Root l_root;
    EXPECT_EQ(l_root.GetWantedFPS(), 1000u);
    EXPECT_FLOAT_EQ(l_root.GetFrameTime(), 0.001f);
}
