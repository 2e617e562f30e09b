#include "ViewerSession.h"

#include <XvfbServer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace
{
const std::string c_primitives = VELMOR_SAMPLES_DIR "/primitives.vscn";

class XvfbEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_EQ(XvfbServer::StartForProgram(), ""); }
};

const ::testing::Environment* const l_pXvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

using PixelTest = std::function<bool(int, int, int)>;

int CountPixels(const ViewerSession::Picture& p_picture, const PixelTest& p_test)
{
    int l_iCount = 0;
    for (size_t i = 0; i + 2 < p_picture.m_rgb.size(); i += 3)
    {
        l_iCount += p_test(p_picture.m_rgb[i], p_picture.m_rgb[i + 1], p_picture.m_rgb[i + 2]) ? 1 : 0;
    }
    return l_iCount;
}

int CountDifferences(const ViewerSession::Picture& p_a, const ViewerSession::Picture& p_b)
{
    int l_iCount = 0;
    const size_t l_size = std::min(p_a.m_rgb.size(), p_b.m_rgb.size());
    for (size_t i = 0; i + 2 < l_size; i += 3)
    {
        l_iCount += std::equal(p_a.m_rgb.begin() + long(i), p_a.m_rgb.begin() + long(i + 3),
                               p_b.m_rgb.begin() + long(i))
                        ? 0
                        : 1;
    }
    return l_iCount;
}

std::string LogText(const ViewerSession& p_viewer)
{
    std::string l_text = "Log:\n";
    for (const std::string& l_line : p_viewer.ReadLog())
    {
        l_text += l_line + '\n';
    }
    return l_text;
}

bool IsLit(int p_r, int p_g, int p_b)
{
    return p_r + p_g + p_b > 30;
}

// The picture once the first frames are on the screen and have stopped changing.
ViewerSession::Picture GrabShown(ViewerSession& p_viewer)
{
    const auto l_end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < l_end && CountPixels(p_viewer.Grab(), IsLit) < 1000)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return p_viewer.GrabSettled();
}

bool IsRed(int p_r, int p_g, int p_b)
{
    return p_r > p_g + 60 && p_r > p_b + 60;
}

bool IsGreen(int p_r, int p_g, int p_b)
{
    return p_g > p_r + 40 && p_g > p_b + 20;
}

// A viewer started on the primitives sample, its first picture drawn.
class ViewerOnSample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_viewer.Start({c_primitives});
        ASSERT_TRUE(m_viewer.WaitForFrame()) << m_viewer.ReadOutput();
        ASSERT_TRUE(m_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [primitives.vscn]"));
        m_picture = GrabShown(m_viewer);
        m_viewer.MovePointer(m_viewer.GetCentreX(), m_viewer.GetCentreY());
    }

    void ExpectCleanExit() { ExpectEndedCleanly(m_viewer.Close()); }

    // With status 0 and no X error.
    void ExpectEndedCleanly(int p_iStatus)
    {
        EXPECT_EQ(p_iStatus, 0) << m_viewer.ReadOutput();
        EXPECT_EQ(m_viewer.ReadOutput().find("X Error"), std::string::npos) << m_viewer.ReadOutput();
    }

    ViewerSession m_viewer;
    ViewerSession::Picture m_picture;
};

TEST_F(ViewerOnSample, LogsTheStartUpAndShowsTheSampleColours)
{
    const std::vector<std::string> l_log = m_viewer.ReadLog();
    const std::vector<std::string> l_expected{
        "Initialising Velmor3D",    "Velmor3D Initialised", "Initialising RenderWindow",
        "RenderWindow Initialised", "Scene cleared",        "Mesh manager cleared",
        "Material manager cleared", c_primitives,           "Materials read"};
    auto l_it = l_log.begin();
    for (const std::string& l_line : l_expected)
    {
        l_it = std::find(l_it, l_log.end(), l_line);
        ASSERT_NE(l_it, l_log.end()) << "missing or out of order: " << l_line;
    }
    EXPECT_GT(CountPixels(m_picture, IsRed), 200);
    EXPECT_GT(CountPixels(m_picture, IsGreen), 200);
    ExpectCleanExit();
}

