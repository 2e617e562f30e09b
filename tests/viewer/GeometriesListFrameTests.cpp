/*
 * Opens a test scene, shows the window that lists its geometries in a tree, and checks that the
 * tree, the scene and the renderer agree. The fixture reaches the window through the menu as a
 * user would and keeps pointers to its controls. The tests then send the events that a click would
 * cause and compare the tree's text with the geometries found by name in the scene. Drawing is
 * observed through recorded calls: a test takes a mark, draws frames and counts the calls made
 * since that mark.
 */
#include "FrameLock.h"
#include "GeometriesListFrame.h"
#include "ViewerFrameTest.h"
#include "WindowScenes.h"

#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Geometry.h>

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/treectrl.h>

using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor3D::Geometry;

namespace
{
// The geometries window over the test scene, shown through the menu.
class GeometriesWindowTest : public ViewerFrameTest
{
protected:
    void SetUp() override
    {
        ViewerFrameTest::SetUp();
        OpenScene(c_windowsScene, c_windowsMaterials);
        ASSERT_TRUE(DrawFrames());
        ChooseMenu("Affichage", "Geometries");
        m_pWindow = FindTopLevel("Geometries list");
        // A fatal failure in SetUp keeps the test body from running, so the tests use the three
        // pointers without checking them again.
        ASSERT_NE(m_pWindow, nullptr);
        m_pTree = FindControl<wxTreeCtrl>(m_pWindow, GeometriesListFrame::eGeometriesTree);
        m_pMaterials = FindControl<wxComboBox>(m_pWindow, GeometriesListFrame::eSubmeshMaterial);
        ASSERT_NE(m_pTree, nullptr);
        ASSERT_NE(m_pMaterials, nullptr);
    }

    // Each geometry item, then its children indented.
    std::vector<std::string> Lines() const
    {
        // Flattens the two levels below the root into one vector, so that a whole tree can be
        // compared at once: a geometry with one submesh gives "Alpha", "  Visible", "  0". The
        // root's own text is left out.
        std::vector<std::string> l_lines;
        wxTreeItemIdValue l_cookie;
        for (wxTreeItemId l_item = m_pTree->GetFirstChild(m_pTree->GetRootItem(), l_cookie); l_item.IsOk();
             l_item = m_pTree->GetNextChild(m_pTree->GetRootItem(), l_cookie))
        {
            l_lines.push_back(m_pTree->GetItemText(l_item).utf8_string());
            // The cookie holds the state of one enumeration. The inner loop needs its own, or the
            // outer one would lose its place.
            wxTreeItemIdValue l_childCookie;
            for (wxTreeItemId l_child = m_pTree->GetFirstChild(l_item, l_childCookie); l_child.IsOk();
                 l_child = m_pTree->GetNextChild(l_item, l_childCookie))
            {
                l_lines.push_back("  " + m_pTree->GetItemText(l_child).utf8_string());
            }
        }
        return l_lines;
    }

    // The geometry item of that name, or one of its children by its text.
    wxTreeItemId Item(const std::string& p_geometry, const std::string& p_child = std::string()) const
    {
        wxTreeItemIdValue l_cookie;
        for (wxTreeItemId l_item = m_pTree->GetFirstChild(m_pTree->GetRootItem(), l_cookie); l_item.IsOk();
             l_item = m_pTree->GetNextChild(m_pTree->GetRootItem(), l_cookie))
        {
            if (m_pTree->GetItemText(l_item).utf8_string() != p_geometry)
            {
                continue;
            }
            // Without a child text the geometry item itself is wanted, as in Item("Beta").
            if (p_child.empty())
            {
                return l_item;
            }
            wxTreeItemIdValue l_childCookie;
            for (wxTreeItemId l_child = m_pTree->GetFirstChild(l_item, l_childCookie); l_child.IsOk();
                 l_child = m_pTree->GetNextChild(l_item, l_childCookie))
            {
                if (m_pTree->GetItemText(l_child).utf8_string() == p_child)
                {
                    return l_child;
                }
            }
        }
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // recorded and the caller gets an invalid item.
        ADD_FAILURE() << "no item " << p_geometry << " > " << p_child;
        return wxTreeItemId();
    }

