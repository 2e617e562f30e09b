/*
 * Drives the window that shows the materials as a list of thumbnails beside a panel for editing
 * the selected one. Selecting an item fills the panel with the material's name and passes, and the
 * panel's controls then change the material held by MaterialManager. The tests look for the
 * results in the controls, in the manager and in the recorded renderer calls, where a pass is
 * known by its address. The panel's controls exist only while a material is selected, and a
 * deselection rebuilds the list in a later event, so tests must select first and let pending
 * events run before they read the new list.
 */
#include "MaterialPanel.h"
#include "MaterialsFrame.h"
#include "MaterialsListView.h"
#include "ViewerFrameTest.h"
#include "WindowScenes.h"

#include <Velmor3D/scene/MaterialManager.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>

#include <filesystem>

using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor3D::Material;
using Velmor3D::MaterialManager;
using Velmor3D::Pass;

namespace
{
// The materials window over the test scene's library, shown through the menu.
class MaterialsWindowTest : public ViewerFrameTest
{
protected:
    void SetUp() override
    {
        ViewerFrameTest::SetUp();
        // Copied before the scene is opened, so the picture is in place when the materials are
        // loaded; the thumbnail of Textured is later compared with it.
        std::filesystem::copy_file(VELMOR_SAMPLES_DIR "/images/checker.png", PathOf("checker.png"));
        OpenScene(c_windowsScene, c_windowsMaterials);
        ASSERT_TRUE(DrawFrames());
        ChooseMenu("Affichage", "Materiaux");
        m_pWindow = dynamic_cast<MaterialsFrame*>(FindTopLevel("Materiaux"));
        ASSERT_NE(m_pWindow, nullptr);
        ASSERT_TRUE(m_pWindow->IsShown());
        m_pList = FindControl<MaterialsListView>(m_pWindow, MaterialsFrame::eMaterialsList);
        for (wxWindow* l_pChild : m_pWindow->GetChildren())
        {
            // Keeps the first child that is a MaterialPanel and leaves the pointer alone after
            // that.
            m_pPanel = m_pPanel ? m_pPanel : dynamic_cast<MaterialPanel*>(l_pChild);
        }
        ASSERT_NE(m_pList, nullptr);
        ASSERT_NE(m_pPanel, nullptr);
    }

    // Gives the labels in the order of the list, so comparing them checks the sorting as well.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> l_labels;
        for (long i = 0; i < m_pList->GetItemCount(); ++i)
        {
            l_labels.push_back(m_pList->GetItemText(i).utf8_string());
        }
        return l_labels;
    }