TEST_F(ViewerOnSample, F5ReloadsTheSceneAndShowsItAgain)
{
    m_viewer.TapKey("F5");
    ASSERT_TRUE(m_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [primitives.vscn]", 2));
    EXPECT_EQ(m_viewer.CountLogLine(c_primitives), 2);
    const ViewerSession::Picture l_picture = m_viewer.GrabSettled();
    EXPECT_GT(CountPixels(l_picture, IsRed), 200);
    ExpectCleanExit();
}

TEST_F(ViewerOnSample, LeftDragTurnsTheCamera)
{
    const int l_x = m_viewer.GetCentreX(), l_y = m_viewer.GetCentreY();
    m_viewer.PressButton(1);
    for (int l_step = 1; l_step <= 8; ++l_step)
    {
        m_viewer.MovePointer(l_x + 10 * l_step, l_y);
    }
    m_viewer.ReleaseButton(1);
    EXPECT_GT(CountDifferences(m_picture, m_viewer.GrabSettled()), 1000);
    ExpectCleanExit();
}

TEST_F(ViewerOnSample, MovingWithNoButtonHeldChangesNothing)
{
    m_viewer.MovePointer(m_viewer.GetCentreX() + 80, m_viewer.GetCentreY() + 40);
    EXPECT_EQ(CountDifferences(m_picture, m_viewer.GrabSettled()), 0);
    ExpectCleanExit();
}

TEST_F(ViewerOnSample, WheelNotchesDollyTheCamera)
{
    for (int i = 0; i < 10; ++i)
    {
        m_viewer.PressButton(4);
        m_viewer.ReleaseButton(4);
    }
    const ViewerSession::Picture l_closer = m_viewer.GrabSettled();
    EXPECT_GT(CountDifferences(m_picture, l_closer), 200);
    // As many notches back return near the start: each moves a tenth of the distance to z = 1.
    for (int i = 0; i < 10; ++i)
    {
        m_viewer.PressButton(5);
        m_viewer.ReleaseButton(5);
    }
    EXPECT_GT(CountDifferences(l_closer, m_viewer.GrabSettled()), 200);
    ExpectCleanExit();
}

// A chosen path written with a back slash is loaded, reloaded and logged with a slash in its place (the
// engine reads a back slash in a path as a separator); a percent sign is no format.
TEST_F(ViewerOnSample, OpensASceneThroughTheMenuAndReloadsThatOne)
{
    const std::filesystem::path l_folder = m_viewer.GetFolder() / "samples 100%s";
    std::filesystem::copy(VELMOR_SAMPLES_DIR, l_folder, std::filesystem::copy_options::recursive);
    const std::string l_scene = (l_folder / "custom.vscn").string();
    const std::string l_chosen = l_folder.string() + "\\custom.vscn";
    const std::string l_finished = "SceneFileParser : Finished parsing script [custom.vscn]";
    // The menu bar's first title, then its first item.
    m_viewer.MovePointer(20, 12);
    m_viewer.PressButton(1);
    m_viewer.ReleaseButton(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    m_viewer.TapKey("Down");
    m_viewer.TapKey("Return");
    ASSERT_NE(m_viewer.WaitForWindow("Ouvrir une scene"), 0u);
    // With no window manager the keys go to the window under the pointer: the dialog's.
    m_viewer.MovePointer(m_viewer.GetCentreX(), m_viewer.GetCentreY());
    m_viewer.TapKey("l", "Control_L");
    ASSERT_TRUE(m_viewer.PasteText(l_chosen));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    m_viewer.TapKey("Return");
    ASSERT_TRUE(m_viewer.WaitForLogLine(l_finished)) << m_viewer.ReadOutput() << LogText(m_viewer);
    EXPECT_EQ(m_viewer.CountLogLine(l_scene), 1);
    EXPECT_EQ(m_viewer.CountLogLine("SceneFileParser : Finished parsing script [primitives.vscn]"), 1);
    // Out of the panel and back, so that it takes the keyboard focus again once the dialog has gone.
    m_viewer.MovePointer(20, 12);
    m_viewer.MovePointer(m_viewer.GetCentreX(), m_viewer.GetCentreY());
    m_viewer.TapKey("F5");
    EXPECT_TRUE(m_viewer.WaitForLogLine(l_finished, 2)) << m_viewer.ReadOutput() << LogText(m_viewer);
    EXPECT_EQ(m_viewer.CountLogLine(l_scene), 2);
    ExpectCleanExit();
}

// GTK names the windows of its menus after the program.
const char* const c_menuName = "VelmorViewer";

// With the pointer over the render panel, which has the keyboard focus then, the keys it does not use reach
// the frame's menus: the accelerator of "&Quitter" ends the viewer.
TEST_F(ViewerOnSample, AltF4QuitsWhileThePanelHasTheKeyboard)
{
    m_viewer.TapKey("F4", "Alt_L");
    ExpectEndedCleanly(m_viewer.WaitForExit(std::chrono::seconds(10)));
}

// The mnemonic of "&Fichier" opens the menu, whose items the keys then choose: the last one, "&Quitter",
// ends the viewer.
TEST_F(ViewerOnSample, AltFOpensTheFileMenuWhileThePanelHasTheKeyboard)
{
    m_viewer.TapKey("f", "Alt_L");
    ASSERT_NE(m_viewer.WaitForWindow(c_menuName), 0u);
    m_viewer.TapKey("Up");
    m_viewer.TapKey("Return");
    ExpectEndedCleanly(m_viewer.WaitForExit(std::chrono::seconds(10)));
}

TEST_F(ViewerOnSample, QuitterChosenWithTheMouseEndsTheViewer)
{
    m_viewer.MovePointer(20, 12);
    m_viewer.PressButton(1);
    m_viewer.ReleaseButton(1);
    const unsigned long l_menu = m_viewer.WaitForWindow(c_menuName);
    ASSERT_NE(l_menu, 0u);
    // "&Quitter" is the last item, at the foot of the menu.
    m_viewer.MovePointerTo(l_menu, m_viewer.GetWidth(l_menu) / 2, m_viewer.GetHeight(l_menu) - 12);
    m_viewer.PressButton(1);
    m_viewer.ReleaseButton(1);
    ExpectEndedCleanly(m_viewer.WaitForExit(std::chrono::seconds(10)));
}

void WriteText(const std::filesystem::path& p_path, const std::string& p_text)
{
    std::ofstream(p_path) << p_text;
}

// One pass of that colour: ambient and diffuse, no specular part; double-faced when asked.
std::string Material(const std::string& p_name, const std::string& p_colour, bool p_bDoubleFace = false)
{
    return "material " + p_name + "\n{\n\tpass\n\t{\n\t\tambient " + p_colour + " 1\n\t\tdiffuse " +
           p_colour + " 1\n\t\tspecular 0 0 0 1\n\t\tdouble_face " + (p_bDoubleFace ? "true" : "false") +
           "\n\t}\n}\n";
}

// A cube of that side and material on a node of its own.
std::string Cube(const std::string& p_node, const std::string& p_position, const std::string& p_orientation,
                 const std::string& p_side, const std::string& p_material)
{
    return "scene_node " + p_node + "\n{\n\tposition " + p_position + "\n\torientation " + p_orientation +
           "\n}\n\nobject " + p_node + "Cube\n{\n\tparent " + p_node + "\n\tmesh\n\t{\n\t\ttype cube " +
           p_side + " " + p_side + " " + p_side + "\n\t\tmaterial " + p_material + "\n\t}\n}\n";
}

// The viewer started on a scene of the session's folder, its first picture drawn.
ViewerSession::Picture ShowScene(ViewerSession& p_viewer, const std::string& p_name)
{
    p_viewer.Start({(p_viewer.GetFolder() / (p_name + ".vscn")).string()});
    EXPECT_TRUE(p_viewer.WaitForFrame()) << p_viewer.ReadOutput();
    EXPECT_TRUE(p_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [" + p_name + ".vscn]"))
        << LogText(p_viewer);
    return GrabShown(p_viewer);
}

class ViewerOverlap : public ::testing::TestWithParam<bool>
{
};

// Two cubes on the camera's axis, under an ambient light of 1 alone: a red one 3 wide at z = 2, whose front
// face is 1.5 from the eye and fills the panel, and a green one 1 wide at z = -2 behind it. The scene draws
// the root node's children in name order, so the names choose which one is drawn last; the panel's native
// window has no depth buffer of its own, and the red cube hides the green one either way.
TEST_P(ViewerOverlap, TheNearerCubeHidesTheFartherWhicheverIsDrawnLast)
{
    ViewerSession l_viewer;
    const bool l_bNearFirst = GetParam();
    WriteText(l_viewer.GetFolder() / "overlap.vmtl", Material("Red", "1 0 0") + Material("Green", "0 1 0"));
    WriteText(l_viewer.GetFolder() / "overlap.vscn",
              "ambient_light 1 1 1 1\n\n" +
                  Cube(l_bNearFirst ? "ANear" : "BNear", "0 0 2", "0 0 0 1", "3", "Red") + "\n" +
                  Cube(l_bNearFirst ? "BFar" : "AFar", "0 0 -2", "0 0 0 1", "1", "Green"));
    const ViewerSession::Picture l_picture = ShowScene(l_viewer, "overlap");
    const int l_iPixels = l_picture.m_iWidth * l_picture.m_iHeight;
    ASSERT_GT(l_iPixels, 0);
    EXPECT_EQ(CountPixels(l_picture, IsRed), l_iPixels);
    EXPECT_EQ(CountPixels(l_picture, IsGreen), 0);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}

INSTANTIATE_TEST_SUITE_P(, ViewerOverlap, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p_info)
                         { return p_info.param ? "NearDrawnFirst" : "FarDrawnFirst"; });

// A white cube turned so that the camera sees two of its faces, lit from the left: one face is lit, the
// other is not. Made double-faced and reloaded with F5, its inner walls, lit the other way round, stay
// hidden behind its faces: the picture does not change.
TEST(Viewer, ADoubleFacedCubeShowsNoneOfItsInnerWalls)
{
    ViewerSession l_viewer;
    const std::filesystem::path l_library = l_viewer.GetFolder() / "turned.vmtl";
    WriteText(l_library, Material("White", "1 1 1"));
    WriteText(l_viewer.GetFolder() / "turned.vscn",
              "light Sun\n{\n\ttype directional\n\tposition -1 0 1\n\tambient 0 0 0\n\tdiffuse 1 1 1\n"
              "\tspecular 0 0 0\n}\n\n" +
                  Cube("Box", "0 0 0", "0 0.382683 0 0.92388", "2", "White"));
    const ViewerSession::Picture l_single = ShowScene(l_viewer, "turned");
    ASSERT_GT(CountPixels(l_single, IsLit), 5000);
    WriteText(l_library, Material("White", "1 1 1", true));
    l_viewer.MovePointer(l_viewer.GetCentreX(), l_viewer.GetCentreY());
    l_viewer.TapKey("F5");
    ASSERT_TRUE(l_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [turned.vscn]", 2));
    EXPECT_LT(CountDifferences(l_single, l_viewer.GrabSettled()), 20);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}

TEST(Viewer, ReadsNumbersInTheCLocaleUnderAFrenchOne)
{
    ViewerSession l_viewer;
    l_viewer.Start({c_primitives}, {"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8"});
    ASSERT_TRUE(l_viewer.WaitForFrame());
    ASSERT_TRUE(l_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [primitives.vscn]"));
    const ViewerSession::Picture l_picture = GrabShown(l_viewer);
    EXPECT_GT(CountPixels(l_picture, IsRed), 200);
    EXPECT_GT(CountPixels(l_picture, IsGreen), 200);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}

// The engine library alone in a folder of the session, which the viewer searches first; the plug-in is
// looked for beside it.
std::filesystem::path EngineAlone(const ViewerSession& p_viewer)
{
    const std::filesystem::path l_lib = p_viewer.GetFolder() / "lib";
    std::filesystem::create_directories(l_lib);
    const std::filesystem::path l_engine = std::filesystem::canonical(VELMOR_ENGINE_PATH);
    std::filesystem::copy_file(l_engine, l_lib / l_engine.filename());
    std::filesystem::copy_file(l_engine, l_lib / "libVelmor3D.so.0.1");
    return l_lib;
}

TEST(Viewer, WithoutItsPluginOpensWithNoPanelAndExitsCleanly)
{
    ViewerSession l_viewer;
    const std::filesystem::path l_lib = EngineAlone(l_viewer);
    l_viewer.Start({c_primitives}, {"LD_LIBRARY_PATH=" + l_lib.string()});
    ASSERT_TRUE(l_viewer.WaitForFrame()) << l_viewer.ReadOutput();
    ASSERT_TRUE(l_viewer.WaitForLogLine("Root :: LoadPlugin - Fail"));
    EXPECT_EQ(l_viewer.CountLogLine("Velmor3D Initialised"), 0);
    EXPECT_EQ(l_viewer.CountLogLine("Scene cleared"), 0);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}

TEST(Viewer, AnEngineThatFailsToStartIsReportedAndTheFrameClosesItself)
{
    ViewerSession l_viewer;
    // A plug-in whose driver throws when asked for the render system.
    const std::filesystem::path l_lib = EngineAlone(l_viewer);
    std::filesystem::copy_file(VELMOR_THROWING_DRIVER_PLUGIN, l_lib / "Lumenplug.so");
    l_viewer.Start({c_primitives}, {"LD_LIBRARY_PATH=" + l_lib.string()});
    const unsigned long l_box = l_viewer.WaitForWindow("");
    ASSERT_NE(l_box, 0u) << l_viewer.ReadOutput();
    l_viewer.MovePointerTo(l_box, 10, 10);
    l_viewer.TapKey("Return");
    EXPECT_EQ(l_viewer.WaitForExit(), 0) << l_viewer.ReadOutput();
    EXPECT_EQ(l_viewer.CountLogLine("Initialising Velmor3D"), 1);
    EXPECT_EQ(l_viewer.CountLogLine("Velmor3D Initialised"), 0);
    EXPECT_EQ(l_viewer.CountLogLine("Scene cleared"), 0);
}

TEST(Viewer, InstalledItFindsTheEngineAndItsPlugin)
{
    ViewerSession l_viewer;
    const std::filesystem::path l_prefix = l_viewer.GetFolder() / "prefix";
    const std::string l_install =
        std::string("\"" VELMOR_CMAKE_COMMAND "\" --install \"" VELMOR_BUILD_DIR "\" --prefix \"") +
        l_prefix.string() + "\" >/dev/null";
    ASSERT_EQ(std::system(l_install.c_str()), 0);
    l_viewer.SetProgram((l_prefix / "bin" / "VelmorViewer").string());
    l_viewer.Start({c_primitives});
    ASSERT_TRUE(l_viewer.WaitForFrame()) << l_viewer.ReadOutput();
    ASSERT_TRUE(l_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [primitives.vscn]"))
        << LogText(l_viewer);
    EXPECT_EQ(l_viewer.CountLogLine("Velmor3D Initialised"), 1);
    EXPECT_GT(CountPixels(GrabShown(l_viewer), IsRed), 200);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}

TEST(Viewer, ABrokenSceneFileIsLoggedAndTheViewerKeepsRunning)
{
    ViewerSession l_viewer;
    const std::filesystem::path l_scene = l_viewer.GetFolder() / "broken.vscn";
    std::ofstream(l_scene)
        << "scene_node\n{\n\tposition 1 2\n\tattach_to Nowhere\n\tmesh\n{{{\n\x01\x02\xff\n";
    l_viewer.Start({l_scene.string()});
    ASSERT_TRUE(l_viewer.WaitForFrame());
    ASSERT_TRUE(l_viewer.WaitForLogLine(l_scene.string()));
    const ViewerSession::Picture l_picture = l_viewer.GrabSettled();
    EXPECT_EQ(CountPixels(l_picture, IsRed), 0);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}

// Neither the scene file nor its library exists: the log says so for each, and claims no library read.
TEST(Viewer, AMissingSceneFileIsNamedInTheLog)
{
    ViewerSession l_viewer;
    const std::string l_scene = (l_viewer.GetFolder() / "absent.vscn").string();
    l_viewer.Start({l_scene});
    ASSERT_TRUE(l_viewer.WaitForFrame());
    ASSERT_TRUE(l_viewer.WaitForLogLine("SceneFileParser : Can't open file [" + l_scene + "]"));
    EXPECT_EQ(l_viewer.CountLogLine("SceneFileParser : Can't open file [" +
                                    (l_viewer.GetFolder() / "absent.vmtl").string() + "]"),
              1);
    EXPECT_EQ(l_viewer.CountLogLine("Materials read"), 0);
    EXPECT_EQ(l_viewer.Close(), 0) << l_viewer.ReadOutput();
}
} // namespace
