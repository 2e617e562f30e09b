/*
 * Checks the window that edits a texture unit's combine arguments: the rows it shows, what a
 * choice writes into the TextureEnvironment, and what closing it keeps or gives back. The fixture
 * prepares the environment under a FrameLock, works the pass editor's controls to open the window,
 * then picks the new one out of the top-level windows. From there the tests send events to the
 * window's controls and read the result from the environment itself, not from the window. Closed
 * windows are told from open ones by wxWidgets' pending deletions, since a closed frame is
 * destroyed later.
 */
#include "EnvironmentFrame.h"
#include "FrameLock.h"
#include "PassEditorTest.h"
#include "PassPanel.h"

#include <Velmor3D/scene/TextureEnvironment.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <functional>
#include <map>

using Velmor::Templates::SharedPtr;
using Velmor3D::TextureEnvironment;

namespace
{
// The environment window of Layers' unit 0 (or another unit), opened from the pass editor in the combine
// mode, over the combination functions and arguments a case gives the environment first.
class EnvironmentFrameTest : public PassEditorTest
{
protected:
    // The base fixture comes first, as the material can be shown only once it has set up the
    // editor.
    void SetUp() override
    {
        PassEditorTest::SetUp();
        ShowMaterial("Layers");
    }

    // Asked of the pass on each call, so after a unit is deleted the same index may give another
    // environment. A caller that keeps the result also keeps the environment alive.
    SharedPtr<TextureEnvironment> Environment(unsigned int p_uiUnit = 0) const
    {
        return PassOf("Layers")->GetTextureUnit(p_uiUnit)->GetEnvironment();
    }

    // p_prepare changes the environment between two frames before the window opens.
    EnvironmentFrame* Open(const std::function<void(TextureEnvironment&)>& p_prepare,
                           unsigned int p_uiUnit = 0)
    {
        {
            // The lock covers the preparation alone: the inner block ends it before the controls
            // below are used.
            const FrameLock l_lock;
            p_prepare(*Environment(p_uiUnit));
        }
        // The unit is chosen before the mode and the button, which are expected to act on it; the
        // GetEnvironment check below confirms that the window got this unit's environment.
        ChooseUnit(wxString::Format("%u", p_uiUnit));
        Choose(Control<wxComboBox>(PassPanel::eEnvironmentMode), "Combine");
        // Windows from earlier calls may still be open, even on the same unit, so the new one is
        // recognised as the one missing from this list.
        const std::vector<EnvironmentFrame*> l_before = OpenFrames();
        Send(Control<wxWindow>(PassPanel::eConfigureEnvironment), wxEVT_BUTTON);
        for (EnvironmentFrame* l_pFrame : OpenFrames())
        {
            if (std::find(l_before.begin(), l_before.end(), l_pFrame) == l_before.end())
            {
                // These are EXPECT checks because googletest's ASSERT macros return without a
                // value, which a function returning a pointer cannot do.
                EXPECT_TRUE(l_pFrame->IsShown());
                EXPECT_EQ(l_pFrame->GetTitle(), "Environment mode");
                EXPECT_EQ(l_pFrame->GetEnvironment(), Environment(p_uiUnit));
                return l_pFrame;
            }
        }
        // The failure is recorded here, but the test goes on with a null pointer, so callers
        // assert on the result before they use it.
        ADD_FAILURE() << "no environment window opened";
        return nullptr;
    }

    // Sets the two functions of unit 0 and leaves its sources and operands alone. Capturing by
    // reference is enough, since the lambda is called before Open returns.
    EnvironmentFrame* Open(Velmor3D::RGBCombination p_rgb, Velmor3D::AlphaCombination p_alpha)
    {
        return Open(
            [&](TextureEnvironment& p_environment)
            {
                p_environment.SetRGBCombination(p_rgb);
                p_environment.SetAlphaCombination(p_alpha);
            });
    }

