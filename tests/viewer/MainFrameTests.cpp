/*
 * Checks the main window: its view menu, the tool windows opened from it, the scene dialog, and
 * what happens when the engine stops or can't be set up. Most tests run on the shared fixture with
 * a working engine, while the last two build a frame with a plug-in name that makes the setup
 * fail. Dialogs are scripted: an answer is queued before the action that asks for it, and the
 * questions asked are read afterwards. A closed frame is deleted only during idle processing, so
 * ProcessIdle has to run before the remaining windows are looked at.
 */
#include "GeometriesListFrame.h"
#include "MainFrame.h"
#include "MaterialPanel.h"
#include "MaterialsFrame.h"
#include "MaterialsListView.h"
#include "ViewerFrameTest.h"
#include "WindowScenes.h"

#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

using Velmor::Templates::WeakPtr;

namespace
{
using MainFrameTest = ViewerFrameTest;

// Needed because FindTopLevel returns one window and can't show that a second was made. The
// windows come as wxWindow pointers, so one that isn't a wxTopLevelWindow has no title to compare
// and counts as zero.
size_t CountWindows(const wxString& p_title)
{
    size_t l_count = 0;
    for (wxWindow* l_pWindow : ViewerFrameTest::TopLevelWindows())
    {
        const wxTopLevelWindow* l_pTop = dynamic_cast<wxTopLevelWindow*>(l_pWindow);
        l_count += l_pTop && l_pTop->GetTitle() == p_title ? 1 : 0;
    }
    return l_count;
}

TEST_F(MainFrameTest, TheViewMenuHoldsTheGeometriesAndTheMaterials)
{
    wxMenuBar* l_pBar = m_pFrame->GetMenuBar();
    // Fatal, because GetMenu(1) below needs a second menu to exist.
    ASSERT_EQ(l_pBar->GetMenuCount(), 2u);
    EXPECT_EQ(l_pBar->GetMenuLabel(1), "&Affichage");
    const wxMenuItemList& l_items = l_pBar->GetMenu(1)->GetMenuItems();
    ASSERT_EQ(l_items.size(), 2u);
    EXPECT_EQ(l_items[0]->GetItemLabelText(), "Geometries");
    EXPECT_EQ(l_items[1]->GetItemLabelText(), "Materiaux");
    EXPECT_EQ(l_items[0]->GetId(), 2);
    EXPECT_EQ(l_items[1]->GetId(), 3);
}

TEST_F(MainFrameTest, EachWindowIsMadeOnceAndShownAgainAfterItWasClosed)
{
    OpenScene(c_windowsScene, c_windowsMaterials);
    struct Case
    {
        const char* m_item;
        const char* m_title;
        wxSize m_size;
    };
    const Case l_cases[] = {{"Geometries", "Geometries list", wxSize(200, 300)},
                            {"Materiaux", "Materiaux", wxSize(500, 500)}};
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_item);
        ChooseMenu("Affichage", l_case.m_item);
        wxTopLevelWindow* l_pWindow = FindTopLevel(l_case.m_title);
        ASSERT_NE(l_pWindow, nullptr);
        EXPECT_TRUE(l_pWindow->IsShown());
        EXPECT_EQ(l_pWindow->GetSize(), l_case.m_size);
        EXPECT_EQ(l_pWindow->GetParent(), m_pFrame);
        ChooseMenu("Affichage", l_case.m_item);
        EXPECT_EQ(CountWindows(l_case.m_title), 1u);
        // Closed by its title bar, it is only hidden.
        EXPECT_TRUE(l_pWindow->Close());
        // Idle processing deletes windows that are waiting for destruction. Finding the same
        // pointer afterwards proves that Close only hid the window.
        wxTheApp->ProcessIdle();
        ASSERT_EQ(FindTopLevel(l_case.m_title), l_pWindow);
        EXPECT_FALSE(l_pWindow->IsShown());
        ChooseMenu("Affichage", l_case.m_item);
        EXPECT_TRUE(l_pWindow->IsShown());
        EXPECT_EQ(CountWindows(l_case.m_title), 1u);
    }
}