    // Hands the event straight to the tree's handlers, which run before this returns, so a test
    // can check the effect on its next line.
    void Activate(const wxTreeItemId& p_item)
    {
        wxTreeEvent l_event(wxEVT_TREE_ITEM_ACTIVATED, m_pTree, p_item);
        m_pTree->HandleWindowEvent(l_event);
    }

    void Delete(const std::vector<wxTreeItemId>& p_selection)
    {
        // Selected items add up in this tree, so what an earlier step left selected has to go
        // first or it would be deleted too.
        m_pTree->UnselectAll();
        for (const wxTreeItemId& l_item : p_selection)
        {
            m_pTree->SelectItem(l_item);
        }
        Send(FindControl<wxWindow>(m_pWindow, GeometriesListFrame::eDeleteGeometry), wxEVT_BUTTON);
    }

    // The submeshes of the geometry drawn by the last frames.
    static size_t CountDraws(const std::string& p_geometry, size_t p_mark)
    {
        // The geometry must be in the scene and have a mesh, as both are dereferenced here; Hollow
        // would not do. More frames give more calls, so the tests only tell zero from more than
        // zero.
        const SharedPtr<Geometry> l_pGeometry = GetScene()->GetGeometry(p_geometry);
        size_t l_count = 0;
        for (unsigned int i = 0; i < l_pGeometry->GetMesh()->GetNbSubmeshes(); ++i)
        {
            l_count += CallsSince(p_mark, "SubmeshRenderer::Draw",
                                  Address(l_pGeometry->GetMesh()->GetSubmesh(i).get()))
                           .size();
        }
        return l_count;
    }