    // The environment windows not closed.
    static std::vector<EnvironmentFrame*> OpenFrames()
    {
        std::vector<EnvironmentFrame*> l_frames;
        for (wxWindow* l_pWindow : TopLevelWindows())
        {
            EnvironmentFrame* l_pFrame = dynamic_cast<EnvironmentFrame*>(l_pWindow);
            // Closing a wxFrame queues it in wxPendingDelete, and until it is destroyed it can
            // still be listed as a top-level window. Without this test a closed window would count
            // as open.
            if (l_pFrame && !wxPendingDelete.Member(l_pFrame))
            {
                l_frames.push_back(l_pFrame);
            }
        }
        return l_frames;
    }

    // Compares the pointer without following it, so it may be asked about a window that has
    // already been destroyed.
    static bool IsOpen(EnvironmentFrame* p_pFrame)
    {
        const std::vector<EnvironmentFrame*> l_frames = OpenFrames();
        return std::find(l_frames.begin(), l_frames.end(), p_pFrame) != l_frames.end();
    }

    // Null when the window has no such control, which the tests use to check that a row is absent.
    static wxComboBox* Combo(EnvironmentFrame* p_pFrame, int p_id)
    {
        return FindControl<wxComboBox>(p_pFrame, p_id);
    }

    // The labels of the window and where they stand.
    static std::map<wxString, wxPoint> Labels(EnvironmentFrame* p_pFrame)
    {
        // Keyed by text, so two labels with the same text would count once and the size is the
        // number of distinct labels. Only direct children of the window are looked at.
        std::map<wxString, wxPoint> l_labels;
        for (wxWindow* l_pChild : p_pFrame->GetChildren())
        {
            if (const wxStaticText* l_pText = dynamic_cast<wxStaticText*>(l_pChild))
            {
                l_labels[l_pText->GetLabel()] = l_pText->GetPosition();
            }
        }
        return l_labels;
    }
};

// Opens the window for pairs of functions taking from none to three arguments, and checks which
// rows exist and where everything stands. The expected heights follow one rule: rows start at 5,
// an argument takes 45, and a group that has arguments adds 5 after its last one.
TEST_F(EnvironmentFrameTest, HasARowForEveryArgumentTheCombinationFunctionsUse)
{
    struct Case
    {
        Velmor3D::RGBCombination m_rgb;
        Velmor3D::AlphaCombination m_alpha;
        // The heights of the source rows; each operand row stands 20 below its source.
        std::vector<int> m_rgbRows;
        std::vector<int> m_alphaRows;
        // The height of both buttons, right after the last group; the window is 50 taller than
        // this.
        int m_iButtons;
    };
    // Modulate with Replace has two RGB arguments and one alpha argument: RGB at 5 and 50, alpha
    // at 5 + 2 * 45 + 5 = 100, buttons at 100 + 45 + 5 = 150. With no arguments at all the buttons
    // move up to 5.
    const Case l_cases[] = {
        {Velmor3D::eRGBCombiNone, Velmor3D::eAlphaCombiNone, {}, {}, 5},
        {Velmor3D::eRGBCombiModulate, Velmor3D::eAlphaCombiReplace, {5, 50}, {100}, 150},
        {Velmor3D::eRGBCombiInterpolate, Velmor3D::eAlphaCombiNone, {5, 50, 95}, {}, 145},
        {Velmor3D::eRGBCombiReplace, Velmor3D::eAlphaCombiInterpolate, {5}, {55, 100, 145}, 195},
        {Velmor3D::eRGBCombiDot3RGBA, Velmor3D::eAlphaCombiAddSigned, {5, 50}, {100, 145}, 195},
        {Velmor3D::eRGBCombiNone, Velmor3D::eAlphaCombiAdd, {}, {5, 50}, 100},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(testing::Message() << "RGB " << l_case.m_rgb << ", alpha " << l_case.m_alpha);
        EnvironmentFrame* l_pFrame = Open(l_case.m_rgb, l_case.m_alpha);
        ASSERT_NE(l_pFrame, nullptr);
        const std::map<wxString, wxPoint> l_labels = Labels(l_pFrame);
        // An argument has a source label and an operand label, so two RGB arguments and one alpha
        // argument make 6. The count also catches labels that belong to no expected row.
        EXPECT_EQ(l_labels.size(), 2 * (l_case.m_rgbRows.size() + l_case.m_alphaRows.size()));
        struct Group
        {
            // Refers to the case's own vector, which outlives the loop over the groups.
            const std::vector<int>& m_rows;
            const char* m_name;
            int m_iSource0;
            int m_iOperand0;
            int m_iComboX;
        };
        for (const Group& l_group : {Group{l_case.m_rgbRows, "RGB", EnvironmentFrame::eRGBSource0,
                                           EnvironmentFrame::eRGBOperand0, 90},
                                     Group{l_case.m_alphaRows, "Alpha", EnvironmentFrame::eAlphaSource0,
                                           EnvironmentFrame::eAlphaOperand0, 100}})
        {
            // Goes through all three possible arguments, not just the used ones, so a row too many
            // fails as well as a missing one. The ids of a group's controls are consecutive, hence
            // the + i.
            for (int i = 0; i < 3; ++i)
            {
                const bool l_bUsed = static_cast<size_t>(i) < l_group.m_rows.size();
                wxComboBox* l_pSource = Combo(l_pFrame, l_group.m_iSource0 + i);
                wxComboBox* l_pOperand = Combo(l_pFrame, l_group.m_iOperand0 + i);
                // ASSERT rather than EXPECT, since the combos are dereferenced below once they are
                // expected to exist.
                ASSERT_EQ(l_pSource != nullptr, l_bUsed) << l_group.m_name << " " << i;
                ASSERT_EQ(l_pOperand != nullptr, l_bUsed) << l_group.m_name << " " << i;
                if (!l_bUsed)
                {
                    continue;
                }
                const int l_y = l_group.m_rows[static_cast<size_t>(i)];
                EXPECT_EQ(l_labels.at(wxString::Format("%s Source %d", l_group.m_name, i)), wxPoint(5, l_y));
                EXPECT_EQ(l_labels.at(wxString::Format("%s Operand %d", l_group.m_name, i)),
                          wxPoint(5, l_y + 20));
                // A combo stands 3 above its label: for a source at 50 the combo is at 47, its
                // operand label at 70 and the operand combo at 67.
                EXPECT_EQ(l_pSource->GetPosition(), wxPoint(l_group.m_iComboX, l_y - 3));
                EXPECT_EQ(l_pOperand->GetPosition(), wxPoint(l_group.m_iComboX, l_y + 17));
            }
        }
        EXPECT_EQ(FindControl<wxButton>(l_pFrame, EnvironmentFrame::eEnvironmentOK)->GetPosition(),
                  wxPoint(30, l_case.m_iButtons));
        EXPECT_EQ(FindControl<wxButton>(l_pFrame, EnvironmentFrame::eEnvironmentCancel)->GetPosition(),
                  wxPoint(130, l_case.m_iButtons));
        EXPECT_EQ(l_pFrame->GetSize(), wxSize(220, l_case.m_iButtons + 50));
        // Closed before the next case, so the windows do not pile up over the loop.
        l_pFrame->Close();
    }
}

// Chooses the labels one after another in the last used argument of each group, and reads back
// both the source and the texture index after every choice.
TEST_F(EnvironmentFrameTest, ASourceLabelSetsItsSourceAndTextureIndex)
{
    struct Case
    {
        const char* m_label;
        Velmor3D::CombinationSource m_source;
        int m_iTexture;
    };
    // Texture units alternate with other sources at the start, so the index has to go back to 0
    // when the choice is no texture: "Texture 1" leaves 1, then "Current Texture" must leave 0.
    const Case l_cases[] = {{"Texture 1", Velmor3D::eCombiSrcTexture, 1},
                            {"Current Texture", Velmor3D::eCombiSrcCurrentTexture, 0},
                            {"Texture 2", Velmor3D::eCombiSrcTexture, 2},
                            {"Constant", Velmor3D::eCombiSrcConstant, 0},
                            {"Primary Colour", Velmor3D::eCombiSrcPrimaryColour, 0},
                            {"Previous", Velmor3D::eCombiSrcPrevious, 0},
                            {"Texture 0", Velmor3D::eCombiSrcTexture, 0}};
    EnvironmentFrame* l_pFrame = Open(Velmor3D::eRGBCombiInterpolate, Velmor3D::eAlphaCombiModulate);
    ASSERT_NE(l_pFrame, nullptr);
    const SharedPtr<TextureEnvironment> l_pEnvironment = Environment();
    // The four sources, then one per unit of the pass.
    EXPECT_EQ(Combo(l_pFrame, EnvironmentFrame::eRGBSource0)->GetStrings(),
              wxSplit("Current Texture|Constant|Primary Colour|Previous|Texture 0|Texture 1|Texture 2", '|'));
    struct Argument
    {
        int m_id;
        unsigned int m_uiArgument;
        bool m_bRGB;
    };
    // Interpolate takes three RGB arguments, so the last is 2; Modulate takes two alpha arguments,
    // so the last is 1.
    for (const Argument& l_argument : {Argument{EnvironmentFrame::eRGBSource0 + 2, 2, true},
                                       Argument{EnvironmentFrame::eAlphaSource0 + 1, 1, false}})
    {
        for (const Case& l_case : l_cases)
        {
            Choose(Combo(l_pFrame, l_argument.m_id), l_case.m_label);
            // None of the cases expects -1, so an index the getter did not write would fail the
            // check.
            int l_iTexture = -1;
            const Velmor3D::CombinationSource l_source =
                l_argument.m_bRGB ? l_pEnvironment->GetRGBSource(l_argument.m_uiArgument, l_iTexture)
                                  : l_pEnvironment->GetAlphaSource(l_argument.m_uiArgument, l_iTexture);
            EXPECT_EQ(l_source, l_case.m_source) << l_case.m_label;
            EXPECT_EQ(l_iTexture, l_case.m_iTexture) << l_case.m_label;
        }
    }
}

// The same label stands for different values in the two groups: "One Minus Source Alpha" is 3 for
// an RGB operand but 1 for an alpha operand, whose list has only the two alpha entries. A combo
// position used with the wrong group would show here.
TEST_F(EnvironmentFrameTest, AnOperandLabelSetsItsOperand)
{
    struct Case
    {
        int m_id;
        const char* m_label;
        int m_iOperand;
    };
    // Neighbouring cases of a group expect different values, so a choice that changes nothing is
    // noticed.
    const Case l_cases[] = {{EnvironmentFrame::eRGBOperand0 + 1, "One Minus Source Alpha", 3},
                            {EnvironmentFrame::eRGBOperand0 + 1, "Source Colour", 0},
                            {EnvironmentFrame::eRGBOperand0 + 1, "Source Alpha", 2},
                            {EnvironmentFrame::eRGBOperand0 + 1, "One Minus Source Colour", 1},
                            {EnvironmentFrame::eAlphaOperand0, "One Minus Source Alpha", 1},
                            {EnvironmentFrame::eAlphaOperand0, "Source Alpha", 0}};
    EnvironmentFrame* l_pFrame = Open(Velmor3D::eRGBCombiAdd, Velmor3D::eAlphaCombiReplace);
    ASSERT_NE(l_pFrame, nullptr);
    EXPECT_EQ(Combo(l_pFrame, EnvironmentFrame::eRGBOperand0)->GetStrings(),
              wxSplit("Source Colour|One Minus Source Colour|Source Alpha|One Minus Source Alpha", '|'));
    EXPECT_EQ(Combo(l_pFrame, EnvironmentFrame::eAlphaOperand0)->GetStrings(),
              wxSplit("Source Alpha|One Minus Source Alpha", '|'));
    const SharedPtr<TextureEnvironment> l_pEnvironment = Environment();
    for (const Case& l_case : l_cases)
    {
        Choose(Combo(l_pFrame, l_case.m_id), l_case.m_label);
        // The RGB cases all use argument 1 and the alpha cases argument 0, so the id is enough to
        // pick the getter. The casts bring two enum types to one that can be compared.
        const int l_iOperand = l_case.m_id == EnvironmentFrame::eAlphaOperand0
                                   ? static_cast<int>(l_pEnvironment->GetAlphaOperand(0))
                                   : static_cast<int>(l_pEnvironment->GetRGBOperand(1));
        EXPECT_EQ(l_iOperand, l_case.m_iOperand) << l_case.m_label;
    }
}

// Covers the other direction, from the environment to the window: the arguments are set before it
// opens and the combos must show them. Two sources have no matching entry, and their combos must
// stay empty and harmless when they send an event.
TEST_F(EnvironmentFrameTest, TheCombosShowTheArgumentsAndAChoiceWithoutALabelAsNone)
{
    EnvironmentFrame* l_pFrame = Open(
        [](TextureEnvironment& p_environment)
        {
            p_environment.SetRGBCombination(Velmor3D::eRGBCombiInterpolate);
            p_environment.SetAlphaCombination(Velmor3D::eAlphaCombiModulate);
            p_environment.SetRGBSource(0, Velmor3D::eCombiSrcPrevious, 0);
            p_environment.SetRGBSource(1, Velmor3D::eCombiSrcTexture, 2);
            p_environment.SetRGBOperand(1, Velmor3D::eRGBOpOneMinusSrcColour);
            // A source the type holds without a label, and a unit the pass does not have.
            p_environment.SetRGBSource(2, static_cast<Velmor3D::CombinationSource>(5), 2);
            p_environment.SetAlphaSource(0, Velmor3D::eCombiSrcTexture, 5);
            // Passes 5 again although this source is no texture: the alpha group has a single
            // index, and another number here would also change the unit of source 0 above.
            p_environment.SetAlphaSource(1, Velmor3D::eCombiSrcPrimaryColour, 5);
            p_environment.SetAlphaOperand(1, Velmor3D::eAlphaOpOneMinusSrcAlpha);
        });
    ASSERT_NE(l_pFrame, nullptr);
    struct Case
    {
        int m_id;
        const char* m_shown;
    };
    // One texture index serves a group: the last source set gave it.
    const Case l_cases[] = {{EnvironmentFrame::eRGBSource0, "Previous"},
                            {EnvironmentFrame::eRGBSource0 + 1, "Texture 2"},
                            {EnvironmentFrame::eRGBSource0 + 2, ""},
                            {EnvironmentFrame::eRGBOperand0, "Source Colour"},
                            {EnvironmentFrame::eRGBOperand0 + 1, "One Minus Source Colour"},
                            {EnvironmentFrame::eRGBOperand0 + 2, "Source Alpha"},
                            {EnvironmentFrame::eAlphaSource0, ""},
                            {EnvironmentFrame::eAlphaSource0 + 1, "Primary Colour"},
                            {EnvironmentFrame::eAlphaOperand0, "Source Alpha"},
                            {EnvironmentFrame::eAlphaOperand0 + 1, "One Minus Source Alpha"}};
    for (const Case& l_case : l_cases)
    {
        wxComboBox* l_pCombo = Combo(l_pFrame, l_case.m_id);
        EXPECT_EQ(l_pCombo->GetValue(), l_case.m_shown) << l_case.m_id;
        // Empty text alone is not enough: the combo must also have no selection, and a combo with
        // text must have one.
        EXPECT_EQ(l_pCombo->GetSelection() == wxNOT_FOUND, std::string(l_case.m_shown).empty())
            << l_case.m_id;
    } // An event from a combo showing nothing chooses nothing: no texture unit is read into its empty text.
    const SharedPtr<TextureEnvironment> l_pEnvironment = Environment();
    // Sends the selection event without selecting anything, to the two combos that show nothing.
    // The values read back must be those given before opening: source 5 with index 2, and the
    // texture source with index 5.
    for (const int l_id : {EnvironmentFrame::eRGBSource0 + 2, EnvironmentFrame::eAlphaSource0 + 0})
    {
        Send(Combo(l_pFrame, l_id), wxEVT_COMBOBOX);
    }
    int l_iTexture = -1;
    EXPECT_EQ(l_pEnvironment->GetRGBSource(2, l_iTexture), 5);
    EXPECT_EQ(l_iTexture, 2);
    EXPECT_EQ(l_pEnvironment->GetAlphaSource(0, l_iTexture), Velmor3D::eCombiSrcTexture);
    EXPECT_EQ(l_iTexture, 5);
}

// Makes the same five choices in each round and closes the window in a different way. Only Cancel
// undoes them; the title bar keeps them just as OK does.
TEST_F(EnvironmentFrameTest, CancelGivesBackTheArgumentsTheWindowOpenedWithAndOKKeepsTheChoices)
{
    struct Case
    {
        const char* m_how;
        std::function<void(EnvironmentFrame*)> m_close;
        // Whether the arguments from before the opening are expected back.
        bool m_bRestored;
    };
    const Case l_cases[] = {
        {"Cancel",
         [](EnvironmentFrame* p_pFrame)
         { Send(FindControl<wxWindow>(p_pFrame, EnvironmentFrame::eEnvironmentCancel), wxEVT_BUTTON); },
         true},
        {"OK",
         [](EnvironmentFrame* p_pFrame)
         { Send(FindControl<wxWindow>(p_pFrame, EnvironmentFrame::eEnvironmentOK), wxEVT_BUTTON); },
         false},
        {"the title bar", [](EnvironmentFrame* p_pFrame) { p_pFrame->Close(); }, false},
    };
    const SharedPtr<TextureEnvironment> l_pEnvironment = Environment();
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_how);
        // The starting arguments are set anew in each round, since a round that keeps its choices
        // leaves the environment changed.
        EnvironmentFrame* l_pFrame = Open(
            [](TextureEnvironment& p_environment)
            {
                p_environment.SetRGBCombination(Velmor3D::eRGBCombiModulate);
                p_environment.SetAlphaCombination(Velmor3D::eAlphaCombiAdd);
                p_environment.SetRGBSource(0, Velmor3D::eCombiSrcTexture, 1);
                // Index 1 is repeated because the RGB group shares it: source 0 has to stay on
                // unit 1.
                p_environment.SetRGBSource(1, Velmor3D::eCombiSrcPrevious, 1);
                p_environment.SetRGBOperand(0, Velmor3D::eRGBOpSrcColour);
                p_environment.SetAlphaSource(0, Velmor3D::eCombiSrcConstant, 0);
                p_environment.SetAlphaOperand(1, Velmor3D::eAlphaOpSrcAlpha);
            });
        ASSERT_NE(l_pFrame, nullptr);
        // Choices write to the shared index too: "Texture 2" sets it to 2, then "Constant" for
        // source 1 sets it back to 0.
        Choose(Combo(l_pFrame, EnvironmentFrame::eRGBSource0), "Texture 2");
        Choose(Combo(l_pFrame, EnvironmentFrame::eRGBSource0 + 1), "Constant");
        Choose(Combo(l_pFrame, EnvironmentFrame::eRGBOperand0), "One Minus Source Alpha");
        Choose(Combo(l_pFrame, EnvironmentFrame::eAlphaSource0), "Texture 0");
        Choose(Combo(l_pFrame, EnvironmentFrame::eAlphaOperand0 + 1), "One Minus Source Alpha");
        l_case.m_close(l_pFrame);
        // The window counts as closed as soon as the handler returns, before wxWidgets destroys
        // it.
        EXPECT_FALSE(IsOpen(l_pFrame));
        int l_iTexture = -1;
        if (l_case.m_bRestored)
        {
            EXPECT_EQ(l_pEnvironment->GetRGBSource(0, l_iTexture), Velmor3D::eCombiSrcTexture);
            EXPECT_EQ(l_pEnvironment->GetRGBSource(1, l_iTexture), Velmor3D::eCombiSrcPrevious);
            // Checked once for the group: restoring both sources must also bring back their common
            // index, 1.
            EXPECT_EQ(l_iTexture, 1);
            EXPECT_EQ(l_pEnvironment->GetRGBOperand(0), Velmor3D::eRGBOpSrcColour);
            EXPECT_EQ(l_pEnvironment->GetAlphaSource(0, l_iTexture), Velmor3D::eCombiSrcConstant);
            EXPECT_EQ(l_iTexture, 0);
            EXPECT_EQ(l_pEnvironment->GetAlphaOperand(1), Velmor3D::eAlphaOpSrcAlpha);
        }
        else
        {
            EXPECT_EQ(l_pEnvironment->GetRGBSource(0, l_iTexture), Velmor3D::eCombiSrcTexture);
            EXPECT_EQ(l_pEnvironment->GetRGBSource(1, l_iTexture), Velmor3D::eCombiSrcConstant);
            // Source 0 is still a texture, but its index is 0 and not the chosen 2, because the
            // later choice of "Constant" reset the one index of the group.
            EXPECT_EQ(l_iTexture, 0);
            EXPECT_EQ(l_pEnvironment->GetRGBOperand(0), Velmor3D::eRGBOpOneMinusSrcAlpha);
            EXPECT_EQ(l_pEnvironment->GetAlphaSource(0, l_iTexture), Velmor3D::eCombiSrcTexture);
            EXPECT_EQ(l_iTexture, 0);
            EXPECT_EQ(l_pEnvironment->GetAlphaOperand(1), Velmor3D::eAlphaOpOneMinusSrcAlpha);
        }
        // Idle processing is when wxWidgets destroys the windows waiting for deletion, so the next
        // round starts without this one.
        wxTheApp->ProcessIdle();
    }
}

