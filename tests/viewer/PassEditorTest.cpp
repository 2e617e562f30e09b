/*
 * Puts a scene of three materials on disk and on screen, opens the materials window and leaves a
 * chosen material's pass 0 in the editor for the tests to drive. SetUp copies the images before
 * OpenPassScene, because the material library names them and loading would not find them
 * otherwise. The panel pointer is set by ShowMaterial and cleared whenever the scene is opened, so
 * a test calls ShowMaterial before it looks up a control. Choose, ChooseUnit and DeleteUnit act on
 * the controls, while PassOf, UnitAddresses and LogLines read back what the engine and the log
 * then hold.
 */
#include "PassEditorTest.h"

#include "MaterialPanel.h"
#include "MaterialsFrame.h"
#include "MaterialsListView.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <filesystem>
#include <sstream>

using Velmor::Templates::SharedPtr;

namespace
{
const char* const c_passScene = R"(scene_node Holder
{
	position 0 0 -5
}

object Painted
{
	parent Holder
	mesh
	{
		type cube 1 1 1
		material Paint
	}
}

object Layered
{
	parent Holder
	mesh
	{
		type cube 1 1 1
		material Layers
	}
}

object Plainly
{
	parent Holder
	mesh
	{
		type cube 1 1 1
		material Plain
	}
}
)";

const char* const c_passMaterials = R"(material Paint
{
	pass
	{
		ambient 0.5 0.25 2 1
		diffuse 1 0 0 1
		specular 0 1 0 1
		emissive 0 0 -1 1
		tex_base 0.25 0.5 0.75 0.5
		shininess 12.75
		double_face true
		alpha 0.2
	}
}

material Layers
{
	pass
	{
		texture_unit
		{
			image checker.png
		}
		texture_unit
		{
			image bricks.png
			map_type 2
		}
		texture_unit
		{
			image sky.png
		}
	}
}

material Plain
{
	pass
	{
	}
}
)";

// The window's descendant of that class; null when there is none.
template <class T>
T* FindDescendant(wxWindow* p_pWindow)
{
    for (wxWindow* l_pChild : p_pWindow->GetChildren())
    {
        if (T* l_pFound = dynamic_cast<T*>(l_pChild))
        {
            return l_pFound;
        }
        if (T* l_pFound = FindDescendant<T>(l_pChild))
        {
            return l_pFound;
        }
    }
    return nullptr;
}
} // namespace

void PassEditorTest::SetUp()
{
    ViewerFrameTest::SetUp();
    // Named before the scene is opened, so that messages from loading reach this file too.
    Velmor3D::Log::SetFileName(PathOf("viewer.log"));
    for (const char* l_image : {"checker.png", "bricks.png", "sky.png"})
    {
        // Called without options, copy_file throws when the target exists, so the folder must not
        // hold these images yet.
        std::filesystem::copy_file(std::string(VELMOR_SAMPLES_DIR "/images/") + l_image, PathOf(l_image));
    }
    OpenPassScene();
    ChooseMenu("Affichage", "Materiaux");
    m_pWindow = dynamic_cast<MaterialsFrame*>(FindTopLevel("Materiaux"));
    ASSERT_NE(m_pWindow, nullptr);
    m_pList = FindControl<MaterialsListView>(m_pWindow, MaterialsFrame::eMaterialsList);
    ASSERT_NE(m_pList, nullptr);
}

void PassEditorTest::OpenPassScene()
{
    m_pPassPanel = nullptr;
    OpenScene(c_passScene, c_passMaterials);
    ASSERT_TRUE(DrawFrames());
}

void PassEditorTest::TearDown()
{
    m_pPassPanel = nullptr;
    ViewerFrameTest::TearDown();
    Velmor3D::Log::SetFileName("");
}

void PassEditorTest::ShowMaterial(const std::string& p_name)
{
    const long l_lIndex = m_pList->FindItem(-1, wxString::FromUTF8(p_name));
    ASSERT_NE(l_lIndex, -1) << p_name;
    // Selecting the item raises the list's own event, so no Send follows; the panel is then looked
    // up afresh.
    m_pList->SetItemState(l_lIndex, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_pPassPanel = FindDescendant<PassPanel>(m_pWindow);
    ASSERT_NE(m_pPassPanel, nullptr);
    ASSERT_EQ(m_pPassPanel->GetPass(), PassOf(p_name));
}

SharedPtr<Velmor3D::Pass> PassEditorTest::PassOf(const std::string& p_material)
{
    return Velmor3D::MaterialManager::GetElementByName(p_material)->GetPass(0);
}

void PassEditorTest::Choose(wxComboBox* p_pCombo, const wxString& p_label)
{
    ASSERT_NE(p_pCombo, nullptr);
    ASSERT_NE(p_pCombo->FindString(p_label, true), wxNOT_FOUND) << p_label;
    // SetSelection raises no event, hence the Send after it.
    p_pCombo->SetSelection(p_pCombo->FindString(p_label, true));
    Send(p_pCombo, wxEVT_COMBOBOX);
}

void PassEditorTest::ChooseUnit(const wxString& p_label)
{
    Choose(Control<wxComboBox>(PassPanel::eTextureUnitSelect), p_label);
}

void PassEditorTest::DeleteUnit()
{
    Send(Control<wxWindow>(PassPanel::eDeleteTextureUnit), wxEVT_BUTTON);
}

std::vector<std::string> PassEditorTest::UnitAddresses(const std::string& p_material)
{
    // Strings keep no unit alive, so lists taken before and after a deletion can be compared.
    std::vector<std::string> l_addresses;
    for (const Velmor3D::Pass::TextureUnitPtr& l_pUnit : PassOf(p_material)->GetTextureUnits())
    {
        l_addresses.push_back(Address(l_pUnit.get()));
    }
    return l_addresses;
}

std::vector<std::string> PassEditorTest::LogLines() const
{
    std::istringstream l_stream(ReadBytes(PathOf("viewer.log")));
    std::vector<std::string> l_lines;
    for (std::string l_line; std::getline(l_stream, l_line);)
    {
        l_lines.push_back(l_line);
    }
    return l_lines;
}