TEST_F(MainFrameTest, ShowingTheMaterialsWindowAgainListsTheMaterialsAsTheyAreNow)
{
    OpenScene(c_windowsScene, c_windowsMaterials);
    ChooseMenu("Affichage", "Materiaux");
    MaterialsFrame* l_pWindow = dynamic_cast<MaterialsFrame*>(FindTopLevel("Materiaux"));
    ASSERT_NE(l_pWindow, nullptr);
    MaterialsListView* l_pList = FindControl<MaterialsListView>(l_pWindow, MaterialsFrame::eMaterialsList);
    ASSERT_EQ(l_pList->GetItemCount(), 6);
    l_pWindow->Close();
    // The window is hidden during this reload, unlike during the one at the end of the test.
    OpenScene(c_windowsScene, c_windowsMaterials);
    // The old scene's materials are let go of all the same; no picture is read for a window nobody sees.
    EXPECT_EQ(l_pList->GetItemCount(), 0);
    // Added after the reload, while the window is still hidden: 6 materials and this one make the
    // 7 expected, which only a list rebuilt on showing can give.
    Velmor3D::MaterialManager::CreateMaterial("Added", 1);
    ChooseMenu("Affichage", "Materiaux");
    EXPECT_EQ(l_pList->GetItemCount(), 7);
    EXPECT_NE(l_pList->FindItem(-1, "Added"), -1);
    // Shown, the window lists the scene opened.
    OpenScene(c_windowsScene, c_windowsMaterials);
    EXPECT_EQ(l_pList->GetItemCount(), 6);
}

// What the windows hold goes before the engine's last frame, while the plug-in is there to release it.
TEST_F(MainFrameTest, TheWindowsLetGoOfTheirEngineObjectsBeforeTheEngineStops)
{
    OpenScene(c_windowsScene, c_windowsMaterials);
    ASSERT_TRUE(DrawFrames());
    ChooseMenu("Affichage", "Geometries");
    ChooseMenu("Affichage", "Materiaux");
    MaterialsFrame* l_pMaterials = dynamic_cast<MaterialsFrame*>(FindTopLevel("Materiaux"));
    MaterialsListView* l_pList = FindControl<MaterialsListView>(l_pMaterials, MaterialsFrame::eMaterialsList);
    // The selection makes the panel show Green and take hold of its pass, one of the objects that
    // must be released in time.
    l_pList->SetItemState(l_pList->FindItem(-1, "Green"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    MaterialPanel* l_pPanel = nullptr;
    for (wxWindow* l_pChild : l_pMaterials->GetChildren())
    {
        // Keeps the first child that is a MaterialPanel; once it is found, the later children are
        // not cast.
        l_pPanel = l_pPanel ? l_pPanel : dynamic_cast<MaterialPanel*>(l_pChild);
    }
    ASSERT_NE(l_pPanel, nullptr);
    // Weak pointers watch the objects without keeping them alive, so they turn null as soon as the
    // last real holder lets go.
    const WeakPtr<Velmor3D::Pass> l_pPass = l_pPanel->GetPass();
    const WeakPtr<Velmor3D::Material> l_pMaterial = Velmor3D::MaterialManager::GetElementByName("Green");
    const WeakPtr<Velmor3D::Geometry> l_pGeometry = GetScene()->GetGeometry("Beta");
    // Without this check, a panel that had never held a pass would look like one that released it.
    ASSERT_FALSE(l_pPass.null());
    // Closed, the frame has stopped the engine and deleted the root; the windows go later.
    m_pFrame->Close(true);
    EXPECT_EQ(Velmor3D::Root::GetSingletonPtr(), nullptr);
    EXPECT_TRUE(l_pPass.null());
    EXPECT_TRUE(l_pMaterial.null());
    EXPECT_TRUE(l_pGeometry.null());
    // Idle processing is about to delete the frame, so the fixture's pointer is cleared first.
    m_pFrame = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(FindTopLevel("Materiaux"), nullptr);
}

TEST_F(MainFrameTest, OpeningASceneAsksForAVelmorSceneFileInEitherCase)
{
    OpenScene(c_windowsScene, c_windowsMaterials);
    ASSERT_EQ(m_pDialogs->GetQuestions().size(), 1u);
    const ScriptedDialogs::Question& l_question = m_pDialogs->GetQuestions()[0];
    EXPECT_EQ(l_question.m_eKind, ScriptedDialogs::eKind::eFile);
    EXPECT_EQ(l_question.m_title, "Ouvrir une scene");
    // The string pairs a label with its patterns, separated by bars. Both cases of the extension
    // are given because file names are matched by case on some platforms.
    EXPECT_EQ(l_question.m_text, "Velmor3D scene files (*.vscn)|*.vscn;*.VSCN|All files (*)|*");
    EXPECT_EQ(l_question.m_lStyle, wxFD_OPEN);
    EXPECT_FALSE(GetScene()->GetGeometry("Alpha").null());
    // Cancelled, it changes nothing.
    m_pDialogs->AnswerFile(wxString());
    ChooseMenu("Fichier", "Ouvrir une Scene");
    EXPECT_FALSE(GetScene()->GetGeometry("Alpha").null());
}

// A frame whose engine could not be set up: the plug-in named is not there.
class FrameWithoutEngine : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A forced close can't be vetoed, and idle processing then deletes the frame; otherwise it
        // would still be among the top-level windows of the next test.
        m_pFrame->Close(true);
        wxTheApp->ProcessIdle();
    }

    // Members are initialised in the order they are declared, so the scripted dialogs are in place
    // before the frame's constructor runs. Keep them first.
    ScriptedDialogs m_dialogs;
    MainFrame* m_pFrame = new MainFrame(nullptr, "Velmor Viewer", "NoSuchPlugin.so");
};