// Changes the functions behind an open window and then cancels. What comes back depends on the
// functions at the time of the Cancel, not on the rows the window shows.
TEST_F(EnvironmentFrameTest, CancelGivesBackWhatTheFunctionsInForceUse)
{
    EnvironmentFrame* l_pFrame = Open(
        [](TextureEnvironment& p_environment)
        {
            p_environment.SetRGBCombination(Velmor3D::eRGBCombiReplace);
            p_environment.SetAlphaCombination(Velmor3D::eAlphaCombiNone);
            p_environment.SetRGBSource(0, Velmor3D::eCombiSrcConstant, 0);
            // Replace uses only argument 0, so this source has no row, yet its value at opening
            // matters once Interpolate is in force.
            p_environment.SetRGBSource(2, Velmor3D::eCombiSrcPrimaryColour, 0);
        });
    ASSERT_NE(l_pFrame, nullptr);
    const SharedPtr<TextureEnvironment> l_pEnvironment = Environment();
    Choose(Combo(l_pFrame, EnvironmentFrame::eRGBSource0), "Previous");
    {
        // The pass editor's functions change while the window is open: its rows stay as they were.
        const FrameLock l_lock;
        // Interpolate brings all three RGB arguments into use, and source 2 gets a new value that
        // Cancel has to undo although the window has no row for it.
        l_pEnvironment->SetRGBCombination(Velmor3D::eRGBCombiInterpolate);
        l_pEnvironment->SetRGBSource(2, Velmor3D::eCombiSrcPrevious, 0);
        l_pEnvironment->SetAlphaCombination(Velmor3D::eAlphaCombiAdd);
        l_pEnvironment->SetAlphaSource(0, Velmor3D::eCombiSrcConstant, 0);
    }
    // The row for source 2 is still absent, as the window does not rebuild itself when the
    // function changes.
    EXPECT_EQ(Combo(l_pFrame, EnvironmentFrame::eRGBSource0 + 2), nullptr);
    Send(FindControl<wxWindow>(l_pFrame, EnvironmentFrame::eEnvironmentCancel), wxEVT_BUTTON);
    // The three RGB arguments recorded at opening come back; alpha had none recorded, and keeps its own.
    int l_iTexture = -1;
    // Source 0 was changed through the window and source 2 directly in the environment; both
    // return to their values at opening. Alpha keeps the Constant given while the window was open.
    EXPECT_EQ(l_pEnvironment->GetRGBSource(0, l_iTexture), Velmor3D::eCombiSrcConstant);
    EXPECT_EQ(l_pEnvironment->GetRGBSource(2, l_iTexture), Velmor3D::eCombiSrcPrimaryColour);
    EXPECT_EQ(l_pEnvironment->GetAlphaSource(0, l_iTexture), Velmor3D::eCombiSrcConstant);
}

