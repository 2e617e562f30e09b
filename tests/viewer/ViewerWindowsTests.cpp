#include "ViewerSession.h"

#include <XvfbServer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
class XvfbEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_EQ(XvfbServer::StartForProgram(), ""); }
};

const ::testing::Environment* const l_pXvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

// Two cubes lit by the ambient light alone, so that each shows its material's ambient colour flat: the
// left one of material p_left, the right one of p_right.
std::string TwoCubes(const char* p_left, const char* p_right)
{
    const char* const l_nodes = R"(ambient_light 1 1 1 1

scene_node LeftNode
{
	position -3 0 -15
}

scene_node RightNode
{
	position 3 0 -15
}
)";
    const auto l_cube = [](const char* p_name, const char* p_node, const char* p_material)
    {
        return std::string("\nobject ") + p_name + "\n{\n\tparent " + p_node +
               "\n\tmesh\n\t{\n\t\ttype cube 3 3 3\n\t\tmaterial " + p_material + "\n\t}\n}\n";
    };
    return l_nodes + l_cube("LeftCube", "LeftNode", p_left) + l_cube("RightCube", "RightNode", p_right);
}

// Layered draws blue, then green over it.
const char* const c_materials = R"(material Red
{
	pass
	{
		ambient 1 0 0 1
		diffuse 0 0 0 1
		specular 0 0 0 1
	}
}

material Layered
{
	pass
	{
		ambient 0 0 1 1
		diffuse 0 0 0 1
		specular 0 0 0 1
	}
	pass
	{
		ambient 0 1 0 1
		diffuse 0 0 0 1
		specular 0 0 0 1
	}
}
)";

// A cube shows on a few thousand pixels; what is gone leaves none.
constexpr int c_iShown = 2000;
constexpr int c_iGone = 20;

void Pause(int p_iMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(p_iMilliseconds));
}

// The viewer on the two cubes, the red one and the green one on the screen.
class ViewerWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartOn(TwoCubes("Red", "Layered").c_str(), c_materials, {{255, 0, 0}, {0, 255, 0}});
    }

    // The viewer on the scene "cubes.vscn" and its library, once every colour of p_shown is on the screen.
    void StartOn(const char* p_scene, const char* p_materials, const std::vector<std::array<int, 3>>& p_shown)
    {
        std::ofstream(m_viewer.GetFolder() / "cubes.vscn") << p_scene;
        std::ofstream(m_viewer.GetFolder() / "cubes.vmtl") << p_materials;
        m_viewer.Start({(m_viewer.GetFolder() / "cubes.vscn").string()});
        ASSERT_TRUE(m_viewer.WaitForFrame()) << m_viewer.ReadOutput();
        ASSERT_TRUE(m_viewer.WaitForLogLine("SceneFileParser : Finished parsing script [cubes.vscn]"));
        const auto l_end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto l_allShown = [&](const ViewerSession::Picture& p_picture)
        {
            return std::all_of(
                p_shown.begin(), p_shown.end(),
                [&](const std::array<int, 3>& p_colour)
                { return p_picture.CountNear(p_colour[0], p_colour[1], p_colour[2]) > c_iShown; });
        };
        ViewerSession::Picture l_picture;
        while (std::chrono::steady_clock::now() < l_end && !l_allShown(l_picture))
        {
            Pause(200);
            l_picture = m_viewer.Grab();
        }
        ASSERT_TRUE(l_allShown(l_picture));
    }

    // The item p_iItem (from 1) of the "&Affichage" menu, chosen with the mouse and the keyboard; the
    // window it shows, 0 when none shows.
    unsigned long ShowFromViewMenu(int p_iItem, const std::string& p_title)
    {
        m_viewer.MovePointer(97, 12);
        m_viewer.PressButton(1);
        m_viewer.ReleaseButton(1);
        Pause(500);
        for (int i = 0; i < p_iItem; ++i)
        {
            m_viewer.TapKey("Down");
        }
        m_viewer.TapKey("Return");
        return m_viewer.WaitForWindow(p_title);
    }

    void Click(unsigned long p_window, int p_x, int p_y)
    {
        m_viewer.MovePointerTo(p_window, p_x, p_y);
        m_viewer.PressButton(1);
        m_viewer.ReleaseButton(1);
        // Long enough for the next click not to make a double click.
        Pause(700);
    }

    void ExpectCleanExit()
    {
        EXPECT_EQ(m_viewer.Close(), 0) << m_viewer.ReadOutput();
        EXPECT_EQ(m_viewer.ReadOutput().find("X Error"), std::string::npos) << m_viewer.ReadOutput();
    }

    ViewerSession m_viewer;
};