    // Not owned: wxWidgets destroys the controls along with their window.
    wxTopLevelWindow* m_pWindow = nullptr;
    wxTreeCtrl* m_pTree = nullptr;
    wxComboBox* m_pMaterials = nullptr;
};

TEST_F(GeometriesWindowTest, ListsEachGeometryWithItsVisibilityAndItsSubmeshes)
{
    // Hollow has no mesh: no submesh item.
    const std::vector<std::string> l_expected{"Alpha", "  Visible", "  0", "Beta",   "  Visible",
                                              "  0",   "  1",       "  2", "Hollow", "  Visible"};
    EXPECT_EQ(Lines(), l_expected);
    EXPECT_EQ(m_pWindow->GetTitle(), "Geometries list");
    // No item has been activated yet, and only a submesh item brings the combo up.
    EXPECT_FALSE(m_pMaterials->IsShown());
}

TEST_F(GeometriesWindowTest, ActivatingTheVisibilityItemHidesAndShowsTheGeometry)
{
    const wxTreeItemId l_item = Item("Alpha", "Visible");
    Activate(l_item);
    // The accented text is given as UTF-8 explicitly; a plain narrow string would be converted by
    // the current locale.
    EXPECT_EQ(m_pTree->GetItemText(l_item), wxString::FromUTF8("Caché"));
    EXPECT_FALSE(GetScene()->GetGeometry("Alpha")->IsVisible());
    // The frames drawn by SetUp showed Alpha, so the mark must come after the hiding and before
    // the new frames.
    size_t l_mark = Mark();
    ASSERT_TRUE(DrawFrames());
    EXPECT_EQ(CountDraws("Alpha", l_mark), 0u);
    // Beta proves that the frames did draw something; without it, zero draws of Alpha would prove
    // nothing.
    EXPECT_GT(CountDraws("Beta", l_mark), 0u);

    Activate(l_item);
    EXPECT_EQ(m_pTree->GetItemText(l_item), "Visible");
    EXPECT_TRUE(GetScene()->GetGeometry("Alpha")->IsVisible());
    l_mark = Mark();
    ASSERT_TRUE(DrawFrames());
    EXPECT_GT(CountDraws("Alpha", l_mark), 0u);
}

TEST_F(GeometriesWindowTest, AVisibilityChangeWaitsForTheFrameInProgress)
{
    const SharedPtr<Geometry> l_pAlpha = GetScene()->GetGeometry("Alpha");
    // The second function describes the state before the change: Alpha still visible while the
    // frame is in progress. The check below then sees the change made.
    EXPECT_TRUE(
        WaitsForTheFrame([&] { Activate(Item("Alpha", "Visible")); }, [&] { return l_pAlpha->IsVisible(); }));
    EXPECT_FALSE(l_pAlpha->IsVisible());
}

TEST_F(GeometriesWindowTest, TheMaterialsComboShowsForASubmeshItemOnly)
{
    struct Case
    {
        const char* m_geometry;
        const char* m_child;
        bool m_bShown;
    };
    // Each activation after a submesh's, which showed the combo.
    const Case l_cases[] = {{"Beta", "", false}, {"Beta", "Visible", false}, {"Alpha", "", false}};
    for (const Case& l_case : l_cases)
    {
        Activate(Item("Beta", "2"));
        ASSERT_TRUE(m_pMaterials->IsShown());
        Activate(Item(l_case.m_geometry, l_case.m_child));
        EXPECT_EQ(m_pMaterials->IsShown(), l_case.m_bShown) << l_case.m_geometry << " > " << l_case.m_child;
    }
    Activate(Item("Alpha", "0"));
    const wxArrayString l_expected = wxSplit("Bare Bright Green Red Textured Triple", ' ');
    EXPECT_EQ(m_pMaterials->GetStrings(), l_expected);
    // Choosing one assigns nothing.
    m_pMaterials->SetSelection(1);
    // SetSelection sends no event by itself, so the event a user's choice would cause is sent by
    // hand. Entry 1 is Bright, yet the submesh keeps Red.
    Send(m_pMaterials, wxEVT_COMBOBOX);
    EXPECT_EQ(GetScene()->GetGeometry("Alpha")->GetMesh()->GetSubmesh(0)->GetMaterialName(), "Red");
}

TEST_F(GeometriesWindowTest, ExpandingAGeometryItemShowsItsOpenPicture)
{
    const wxTreeItemId l_item = Item("Beta");
    m_pTree->Expand(l_item);
    // Expanding sets the same open picture for the normal and the selected state, while collapsing
    // brings back two different ones.
    EXPECT_EQ(m_pTree->GetItemImage(l_item, wxTreeItemIcon_Normal),
              GeometriesListFrame::eExpandedGeometryPicture);
    EXPECT_EQ(m_pTree->GetItemImage(l_item, wxTreeItemIcon_Selected),
              GeometriesListFrame::eExpandedGeometryPicture);
    m_pTree->Collapse(l_item);
    EXPECT_EQ(m_pTree->GetItemImage(l_item, wxTreeItemIcon_Normal), GeometriesListFrame::eGeometryPicture);
    EXPECT_EQ(m_pTree->GetItemImage(l_item, wxTreeItemIcon_Selected),
              GeometriesListFrame::eSelectedGeometryPicture);
    EXPECT_EQ(m_pTree->GetItemImage(Item("Beta", "1"), wxTreeItemIcon_Normal),
              GeometriesListFrame::eItemPicture);
}

TEST_F(GeometriesWindowTest, DeleteRemovesTheSelectedItemsGeometriesAndTheirItems)
{
    // A weak pointer, so that the test itself doesn't keep Alpha alive and spoil the last check.
    const WeakPtr<Geometry> l_pAlpha = GetScene()->GetGeometry("Alpha");
    // Alpha through two of its items, Beta through a submesh item.
    Delete({Item("Alpha"), Item("Alpha", "0"), Item("Beta", "1")});
    EXPECT_TRUE(GetScene()->GetGeometry("Alpha").null());
    EXPECT_TRUE(GetScene()->GetGeometry("Beta").null());
    EXPECT_FALSE(GetScene()->GetGeometry("Hollow").null());
    const std::vector<std::string> l_expected{"Hollow", "  Visible"};
    EXPECT_EQ(Lines(), l_expected);
    // The next frame releases it, on the engine thread: nothing else holds it.
    ASSERT_TRUE(DrawFrames());
    EXPECT_TRUE(l_pAlpha.null());
}

TEST_F(GeometriesWindowTest, DeleteRemovesTheItemsOwnGeometryNotAnotherOfItsName)
{
    // A host puts another geometry under the listed one's name; the tree still lists the first.
    const SharedPtr<Velmor3D::Scene> l_pScene = GetScene();
    // This pointer keeps the listed geometry alive after it leaves the scene, so the two
    // geometries can't share an address.
    const SharedPtr<Geometry> l_pListed = l_pScene->GetGeometry("Alpha");
    const SharedPtr<Geometry> l_pOther =
        Geometry::Create(l_pListed->GetMesh(), SharedPtr<Velmor3D::SceneNode>(), "Alpha");
    // The first one leaves before the second comes in, so the scene never holds two geometries
    // named Alpha.
    l_pScene->RemoveGeometry(l_pListed);
    l_pScene->AddGeometry(l_pOther);
    // The item stands for the geometry it was made from. A deletion that looked the name up in the
    // scene would remove l_pOther instead.
    Delete({Item("Alpha")});
    EXPECT_EQ(l_pScene->GetGeometry("Alpha"), l_pOther);
    const std::vector<std::string> l_expected{"Beta", "  Visible", "  0",      "  1",
                                              "  2",  "Hollow",    "  Visible"};
    EXPECT_EQ(Lines(), l_expected);
}

TEST_F(GeometriesWindowTest, AReloadListsTheNewSceneAndLetsGoOfTheOldOne)
{
    const WeakPtr<Geometry> l_pOldAlpha = GetScene()->GetGeometry("Alpha");
    // One object with one submesh, and a name the first scene lacks, so an item left over from
    // that scene would show at once.
    const std::string l_scene = R"(object Gamma
{
	mesh
	{
		type sphere 8 1
		material Red
	}
}
)";
    OpenScene(l_scene, c_windowsMaterials);
    ASSERT_TRUE(DrawFrames());
    EXPECT_TRUE(l_pOldAlpha.null());
    const std::vector<std::string> l_expected{"Gamma", "  Visible", "  0"};
    EXPECT_EQ(Lines(), l_expected);
    // Right labels alone could still hide items tied to old geometries; activating one shows that
    // it acts on the new scene.
    Activate(Item("Gamma", "Visible"));
    EXPECT_FALSE(GetScene()->GetGeometry("Gamma")->IsVisible());
}

TEST_F(GeometriesWindowTest, ClosingHidesTheWindowAndTheMenuShowsTheSameOneAgain)
{
    m_pWindow->Close();
    EXPECT_FALSE(m_pWindow->IsShown());
    EXPECT_EQ(FindTopLevel("Geometries list"), m_pWindow);
    ChooseMenu("Affichage", "Geometries");
    EXPECT_TRUE(m_pWindow->IsShown());
    size_t l_count = 0;
    // Counts by type over the top-level windows, because a search by title returns a single window
    // and can't reveal a second.
    for (wxWindow* l_pWindow : TopLevelWindows())
    {
        l_count += dynamic_cast<GeometriesListFrame*>(l_pWindow) ? 1 : 0;
    }
    EXPECT_EQ(l_count, 1u);
}
} // namespace