// Two windows share unit 0 and a third edits unit 1, to show that deleting a unit closes all of
// its windows and leaves the others.
TEST_F(EnvironmentFrameTest, AUnitDeletedClosesItsWindowsAndNoOther)
{
    EnvironmentFrame* l_pFirst = Open([](TextureEnvironment& p_environment)
                                      { p_environment.SetRGBCombination(Velmor3D::eRGBCombiAdd); },
                                      0);
    EnvironmentFrame* l_pSecond = Open([](TextureEnvironment& p_environment)
                                       { p_environment.SetRGBCombination(Velmor3D::eRGBCombiAdd); },
                                       0);
    EnvironmentFrame* l_pOther = Open([](TextureEnvironment& p_environment)
                                      { p_environment.SetRGBCombination(Velmor3D::eRGBCombiAdd); },
                                      1);
    ASSERT_NE(l_pFirst, nullptr);
    ASSERT_NE(l_pSecond, nullptr);
    ASSERT_NE(l_pOther, nullptr);
    // A weak pointer, because a shared one held by the test would itself keep the environment
    // alive and the null check below could not succeed.
    const Velmor::Templates::WeakPtr<TextureEnvironment> l_pDeleted = Environment(0);
    // Opening the third window left unit 1 chosen, so unit 0 has to be chosen again before the
    // deletion.
    ChooseUnit("0");
    DeleteUnit();
    EXPECT_FALSE(IsOpen(l_pFirst));
    EXPECT_FALSE(IsOpen(l_pSecond));
    EXPECT_TRUE(IsOpen(l_pOther));
    // Nothing holds the deleted unit's environment any more.
    EXPECT_TRUE(l_pDeleted.null());
    // Another pass closes every window the editor opened.
    ShowMaterial("Plain");
    EXPECT_FALSE(IsOpen(l_pOther));
}

// Passes WaitsForTheFrame the choice and a condition that holds while the old source is in place.
// Alpha source 1 is not set here, so the condition relies on unit 0 holding Previous at the start.
TEST_F(EnvironmentFrameTest, AChoiceIsMadeBetweenFrames)
{
    EnvironmentFrame* l_pFrame = Open(Velmor3D::eRGBCombiAdd, Velmor3D::eAlphaCombiAdd);
    ASSERT_NE(l_pFrame, nullptr);
    const SharedPtr<TextureEnvironment> l_pEnvironment = Environment();
    int l_iTexture = 0;
    EXPECT_TRUE(WaitsForTheFrame(
        [&] { Choose(Combo(l_pFrame, EnvironmentFrame::eAlphaSource0 + 1), "Constant"); },
        [&] { return l_pEnvironment->GetAlphaSource(1, l_iTexture) == Velmor3D::eCombiSrcPrevious; }));
    // Read again once the wait is over: the choice must have been applied by then, not dropped.
    EXPECT_EQ(l_pEnvironment->GetAlphaSource(1, l_iTexture), Velmor3D::eCombiSrcConstant);
}
} // namespace