TEST_F(ViewerWindows, AGeometryHiddenInTheGeometriesWindowLeavesTheScreenAndComesBack)
{
    const unsigned long l_window = ShowFromViewMenu(1, "Geometries list");
    ASSERT_NE(l_window, 0u);
    // Beside the frame, off the picture.
    m_viewer.MoveWindow(l_window, 820, 0);
    // LeftCube, the first item, opened; then its visibility item, activated.
    Click(l_window, 40, 10);
    m_viewer.TapKey("Right");
    m_viewer.TapKey("Down");
    m_viewer.TapKey("Return");
    ViewerSession::Picture l_picture = m_viewer.GrabSettled();
    EXPECT_LT(l_picture.CountNear(255, 0, 0), c_iGone);
    EXPECT_GT(l_picture.CountNear(0, 255, 0), c_iShown);
    m_viewer.TapKey("Return");
    l_picture = m_viewer.GrabSettled();
    EXPECT_GT(l_picture.CountNear(255, 0, 0), c_iShown);
    ExpectCleanExit();
}

TEST_F(ViewerWindows, APassDeletedInTheMaterialsWindowUncoversThePassBelow)
{
    const unsigned long l_window = ShowFromViewMenu(2, "Materiaux");
    ASSERT_NE(l_window, 0u);
    // Below the cubes.
    m_viewer.MoveWindow(l_window, 0, 400);
    // The list's icons, Layered over Red: Layered chosen, then pass "1" in the passes' combo, deleted.
    Click(l_window, 410, 20);
    Click(l_window, 52, 80);
    m_viewer.TapKey("Down");
    m_viewer.TapKey("Return");
    Pause(300);
    Click(l_window, 120, 80);
    // Red chosen, then Layered, then none: each click leaves a material, which lists the materials again
    // under the list's own clicks.
    Click(l_window, 410, 100);
    Click(l_window, 410, 20);
    Click(l_window, 440, 300);
    // Closed, the window only hides: the picture shows again whole.
    m_viewer.CloseWindow(l_window);
    const ViewerSession::Picture l_picture = m_viewer.GrabSettled();
    EXPECT_LT(l_picture.CountNear(0, 255, 0), c_iGone);
    EXPECT_GT(l_picture.CountNear(0, 0, 255), c_iShown);
    EXPECT_GT(l_picture.CountNear(255, 0, 0), c_iShown);
    EXPECT_EQ(ShowFromViewMenu(2, "Materiaux"), l_window);
    ExpectCleanExit();
}
TEST_F(ViewerWindows, AColourChosenInThePassEditorShowsOnItsCube)
{
    const unsigned long l_window = ShowFromViewMenu(2, "Materiaux");
    ASSERT_NE(l_window, 0u);
    m_viewer.MoveWindow(l_window, 0, 400);
    // Red, the second icon; then its pass's ambient swatch, which opens the toolkit's colour dialog.
    Click(l_window, 410, 100);
    m_viewer.MovePointerTo(l_window, 55, 165);
    m_viewer.PressButton(1);
    m_viewer.ReleaseButton(1);
    const unsigned long l_dialog = m_viewer.WaitForWindow("Choose colour");
    ASSERT_NE(l_dialog, 0u);
    Pause(700);
    // The palette's blue, then "Select".
    Click(l_dialog, 327, 213);
    Click(l_dialog, 600, 275);
    // Off the picture, where its swatches and icons would count.
    m_viewer.MoveWindow(l_window, 820, 0);
    const ViewerSession::Picture l_picture = m_viewer.GrabSettled();
    EXPECT_LT(l_picture.CountNear(255, 0, 0), c_iGone);
    EXPECT_GT(l_picture.CountNear(0, 0, 255), c_iShown);
    EXPECT_GT(l_picture.CountNear(0, 255, 0), c_iShown);
    ExpectCleanExit();
}

// A yellow cube modulated by a cyan texture: green on the screen.
const char* const c_texturedScene = R"(ambient_light 1 1 1 1

scene_node Node
{
	position 0 0 -15
}

object Cube
{
	parent Node
	mesh
	{
		type cube 3 3 3
		material Tinted
	}
}
)";

const char* const c_texturedMaterials = R"(material Tinted
{
	pass
	{
		ambient 1 1 0 1
		diffuse 0 0 0 1
		specular 0 0 0 1
		texture_unit
		{
			image cyan.tga
		}
	}
}
)";

class TexturedCubeWindows : public ViewerWindows
{
protected:
    void SetUp() override
    {
        // A 2 x 2 uncompressed true-colour Targa picture, its pixels blue, green, red.
        std::ofstream l_image(m_viewer.GetFolder() / "cyan.tga", std::ios::binary);
        const char l_header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
        l_image.write(l_header, sizeof(l_header));
        for (int i = 0; i < 4; ++i)
        {
            l_image.write("\xff\xff\x00", 3);
        }
        l_image.close();
        StartOn(c_texturedScene, c_texturedMaterials, {{0, 255, 0}});
    }