    // Selects the item as a click does.
    void Select(const std::string& p_name)
    {
        const long l_lIndex = m_pList->FindItem(-1, wxString::FromUTF8(p_name));
        // This ends Select only; the calling test goes on after the failure.
        ASSERT_NE(l_lIndex, -1) << p_name;
        // The first flag is the new state and the second the mask of the bits to change. The list
        // reports the change through its selection event, which fills the panel.
        m_pList->SetItemState(l_lIndex, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    // The colour at (5, 30) of the item's 40 x 40 thumbnail.
    wxColour Thumbnail(const std::string& p_name) const
    {
        // The picture is reached in steps: the label gives the item, the item gives an image
        // index, and the index gives the bitmap in the list's image list.
        wxListItem l_item;
        l_item.SetId(m_pList->FindItem(-1, wxString::FromUTF8(p_name)));
        l_item.SetMask(wxLIST_MASK_IMAGE);
        if (!m_pList->GetItem(l_item))
        {
            ADD_FAILURE() << "no item " << p_name;
            return wxColour();
        }
        const wxImage l_image =
            m_pList->GetImageList(wxIMAGE_LIST_NORMAL)->GetBitmap(l_item.GetImage()).ConvertToImage();
        EXPECT_EQ(l_image.GetSize(), wxSize(40, 40)) << p_name;
        return wxColour(l_image.GetRed(5, 30), l_image.GetGreen(5, 30), l_image.GetBlue(5, 30));
    }

    void Deselect(const std::string& p_name)
    {
        // A state of 0 under the selection mask clears that bit and leaves the item's other states
        // as they are.
        m_pList->SetItemState(m_pList->FindItem(-1, wxString::FromUTF8(p_name)), 0, wxLIST_STATE_SELECTED);
    }

    // Looked up at each call, because the panel's controls come and go with the selection and a
    // stored pointer could outlive its control. The result is null when no material is selected.
    wxComboBox* Passes() const { return FindControl<wxComboBox>(m_pPanel, MaterialPanel::eSelectPass); }
    wxWindow* DeleteButton() const { return FindControl<wxWindow>(m_pPanel, MaterialPanel::eDeletePass); }
    wxTextCtrl* Name() const { return FindControl<wxTextCtrl>(m_pPanel, MaterialPanel::eMaterialName); }

    void ChoosePass(const wxString& p_text)
    {
        wxComboBox* l_pPasses = Passes();
        ASSERT_NE(l_pPasses->FindString(p_text), wxNOT_FOUND) << p_text;
        // Setting the selection sends no event, so the one the panel reacts to follows by hand.
        // "New..." is an entry like the others, which makes this the way to add a pass too.
        l_pPasses->SetSelection(l_pPasses->FindString(p_text));
        Send(l_pPasses, wxEVT_COMBOBOX);
    }

    void DeletePass() { Send(DeleteButton(), wxEVT_BUTTON); }

    void Rename(const wxString& p_name)
    {
        // ChangeValue sets the text without a text event, so the panel hears only of the Enter
        // key, as the rename requires.
        Name()->ChangeValue(p_name);
        Send(Name(), wxEVT_TEXT_ENTER);
    }

    static std::vector<std::string> PassAddresses(const std::string& p_material)
    {
        // The strings follow the order of the passes, so an index here is a pass number. They can
        // still be compared after the pass itself is deleted.
        std::vector<std::string> l_addresses;
        for (const Material::PassPtr& l_pPass : MaterialManager::GetElementByName(p_material)->GetPasses())
        {
            l_addresses.push_back(Address(l_pPass.get()));
        }
        return l_addresses;
    }

    // Not owned: the window belongs to the main frame and destroys its own controls.
    MaterialsFrame* m_pWindow = nullptr;
    MaterialsListView* m_pList = nullptr;
    MaterialPanel* m_pPanel = nullptr;
};

TEST_F(MaterialsWindowTest, ListsEveryMaterialWithItsThumbnail)
{
    const std::vector<std::string> l_expected{"Bare", "Bright", "Green", "Red", "Textured", "Triple"};
    ASSERT_EQ(Labels(), l_expected);
    wxImage l_checker(wxString::FromUTF8(PathOf("checker.png")));
    ASSERT_TRUE(l_checker.IsOk());
    // Scaled to the size of a thumbnail with the same quality setting, since another filter could
    // give other colours at the same pixel.
    l_checker.Rescale(40, 40, wxIMAGE_QUALITY_HIGH);
    struct Case
    {
        const char* m_name;
        // Truncation matters at the halves: an ambient of 0.5 gives 0.5 x 255 = 127.5, hence 127
        // and not 128.
        wxColour m_colour;
    };
    // The first pass's ambient colour as bytes, clamped to [0, 1] and truncated; black without a pass.
    const Case l_cases[] = {
        {"Bare", wxColour(0, 0, 0)},
        {"Bright", wxColour(255, 0, 63)},
        {"Green", wxColour(0, 127, 0)},
        {"Red", wxColour(127, 0, 0)},
        {"Textured", wxColour(l_checker.GetRed(5, 30), l_checker.GetGreen(5, 30), l_checker.GetBlue(5, 30))},
        {"Triple", wxColour(25, 25, 25)}};
    for (const Case& l_case : l_cases)
    {
        wxListItem l_item;
        l_item.SetId(m_pList->FindItem(-1, l_case.m_name));
        l_item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(m_pList->GetItem(l_item)) << l_case.m_name;
        const wxImage l_image =
            m_pList->GetImageList(wxIMAGE_LIST_NORMAL)->GetBitmap(l_item.GetImage()).ConvertToImage();
        ASSERT_EQ(l_image.GetSize(), wxSize(40, 40)) << l_case.m_name;
        EXPECT_EQ(wxColour(l_image.GetRed(5, 30), l_image.GetGreen(5, 30), l_image.GetBlue(5, 30)),
                  l_case.m_colour)
            << l_case.m_name;
    }
    // The checker's two colours both show.
    EXPECT_NE(wxColour(l_checker.GetRed(5, 5), l_checker.GetGreen(5, 5), l_checker.GetBlue(5, 5)),
              wxColour(l_checker.GetRed(5, 30), l_checker.GetGreen(5, 30), l_checker.GetBlue(5, 30)));
}

TEST_F(MaterialsWindowTest, SelectingAMaterialShowsItsNameAndItsPasses)
{
    struct Case
    {
        const char* m_name;
        // The combo's entries separated by spaces: "0 1 2 New..." is split into four strings.
        const char* m_passes;
        const char* m_shown;
        bool m_bDeletable;
        bool m_bPassShown;
    };
    // The last pass can never be deleted: its button is disabled.
    const Case l_cases[] = {{"Red", "0 New...", "0", false, true},
                            {"Triple", "0 1 2 New...", "0", true, true},
                            {"Bare", "New...", "", false, false}};
    for (const Case& l_case : l_cases)
    {
        Select(l_case.m_name);
        ASSERT_NE(Name(), nullptr) << l_case.m_name;
        EXPECT_EQ(Name()->GetValue(), l_case.m_name);
        EXPECT_EQ(Passes()->GetStrings(), wxSplit(l_case.m_passes, ' ')) << l_case.m_name;
        EXPECT_EQ(Passes()->GetValue(), l_case.m_shown) << l_case.m_name;
        EXPECT_EQ(DeleteButton()->IsEnabled(), l_case.m_bDeletable) << l_case.m_name;
        const SharedPtr<Material> l_pMaterial = MaterialManager::GetElementByName(l_case.m_name);
        // A material without passes, such as Bare, must leave the panel holding a null pass rather
        // than the one shown before.
        EXPECT_EQ(m_pPanel->GetPass(), l_case.m_bPassShown ? l_pMaterial->GetPass(0) : SharedPtr<Pass>());
    }
    // Bare was the last case, so it is the item still selected here.
    Deselect("Bare");
    EXPECT_EQ(Name(), nullptr);
    EXPECT_TRUE(m_pPanel->GetChildren().empty());
}

TEST_F(MaterialsWindowTest, DeselectingListsTheMaterialsAgainWithTheirEditsAndKeepsTheNewSelection)
{
    Select("Red");
    const SharedPtr<Material> l_pRed = MaterialManager::GetElementByName("Red");
    // Changed directly on the pass, so neither the list nor the panel is told; the thumbnail can
    // only follow when the list is rebuilt.
    l_pRed->GetPass(0)->SetAmbient(0.0f, 0.0f, 1.0f, 1.0f);
    Rename("Crimson");
    // A click on another item: the list reports the deselection, then the selection.
    Select("Green");
    // The rebuild is put off while the list is still reporting its events, so the old label is
    // still there.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Bare", "Bright", "Green", "Red", "Textured", "Triple"}));
    // Once the list's events are over it is listed again, with Green still selected.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"Bare", "Bright", "Crimson", "Green", "Textured", "Triple"}));
    // The index has to be looked up again: Crimson sorts before Green, which moves Green from 2 to
    // 3.
    const long l_lGreen = m_pList->FindItem(-1, "Green");
    EXPECT_EQ(m_pList->GetItemState(l_lGreen, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_EQ(m_pList->GetSelectedItemCount(), 1);
    EXPECT_EQ(Name()->GetValue(), "Green");
    // The ambient colour (0, 0, 1) set above comes out as bytes (0, 0, 255).
    EXPECT_EQ(Thumbnail("Crimson"), wxColour(0, 0, 255));
}

TEST_F(MaterialsWindowTest, AMaterialLeftIsInitialisedByTheEngineThread)
{
    struct Case
    {
        const char* m_how;
        // One way of leaving the material, run after Red has been selected and a frame drawn.
        std::function<void()> m_leave;
    };
    const Case l_cases[] = {
        {"deselected", [this] { Deselect("Red"); }},
        {"another selected", [this] { Select("Green"); }},
        {"window shown again",
         [this]
         {
             m_pWindow->Close();
             ChooseMenu("Affichage", "Materiaux");
         }},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_how);
        Select("Red");
        // Lets the engine finish what the selection or an earlier round asked for, so that calls
        // after the mark come from leaving Red.
        ASSERT_TRUE(DrawFrames());
        const size_t l_mark = Mark();
        l_case.m_leave();
        ExpectInitialisedByTheEngine(l_mark, "PassRenderer::Initialise", PassAddresses("Red")[0]);
        // The second case leaves Green selected. Clearing it gives each round the same start; in
        // the other rounds there is nothing to clear.
        Deselect("Green");
    }
}

TEST_F(MaterialsWindowTest, NewAddsAPassThatTheEngineThreadInitialisesAndDraws)
{
    Select("Red");
    // Taken before the pass is added, so that its initialisation and its first draw both fall
    // after the mark.
    const size_t l_mark = Mark();
    ChoosePass("New...");
    const SharedPtr<Material> l_pRed = MaterialManager::GetElementByName("Red");
    ASSERT_EQ(l_pRed->GetNbPasses(), 2u);
    // The new pass goes at the end, as number 1, and is shown at once.
    EXPECT_EQ(m_pPanel->GetPass(), l_pRed->GetPass(1));
    EXPECT_EQ(Passes()->GetStrings(), wxSplit("0 1 New...", ' '));
    EXPECT_EQ(Passes()->GetValue(), "1");
    EXPECT_TRUE(DeleteButton()->IsEnabled());
    const std::string l_newPass = Address(l_pRed->GetPass(1).get());
    ExpectInitialisedByTheEngine(l_mark, "PassRenderer::Initialise", l_newPass);
    bool l_bDrawn = false;
    for (const RecordedCall& l_call : CallsSince(l_mark, "SubmeshRenderer::Draw"))
    {
        // The spaces around the address make it match a whole argument; otherwise 12 would also be
        // found in 123.
        l_bDrawn = l_bDrawn || l_call.m_arguments.find(" " + l_newPass + " ") != std::string::npos;
    }
    EXPECT_TRUE(l_bDrawn);
}

TEST_F(MaterialsWindowTest, DeleteDeletesThePassShownOnceAndTheEngineThreadInitialisesWhatIsLeft)
{
    Select("Triple");
    // Noted before anything is deleted: the numbers shift after a deletion, while an address still
    // tells which pass is left.
    const std::vector<std::string> l_passes = PassAddresses("Triple");
    ChoosePass("1");
    const size_t l_mark = Mark();
    DeletePass();
    EXPECT_EQ(PassAddresses("Triple"), (std::vector<std::string>{l_passes[0], l_passes[2]}));
    // The remaining passes are numbered again, so "1" now stands for what used to be pass 2.
    EXPECT_EQ(Passes()->GetStrings(), wxSplit("0 1 New...", ' '));
    EXPECT_EQ(Passes()->GetValue(), "New...");
    // After a deletion the panel shows no pass, even though two remain; one has to be chosen
    // before the next deletion.
    EXPECT_TRUE(m_pPanel->GetPass().null());
    EXPECT_TRUE(DeleteButton()->IsEnabled());
    ExpectInitialisedByTheEngine(l_mark, "PassRenderer::Initialise", l_passes[2]);
    // Nothing is shown any more: a second press deletes nothing, whatever now holds the old place.
    DeletePass();
    EXPECT_EQ(PassAddresses("Triple"), (std::vector<std::string>{l_passes[0], l_passes[2]}));
    ChoosePass("0");
    DeletePass();
    EXPECT_EQ(PassAddresses("Triple"), std::vector<std::string>{l_passes[2]});
    EXPECT_EQ(Passes()->GetStrings(), wxSplit("0 New...", ' '));
    EXPECT_FALSE(DeleteButton()->IsEnabled());
    // The last pass stays.
    ChoosePass("0");
    // A pass is shown this time, so it is the rule about the last pass that stops the deletion,
    // not an empty panel.
    DeletePass();
    EXPECT_EQ(PassAddresses("Triple"), std::vector<std::string>{l_passes[2]});
}

TEST_F(MaterialsWindowTest, DeleteIsEnabledAgainOnceTwoPassesExistAndDeletesANewPass)
{
    Select("Green");
    const std::vector<std::string> l_passes = PassAddresses("Green");
    ChoosePass("1");
    DeletePass();
    // Green had two passes, so deleting one leaves a single pass, which has to stay.
    EXPECT_FALSE(DeleteButton()->IsEnabled());
    ChoosePass("New...");
    EXPECT_TRUE(DeleteButton()->IsEnabled());
    // The new pass is the one shown, so the one deleted.
    DeletePass();
    EXPECT_EQ(PassAddresses("Green"), std::vector<std::string>{l_passes[0]});
    EXPECT_FALSE(DeleteButton()->IsEnabled());
}

TEST_F(MaterialsWindowTest, PassesAreAddedAndDeletedBetweenFrames)
{
    Select("Triple");
    const SharedPtr<Material> l_pTriple = MaterialManager::GetElementByName("Triple");
    // The second function gives the count before the change: still 3 passes while the frame is in
    // progress, and 4 once it is over.
    EXPECT_TRUE(
        WaitsForTheFrame([&] { ChoosePass("New..."); }, [&] { return l_pTriple->GetNbPasses() == 3; }));
    EXPECT_EQ(l_pTriple->GetNbPasses(), 4u);
    // No pass is chosen in between: the one just added is still shown, so it is the one deleted
    // and the count goes from 4 back to 3.
    EXPECT_TRUE(WaitsForTheFrame([&] { DeletePass(); }, [&] { return l_pTriple->GetNbPasses() == 4; }));
    EXPECT_EQ(l_pTriple->GetNbPasses(), 3u);
}

TEST_F(MaterialsWindowTest, EnterInTheNameFieldRenamesTheMaterial)
{
    struct Case
    {
        const char* m_typed;
        // The name in force after Enter, which differs from the typed text when that is refused.
        const char* m_name;
        const char* m_field;
    };
    // An empty name is refused, the name in force shown again; a name another material bears is refused
    // and the field keeps what was typed.
    const Case l_cases[] = {{"", "Red", "Red"}, {"Green", "Red", "Green"}, {"Crimson", "Crimson", "Crimson"}};
    Select("Red");
    const SharedPtr<Material> l_pRed = MaterialManager::GetElementByName("Red");
    // The order of the cases matters: the first two expect the material to be called Red still, so
    // the accepted name comes last.
    for (const Case& l_case : l_cases)
    {
        const size_t l_mark = Mark();
        Rename(wxString::FromUTF8(l_case.m_typed));
        EXPECT_EQ(l_pRed->GetName(), l_case.m_name) << "typed " << l_case.m_typed;
        // The manager must find the same object under the name in force, so an accepted rename has
        // to change its entry there too.
        EXPECT_EQ(MaterialManager::GetElementByName(l_case.m_name), l_pRed) << "typed " << l_case.m_typed;
        EXPECT_EQ(Name()->GetValue(), l_case.m_field) << "typed " << l_case.m_typed;
        // Only the accepted name is expected to have the material initialised again.
        if (l_pRed->GetName() == "Crimson")
        {
            ExpectInitialisedByTheEngine(l_mark, "PassRenderer::Initialise",
                                         Address(l_pRed->GetPass(0).get()));
        }
    }
    EXPECT_FALSE(MaterialManager::HasElement("Red"));
    EXPECT_EQ(MaterialManager::GetElementByName("Green")->GetName(), "Green");
    // The list keeps the old label until it is built again.
    EXPECT_NE(m_pList->FindItem(-1, "Red"), -1);
}

TEST_F(MaterialsWindowTest, ASelectionEventWithoutItsLabelSelectsTheItemAtItsIndex)
{
    // As GTK may send it: the index only.
    wxListEvent l_event(wxEVT_LIST_ITEM_SELECTED, MaterialsFrame::eMaterialsList);
    // Only the index is filled in, so the window has to get the label from the list itself.
    l_event.m_itemIndex = m_pList->FindItem(-1, "Triple");
    l_event.SetEventObject(m_pList);
    m_pList->HandleWindowEvent(l_event);
    ASSERT_NE(Name(), nullptr);
    EXPECT_EQ(Name()->GetValue(), "Triple");
}

TEST_F(MaterialsWindowTest, AReloadListsTheNewLibraryAndLetsGoOfTheOldMaterials)
{
    Select("Red");
    // Weak pointers, so the test doesn't hold the old objects. The new library has a Red too, and
    // a name alone couldn't tell the two apart.
    const WeakPtr<Material> l_pOldRed = MaterialManager::GetElementByName("Red");
    const WeakPtr<Pass> l_pOldPass = m_pPanel->GetPass();
    OpenScene(c_windowsScene,
              "material Red\n{\n\tpass\n\t{\n\t}\n}\nmaterial Azure\n{\n\tpass\n\t{\n\t}\n}\n");
    ASSERT_TRUE(DrawFrames());
    EXPECT_TRUE(l_pOldRed.null());
    EXPECT_TRUE(l_pOldPass.null());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Azure", "Red"}));
    // The selection isn't carried over to the new material of the same name: the panel is empty
    // until an item is selected.
    EXPECT_TRUE(m_pPanel->GetChildren().empty());
    Select("Red");
    // Shows that the item leads to the new library's Red.
    EXPECT_EQ(m_pPanel->GetPass(), MaterialManager::GetElementByName("Red")->GetPass(0));
}
} // namespace