TEST_F(FrameWithoutEngine, TheViewMenuDoesNothing)
{
    for (const char* l_item : {"Geometries", "Materiaux"})
    {
        wxCommandEvent l_event(wxEVT_MENU, m_pFrame->GetMenuBar()->FindMenuItem("Affichage", l_item));
        m_pFrame->GetEventHandler()->ProcessEvent(l_event);
    }
    // The frame is the only window left, so neither menu item made a tool window without an
    // engine.
    EXPECT_EQ(ViewerFrameTest::TopLevelWindows(), std::vector<wxWindow*>{m_pFrame});
}

TEST(FailingEngine, IsReportedInAMessageBoxAndTheFrameCloses)
{
    ScriptedDialogs l_dialogs;
    // The message box opens inside the frame's constructor, so its answer has to be queued before
    // the frame is made.
    l_dialogs.AnswerMessage(wxOK);
    MainFrame* l_pFrame = new MainFrame(nullptr, "Velmor Viewer", "ThrowingDriverPlugin.so");
    ASSERT_EQ(l_dialogs.GetQuestions().size(), 1u);
    EXPECT_EQ(l_dialogs.GetQuestions()[0].m_eKind, ScriptedDialogs::eKind::eMessage);
    EXPECT_EQ(l_dialogs.GetQuestions()[0].m_text,
              wxString::FromUTF8("Problème survenu lors de l'initialisation de Velmor3D"));
    EXPECT_EQ(l_dialogs.GetQuestions()[0].m_title, "Message");
    EXPECT_EQ(l_dialogs.GetQuestions()[0].m_lStyle, wxOK | wxCENTRE);
    // The frame has closed itself but is still allocated; the pointer is only good until the idle
    // processing below deletes it.
    EXPECT_TRUE(wxPendingDelete.Member(l_pFrame));
    wxTheApp->ProcessIdle();
    EXPECT_EQ(ViewerFrameTest::TopLevelWindows(), std::vector<wxWindow*>{});
}
} // namespace