    // Opens the popup of the read-only combo whose arrow is at (p_x, p_y) of p_window, moves p_iDown items
    // down from the one shown and chooses it.
    void ChooseInCombo(unsigned long p_window, int p_x, int p_y, int p_iDown)
    {
        Click(p_window, p_x, p_y);
        for (int i = 0; i < p_iDown; ++i)
        {
            m_viewer.TapKey("Down");
        }
        m_viewer.TapKey("Return");
        Pause(700);
    }
};

TEST_F(TexturedCubeWindows, ACombinationFunctionChosenInThePassEditorShowsOnTheCube)
{
    const unsigned long l_window = ShowFromViewMenu(2, "Materiaux");
    ASSERT_NE(l_window, 0u);
    m_viewer.MoveWindow(l_window, 0, 400);
    Click(l_window, 410, 20);
    // The unit's environment mode, "Modulate" to "Combine": the combination functions show, "None" (which
    // modulates) to "Replace", which draws the texture alone.
    ChooseInCombo(l_window, 287, 293, 4);
    // The window goes off the picture while it is read: its image button would count.
    m_viewer.MoveWindow(l_window, 820, 0);
    ViewerSession::Picture l_picture = m_viewer.GrabSettled();
    EXPECT_GT(l_picture.CountNear(0, 255, 0), c_iShown);
    EXPECT_LT(l_picture.CountNear(0, 255, 255), c_iGone);
    m_viewer.MoveWindow(l_window, 0, 400);
    ChooseInCombo(l_window, 287, 313, 2);
    m_viewer.MoveWindow(l_window, 820, 0);
    l_picture = m_viewer.GrabSettled();
    EXPECT_LT(l_picture.CountNear(0, 255, 0), c_iGone);
    EXPECT_GT(l_picture.CountNear(0, 255, 255), c_iShown);
    ExpectCleanExit();
}
} // namespace

namespace
{
// The left cube drawn by a program whose fragment stage gives red, the right one green without a program.

const char* const c_shadedMaterials = R"(material Green
{
	pass
	{
		ambient 0 1 0 1
		diffuse 0 0 0 1
		specular 0 0 0 1
	}
}

material Shaded
{
	pass
	{
		ambient 1 1 1 1
		diffuse 0 0 0 1
		specular 0 0 0 1
		shader_program
		{
			vertex_file flat.vert
			pixel_file flat.frag
		}
	}
}
)";

class ShadedCubeWindows : public ViewerWindows
{
protected:
    void SetUp() override
    {
        std::ofstream(m_viewer.GetFolder() / "flat.vert") << "void main() { gl_Position = ftransform(); }\n";
        std::ofstream(m_viewer.GetFolder() / "flat.frag")
            << "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
        StartOn(TwoCubes("Shaded", "Green").c_str(), c_shadedMaterials, {{255, 0, 0}, {0, 255, 0}});
    }
};

TEST_F(ShadedCubeWindows, AFragmentShaderEditedInTheShaderDialogRecoloursItsCube)
{
    const unsigned long l_window = ShowFromViewMenu(2, "Materiaux");
    ASSERT_NE(l_window, 0u);
    // High enough for the pass editor's last button to be on the screen.
    m_viewer.MoveWindow(l_window, 0, 250);
    // Shaded, the second icon; then "Editer les shaders" in its pass editor.
    Click(l_window, 410, 100);
    Click(l_window, 110, 450);
    const unsigned long l_dialog = m_viewer.WaitForWindow("Shaders");
    ASSERT_NE(l_dialog, 0u);
    Pause(700);
    m_viewer.MoveWindow(l_dialog, 0, 0);
    // The "Fragment" page, its whole text replaced by one that gives blue; then "OK", which writes the file
    // and has the program compiled again.
    Click(l_dialog, 200, 15);
    Click(l_dialog, 400, 200);
    m_viewer.TapKey("a", "Control_L");
    ASSERT_TRUE(m_viewer.PasteText("void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n"));
    Pause(500);
    Click(l_dialog, 42, 560);
    std::ifstream l_written(m_viewer.GetFolder() / "flat.frag");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(l_written), std::istreambuf_iterator<char>()),
              "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n");
    // Off the picture, where its swatches would count.
    m_viewer.MoveWindow(l_window, 820, 0);
    const ViewerSession::Picture l_picture = m_viewer.GrabSettled();
    EXPECT_LT(l_picture.CountNear(255, 0, 0), c_iGone);
    EXPECT_GT(l_picture.CountNear(0, 0, 255), c_iShown);
    EXPECT_GT(l_picture.CountNear(0, 255, 0), c_iShown);
    ExpectCleanExit();
}
} // namespace
