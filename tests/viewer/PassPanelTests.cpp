/*
 * Drives the pass editor through its controls and checks both sides of an edit: what the controls
 * show afterwards and what the engine's pass, texture unit or environment holds. A test picks a
 * material with ShowMaterial, scripts the answer of a dialog before the event that opens it, sends
 * the event and reads the engine object back through PassOf. The image button exists only while a
 * unit is shown, so its absence is how the tests recognise an empty pane. Where a test alters
 * engine objects itself it holds a FrameLock, and lets go of it before it uses the editor again.
 */
#include "EnvironmentFrame.h"
#include "FrameLock.h"
#include "MaterialPanel.h"
#include "PassEditorTest.h"
#include "PassPanel.h"

#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/TextureEnvironment.h>

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>

using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor3D::Pass;
using Velmor3D::TextureEnvironment;
using Velmor3D::TextureUnit;

namespace
{
// Counts what wxWidgets would have shown the user in its own error box.
class CountingLog : public wxLog
{
public:
    int m_iCount = 0;

protected:
    // Takes the place of the step that would format and output the record, so a message is counted
    // and goes no further.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++m_iCount; }
};

// Rounds to the nearest byte, whereas the swatches truncate. A colour stored as byte / 255 comes
// back as the same byte even if the product lands slightly below it: 128 / 255 is about 0.50196,
// and times 255 it rounds to 128. The components must lie in [0, 1] to fit a byte.
wxColour Rgb(const float* p_colour)
{
    return wxColour(static_cast<unsigned char>(std::lround(p_colour[0] * 255.0f)),
                    static_cast<unsigned char>(std::lround(p_colour[1] * 255.0f)),
                    static_cast<unsigned char>(std::lround(p_colour[2] * 255.0f)));
}

// Copies the four components, so that EXPECT_EQ compares and prints values; two raw pointers would
// be compared by address. The pointer must lead to at least four floats.
std::vector<float> Floats(const float* p_colour)
{
    return std::vector<float>(p_colour, p_colour + 4);
}

// Reads one pixel at half the width and height, rounded down, so for a 78 by 78 picture the one at
// (39, 39). The bitmap must not be empty.
wxColour CentreOf(const wxBitmap& p_bitmap)
{
    const wxImage l_image = p_bitmap.ConvertToImage();
    const int l_x = l_image.GetWidth() / 2;
    const int l_y = l_image.GetHeight() / 2;
    return wxColour(l_image.GetRed(l_x, l_y), l_image.GetGreen(l_x, l_y), l_image.GetBlue(l_x, l_y));
}

// Shorthands over the editor's controls. They search inside m_pPassPanel, so ShowMaterial must
// have run first.
class PassPanelTest : public PassEditorTest
{
protected:
    wxComboBox* Units() const { return Control<wxComboBox>(PassPanel::eTextureUnitSelect); }
    wxTextCtrl* Shininess() const { return Control<wxTextCtrl>(PassPanel::eShininess); }
    wxWindow* DeleteButton() const { return Control<wxWindow>(PassPanel::eDeleteTextureUnit); }

    // The material panel builds the pass editor again for pass 0, as choosing it in the passes combo does.
    void ShowPassAgain()
    {
        // The material panel is the editor's grandparent, with one window between them. A missing
        // parent gives null, which dynamic_cast passes on, so the assertion below reports it
        // instead of a crash.
        MaterialPanel* l_pMaterialPanel = dynamic_cast<MaterialPanel*>(
            m_pPassPanel->GetParent() ? m_pPassPanel->GetParent()->GetParent() : nullptr);
        ASSERT_NE(l_pMaterialPanel, nullptr);
        // Choose sends the event even when "0" is already the selection, which is what makes the
        // same pass be shown again.
        Choose(FindControl<wxComboBox>(l_pMaterialPanel, MaterialPanel::eSelectPass), "0");
    }

    void EnterShininess(const wxString& p_text)
    {
        // ChangeValue raises no text event, unlike SetValue, so the Enter event sent next is the
        // only one the editor gets.
        Shininess()->ChangeValue(p_text);
        Send(Shininess(), wxEVT_TEXT_ENTER);
    }

    // A PNG of one colour in the folder.
    std::string WriteImage(const std::string& p_name, const wxColour& p_colour) const
    {
        // One flat colour in a lossless format: whatever size the picture is scaled to, its centre
        // keeps exactly this colour.
        wxImage l_image(8, 8);
        l_image.SetRGB(wxRect(0, 0, 8, 8), p_colour.Red(), p_colour.Green(), p_colour.Blue());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(l_image.SaveFile(wxString::FromUTF8(PathOf(p_name)), wxBITMAP_TYPE_PNG));
        return PathOf(p_name);
    }

    // Needs a shown unit: with an empty pane there is no image button and the lookup gives null.
    wxColour ImageButtonCentre() const
    {
        return CentreOf(Control<wxBitmapButton>(PassPanel::eTextureImage)->GetBitmap());
    }
};

TEST_F(PassPanelTest, ShowsThePassAsTheSceneFileMadeIt)
{
    struct Case
    {
        const char* m_material;
        // Ambient, diffuse, specular, emissive and texture base, in the order of l_swatches below,
        // since the loop pairs the two arrays by index. Paint's ambient 0.5 0.25 2 gives 127.5,
        // 63.75 and 510, so 127, 63 and, clamped, 255; its emissive blue of -1 gives 0.
        wxColour m_swatches[5];
        const char* m_shininess;
        bool m_bDoubleFace;
        // The alpha times 255: 0.2 gives 51 for Paint, and 1 gives 255.
        int m_iAlpha;
        const char* m_units;
        bool m_bDeletable;
    };
    // Colours clamped to [0, 1] and truncated to bytes; the slider at the pass's alpha.
    const Case l_cases[] = {
        {"Paint",
         {wxColour(127, 63, 255), wxColour(255, 0, 0), wxColour(0, 255, 0), wxColour(0, 0, 0),
          wxColour(63, 127, 191)},
         "12",
         true,
         51,
         "New...",
         false},
        {"Layers",
         {wxColour(0, 0, 0), wxColour(255, 255, 255), wxColour(255, 255, 255), wxColour(0, 0, 0),
          wxColour(0, 0, 0)},
         "50",
         false,
         255,
         "0 1 2 New...",
         true},
        {"Plain",
         {wxColour(0, 0, 0), wxColour(255, 255, 255), wxColour(255, 255, 255), wxColour(0, 0, 0),
          wxColour(0, 0, 0)},
         "50",
         false,
         255,
         "New...",
         false},
    };
    const int l_swatches[] = {PassPanel::eAmbient, PassPanel::eDiffuse, PassPanel::eSpecular,
                              PassPanel::eEmissive, PassPanel::eTexBaseColour};
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_material);
        ShowMaterial(l_case.m_material);
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(Control<wxWindow>(l_swatches[i])->GetBackgroundColour(), l_case.m_swatches[i]) << i;
        }
        EXPECT_EQ(Shininess()->GetValue(), l_case.m_shininess);
        EXPECT_EQ(Control<wxCheckBox>(PassPanel::eDoubleFace)->GetValue(), l_case.m_bDoubleFace);
        EXPECT_EQ(Control<wxSlider>(PassPanel::eAlpha)->GetValue(), l_case.m_iAlpha);
        // The unit numbers count from 0 and "New..." comes last, so a pass without units still
        // offers that one entry.
        EXPECT_EQ(Units()->GetStrings(), wxSplit(l_case.m_units, ' '));
        EXPECT_EQ(DeleteButton()->IsEnabled(), l_case.m_bDeletable);
        // Unit 0 when there is one; an empty pane otherwise.
        const SharedPtr<TextureUnit> l_pUnit = PassOf(l_case.m_material)->GetTextureUnit(0);
        // A pass without units gives a null pointer for unit 0, so this one comparison serves
        // Paint and Plain as well as Layers.
        EXPECT_EQ(m_pPassPanel->GetTextureUnit(), l_pUnit);
        EXPECT_EQ(Units()->GetValue(), l_pUnit.null() ? "New..." : "0");
        EXPECT_EQ(Control<wxWindow>(PassPanel::eTextureImage) != nullptr, !l_pUnit.null());
        // The shader button belongs to the pass and not to a unit, so it is there even when the
        // pane is empty.
        EXPECT_NE(Control<wxWindow>(PassPanel::eEditShaders), nullptr);
    }
}

TEST_F(PassPanelTest, AUnitShowsItsImageItsEnvironmentAndItsMapMode)
{
    ShowMaterial("Layers");
    wxImage l_checker(wxString::FromUTF8(PathOf("checker.png")));
    // The expected picture goes through the same scaling as the one on the button, since scaling
    // blends neighbouring pixels and the centre of the file at its own size could have another
    // colour.
    l_checker.Rescale(78, 78, wxIMAGE_QUALITY_HIGH);
    EXPECT_EQ(ImageButtonCentre(), CentreOf(wxBitmap(l_checker)));
    EXPECT_EQ(Control<wxComboBox>(PassPanel::eEnvironmentMode)->GetValue(), "Modulate");
    EXPECT_EQ(Control<wxRadioBox>(PassPanel::eTextureMapMode)->GetSelection(), 0);
    // Outside the combine mode the combination controls are hidden.
    EXPECT_FALSE(Control<wxWindow>(PassPanel::eRGBCombination)->IsShown());
    EXPECT_FALSE(Control<wxWindow>(PassPanel::eAlphaCombination)->IsShown());
    EXPECT_FALSE(Control<wxWindow>(PassPanel::eConfigureEnvironment)->IsShown());
    ChooseUnit("1");
    EXPECT_EQ(m_pPassPanel->GetTextureUnit(), PassOf("Layers")->GetTextureUnit(1));
    // The library gives map_type 2 to bricks.png alone; checker.png, without the line, showed 0
    // above.
    EXPECT_EQ(Control<wxRadioBox>(PassPanel::eTextureMapMode)->GetSelection(), 2);
    // The path's label is found among the siblings of the image button by its text, as no
    // identifier is used for it here. The flag stays true once one sibling matches.
    bool l_bPathShown = false;
    for (wxWindow* l_pChild : Control<wxWindow>(PassPanel::eTextureImage)->GetParent()->GetChildren())
    {
        const wxStaticText* l_pText = dynamic_cast<wxStaticText*>(l_pChild);
        l_bPathShown =
            l_bPathShown || (l_pText && l_pText->GetLabel() == wxString::FromUTF8(PathOf("bricks.png")));
    }
    EXPECT_TRUE(l_bPathShown);
}

TEST_F(PassPanelTest, ShininessTextsAreReadInTheCLocaleAndABadNumberIsRefused)
{
    struct Case
    {
        const char* m_text;
        float m_shininess;
        // What the field shows afterwards: the text typed, or the value in force when it was refused.
        const char* m_field;
    };
    // Far above the largest float, about 3.4e38, and the largest double, about 1.8e308, so reading
    // it overflows. It is expected to count as a large number, held at 128, and not as a bad one.
    // The string must outlive l_cases, which keeps a pointer to its characters.
    const std::string l_nines(400, '9');
    // Accepted is an optional sign, digits and at most one point; an empty text or a lone sign
    // counts as 0. The value is then held to 0 to 128, so "200" sets 128 and "-3" sets 0, while
    // the field keeps what was typed. An exponent, a leading space, a comma or "nan" is refused:
    // the pass stays at 50 and the field goes back to "50".
    const Case l_cases[] = {{"12.5", 12.5f, "12.5"}, {"12", 12.0f, "12"},
                            {"+7", 7.0f, "+7"},      {".5", 0.5f, ".5"},
                            {"3.", 3.0f, "3."},      {"200", 128.0f, "200"},
                            {"-3", 0.0f, "-3"},      {"", 0.0f, ""},
                            {"-", 0.0f, "-"},        {l_nines.c_str(), 128.0f, l_nines.c_str()},
                            {"1e3", 50.0f, "50"},    {"abc", 50.0f, "50"},
                            {"1.2.3", 50.0f, "50"},  {"12,5", 50.0f, "50"},
                            {" 1", 50.0f, "50"},     {"1.-5", 50.0f, "50"},
                            {"nan", 50.0f, "50"}};
    ShowMaterial("Layers");
    const SharedPtr<Pass> l_pPass = PassOf("Layers");
    // The same under a locale whose decimal separator is a comma.
    for (const char* l_locale : {"C", "fr_FR.UTF-8"})
    {
        // setlocale returns null and changes nothing when the system lacks the locale. Without the
        // assertion the second round would run under "C" again and prove nothing about the comma.
        ASSERT_NE(std::setlocale(LC_NUMERIC, l_locale), nullptr) << "scripts/setup provides " << l_locale;
        for (const Case& l_case : l_cases)
        {
            {
                // Back to 50 before each text, so that a refusal shows as 50 and not as the result
                // of the previous case. The lock ends with this block, before the edit, which has
                // to wait for the frame itself.
                const FrameLock l_lock;
                l_pPass->SetShininess(50.0f);
            }
            EnterShininess(wxString::FromUTF8(l_case.m_text));
            EXPECT_EQ(l_pPass->GetShininess(), l_case.m_shininess) << l_locale << ": " << l_case.m_text;
            // SetShininess above went to the pass and not to the field, so a "50" here was written
            // by the editor when it refused the text.
            EXPECT_EQ(Shininess()->GetValue(), wxString::FromUTF8(l_case.m_field))
                << l_locale << ": " << l_case.m_text;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(PassPanelTest, TheShininessFieldShowsTheWholeNumberOfAnyValue)
{
    struct Case
    {
        float m_shininess;
        const char* m_text;
    };
    // The fraction is cut towards zero: 12.75 shows "12", -3.25 shows "-3", and -0.5 shows "0"
    // without a minus sign. 1e30f is printed as the exact value of the nearest float, which no
    // 64-bit integer could hold, and infinity and NaN show as words. Set on the pass directly, a
    // value is not held to 0 to 128 as a typed one is.
    const Case l_cases[] = {{50.0f, "50"},
                            {12.75f, "12"},
                            {0.5f, "0"},
                            {-0.5f, "0"},
                            {-3.25f, "-3"},
                            {1e30f, "1000000015047466219876688855040"},
                            {std::numeric_limits<float>::infinity(), "inf"},
                            {std::nanf(""), "nan"}};
    ShowMaterial("Plain");
    for (const Case& l_case : l_cases)
    {
        {
            const FrameLock l_lock;
            PassOf("Plain")->SetShininess(l_case.m_shininess);
        }
        // The value changed behind the editor, so the pass is shown again before the field is
        // read.
        ShowPassAgain();
        EXPECT_EQ(Shininess()->GetValue(), l_case.m_text) << l_case.m_shininess;
    }
}

TEST_F(PassPanelTest, AChosenColourKeepsTheAlphaThePassHas)
{
    struct Case
    {
        int m_id;
        // Holds a pointer to a getter of Pass; calling it with a pass returns that pass's colour,
        // so one loop serves all five colours.
        std::function<const float*(const Pass&)> m_get;
        float m_fAlpha;
    };
    // Paint's alpha is 0.2; its texture base colour has an alpha of its own, 0.5.
    const Case l_cases[] = {{PassPanel::eAmbient, &Pass::GetAmbient, 0.2f},
                            {PassPanel::eDiffuse, &Pass::GetDiffuse, 0.2f},
                            {PassPanel::eSpecular, &Pass::GetSpecular, 0.2f},
                            {PassPanel::eEmissive, &Pass::GetEmissive, 0.2f},
                            {PassPanel::eTexBaseColour, &Pass::GetTexBaseColour, 0.5f}};
    ShowMaterial("Paint");
    const SharedPtr<Pass> l_pPass = PassOf("Paint");
    // Questions asked before the loop are subtracted later, so only those of the loop are counted.
    const size_t l_uiAsked = m_pDialogs->GetQuestions().size();
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_id);
        wxWindow* l_pSwatch = Control<wxWindow>(l_case.m_id);
        m_pDialogs->AnswerColour(wxColour(255, 128, 0));
        Send(l_pSwatch, wxEVT_BUTTON);
        // Exact comparison, which holds when the chosen byte is divided by 255 in float: 255, 128,
        // 0 becomes 1, 128 / 255, 0. The fourth component must be the alpha the pass had before,
        // as the colour answered carries no new one.
        EXPECT_EQ(Floats(l_case.m_get(*l_pPass)),
                  (std::vector<float>{1.0f, 128.0f / 255.0f, 0.0f, l_case.m_fAlpha}));
        EXPECT_EQ(l_pSwatch->GetBackgroundColour(), wxColour(255, 128, 0));
        // Cancelled, the dialog changes nothing.
        m_pDialogs->CancelColour();
        Send(l_pSwatch, wxEVT_BUTTON);
        EXPECT_EQ(Rgb(l_case.m_get(*l_pPass)), wxColour(255, 128, 0));
        EXPECT_EQ(l_pSwatch->GetBackgroundColour(), wxColour(255, 128, 0));
    }
    // Five colours, each asked for twice: once answered, once cancelled.
    EXPECT_EQ(m_pDialogs->GetQuestions().size() - l_uiAsked, 10u);
    // The texture base colour reaches the units too.
    ShowMaterial("Layers");
    m_pDialogs->AnswerColour(wxColour(0, 0, 255));
    Send(Control<wxWindow>(PassPanel::eTexBaseColour), wxEVT_BUTTON);
    for (const Pass::TextureUnitPtr& l_pUnit : PassOf("Layers")->GetTextureUnits())
    {
        // Blue arrives in all three units, not just the shown one. The last component is 0 because
        // Layers has no tex_base line and its texture base colour starts with alpha 0, which the
        // choice keeps.
        EXPECT_EQ(Floats(l_pUnit->GetPrimaryColour()), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.0f}));
    }
}

TEST_F(PassPanelTest, TheAlphaSliderStartsAtThePassAlphaAndSetsItOnEveryLightingColour)
{
    ShowMaterial("Paint");
    wxSlider* l_pSlider = Control<wxSlider>(PassPanel::eAlpha);
    EXPECT_EQ(l_pSlider->GetValue(), 51);
    // 102 / 255 is 0.4, as the 51 above was 0.2 * 255. SetValue raises no event, so the slider's
    // event is sent by hand.
    l_pSlider->SetValue(102);
    Send(l_pSlider, wxEVT_SLIDER);
    const SharedPtr<Pass> l_pPass = PassOf("Paint");
    EXPECT_FLOAT_EQ(l_pPass->GetAlpha(), 0.4f);
    for (const float* l_pColour :
         {l_pPass->GetAmbient(), l_pPass->GetDiffuse(), l_pPass->GetSpecular(), l_pPass->GetEmissive()})
    {
        EXPECT_FLOAT_EQ(l_pColour[3], 0.4f);
    }
    // The texture base colour is not a lighting colour: its own 0.5 from the file must survive the
    // slider.
    EXPECT_FLOAT_EQ(l_pPass->GetTexBaseColour()[3], 0.5f);
}

TEST_F(PassPanelTest, TheDoubleFaceBoxSetsThePassFlag)
{
    ShowMaterial("Paint");
    wxCheckBox* l_pBox = Control<wxCheckBox>(PassPanel::eDoubleFace);
    // Paint starts with two faces, so false comes first and both rounds are real changes: true to
    // false, then back to true.
    for (const bool l_bTicked : {false, true})
    {
        l_pBox->SetValue(l_bTicked);
        Send(l_pBox, wxEVT_CHECKBOX);
        EXPECT_EQ(PassOf("Paint")->IsDoubleFace(), l_bTicked);
    }
}

TEST_F(PassPanelTest, UnitsAreAddedAndDeletedAsShown)
{
    // "new" chooses "New...", a number chooses that unit, "delete" presses "Supprimer".
    struct Case
    {
        const char* m_name;
        const char* m_material;
        std::vector<std::string> m_steps;
        // The units left, as their places among the pass's first units; -1 for a unit made here.
        std::vector<int> m_units;
        const char* m_combo;
        const char* m_value;
        // The unit shown, by its place; -1 for an empty pane.
        int m_iShown;
        // Follows whether the pass has units at all, not whether one is shown: after unit 1 of
        // three is deleted the pane is empty, yet the button stays enabled.
        bool m_bDeletable;
    };
    // Numbers are places, and places close up after a deletion. From units 0, 1, 2, deleting "1"
    // moves the last unit to place 1, so choosing and deleting "1" again removes that one and
    // leaves {0}. A deletion leaves no unit shown, which is why a second "delete" right after it
    // has nothing to act on. A new unit goes to the end and is shown at once.
    const Case l_cases[] = {
        {"nothing done", "Plain", {}, {}, "New...", "New...", -1, false},
        {"a new unit on a pass without any", "Plain", {"new"}, {-1}, "0 New...", "0", 0, true},
        {"a new unit deleted", "Plain", {"new", "delete"}, {}, "New...", "New...", -1, false},
        {"two new units", "Plain", {"new", "new"}, {-1, -1}, "0 1 New...", "1", 1, true},
        {"a unit after three", "Layers", {"new"}, {0, 1, 2, -1}, "0 1 2 3 New...", "3", 3, true},
        {"unit 1 of three deleted", "Layers", {"1", "delete"}, {0, 2}, "0 1 New...", "New...", -1, true},
        {"a second delete deletes nothing",
         "Layers",
         {"1", "delete", "delete"},
         {0, 2},
         "0 1 New...",
         "New...",
         -1,
         true},
        {"the unit now at the place chosen again",
         "Layers",
         {"1", "delete", "1", "delete"},
         {0},
         "0 New...",
         "New...",
         -1,
         true},
        {"every unit deleted",
         "Layers",
         {"0", "delete", "0", "delete", "0", "delete"},
         {},
         "New...",
         "New...",
         -1,
         false},
        {"another unit chosen after a deletion",
         "Layers",
         {"2", "delete", "0"},
         {0, 1},
         "0 1 New...",
         "0",
         0,
         true},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // Each case on the library as the file has it.
        OpenPassScene();
        ShowMaterial(l_case.m_material);
        // Taken before the steps run: the places in m_units refer to this list.
        const std::vector<std::string> l_first = UnitAddresses(l_case.m_material);
        for (const std::string& l_step : l_case.m_steps)
        {
            if (l_step == "delete")
            {
                DeleteUnit();
            }
            else
            {
                ChooseUnit(l_step == "new" ? "New..." : l_step);
            }
        }
        const std::vector<std::string> l_units = UnitAddresses(l_case.m_material);
        // Fatal, as the loop below indexes both lists with the same i.
        ASSERT_EQ(l_units.size(), l_case.m_units.size());
        for (size_t i = 0; i < l_units.size(); ++i)
        {
            if (l_case.m_units[i] >= 0)
            {
                EXPECT_EQ(l_units[i], l_first[static_cast<size_t>(l_case.m_units[i])]) << i;
            }
            else
            {
                // A new unit is known by an address the pass did not have at the start. This works
                // because no case adds a unit after a deletion; a new unit could otherwise be
                // given the address of a deleted one and pass for it.
                EXPECT_EQ(std::find(l_first.begin(), l_first.end(), l_units[i]), l_first.end()) << i;
            }
            // A unit's own index must follow its place: with {0, 2} left, the unit that was number
            // 2 now reports 1.
            EXPECT_EQ(PassOf(l_case.m_material)->GetTextureUnit(static_cast<unsigned int>(i))->GetIndex(), i);
        }
        EXPECT_EQ(Units()->GetStrings(), wxSplit(l_case.m_combo, ' '));
        EXPECT_EQ(Units()->GetValue(), l_case.m_value);
        EXPECT_EQ(
            m_pPassPanel->GetTextureUnit(),
            l_case.m_iShown < 0
                ? SharedPtr<TextureUnit>()
                : PassOf(l_case.m_material)->GetTextureUnit(static_cast<unsigned int>(l_case.m_iShown)));
        EXPECT_EQ(Control<wxWindow>(PassPanel::eTextureImage) != nullptr, l_case.m_iShown >= 0);
        EXPECT_EQ(DeleteButton()->IsEnabled(), l_case.m_bDeletable);
    }
}
TEST_F(PassPanelTest, ANewUnitIsShownWithAnEmptyPathAndTheDefaultEnvironment)
{
    ShowMaterial("Plain");
    // Plain starts without units, so the unit shown afterwards can only be the one made here.
    ChooseUnit("New...");
    ASSERT_FALSE(m_pPassPanel->GetTextureUnit().null());
    EXPECT_FALSE(m_pPassPanel->GetTextureUnit()->IsTextured());
    EXPECT_EQ(Control<wxComboBox>(PassPanel::eEnvironmentMode)->GetValue(), "Modulate");
    // Without an image the button's picture is black at its centre.
    EXPECT_EQ(ImageButtonCentre(), wxColour(0, 0, 0));
}

TEST_F(PassPanelTest, AUnitNumberThePassNoLongerHasShowsNothingAndDeletesNothing)
{
    ShowMaterial("Layers");
    const SharedPtr<Pass> l_pPass = PassOf("Layers");
    {
        // Gone behind the editor's back: its combo still offers "2".
        const FrameLock l_lock;
        l_pPass->DestroyTextureUnit(2);
    }
    ChooseUnit("2");
    // Choosing a number without a unit empties the pane; if unit 0 stayed shown from before, the
    // deletion below would remove it.
    EXPECT_TRUE(m_pPassPanel->GetTextureUnit().null());
    EXPECT_EQ(Control<wxWindow>(PassPanel::eTextureImage), nullptr);
    DeleteUnit();
    // Three units less the one the test itself destroyed: the press of the delete button took
    // none.
    EXPECT_EQ(l_pPass->GetNbTexUnits(), 2u);
}

TEST_F(PassPanelTest, UnitsAndImagesChangeBetweenFrames)
{
    ShowMaterial("Layers");
    const SharedPtr<Pass> l_pPass = PassOf("Layers");
    // The first function is the edit and the second holds as long as the edit has not taken
    // effect. Here the count must stay at 3 until the frame is over, and be 4 once the edit has
    // returned.
    EXPECT_TRUE(
        WaitsForTheFrame([&] { ChooseUnit("New..."); }, [&] { return l_pPass->GetNbTexUnits() == 3; }));
    EXPECT_EQ(l_pPass->GetNbTexUnits(), 4u);
    // The unit just made is the one shown, so this deletes it and brings the count from 4 back to
    // 3.
    EXPECT_TRUE(WaitsForTheFrame([&] { DeleteUnit(); }, [&] { return l_pPass->GetNbTexUnits() == 4; }));
    EXPECT_EQ(l_pPass->GetNbTexUnits(), 3u);
    ChooseUnit("0");
    const SharedPtr<TextureUnit> l_pUnit = l_pPass->GetTextureUnit(0);
    // The path before the edit, held as a value so that the condition below can tell when it
    // changes.
    const Velmor::String l_checker = l_pUnit->GetTexturePath();
    const std::string l_red = WriteImage("red.png", wxColour(255, 0, 0));
    m_pDialogs->AnswerFile(wxString::FromUTF8(l_red));
    EXPECT_TRUE(WaitsForTheFrame([&] { Send(Control<wxWindow>(PassPanel::eTextureImage), wxEVT_BUTTON); },
                                 [&] { return l_pUnit->GetTexturePath() == l_checker; }));
    EXPECT_EQ(l_pUnit->GetTexturePath(), l_red);
}

// Each control of the pass and of its shown unit changes them between two frames, never during one.
TEST_F(PassPanelTest, EveryEditOfThePassAndItsUnitWaitsForTheFrame)
{
    ShowMaterial("Layers");
    ChooseUnit("0");
    const SharedPtr<Pass> l_pPass = PassOf("Layers");
    const SharedPtr<TextureUnit> l_pUnit = l_pPass->GetTextureUnit(0);
    // Makes the edit for one colour control. The dialog's answer is scripted inside the returned
    // function, so it is set just before the press it is meant for. p_id is captured by value
    // because the returned function outlives the call that made it.
    const auto l_colour = [this](int p_id)
    {
        return [this, p_id]
        {
            m_pDialogs->AnswerColour(wxColour(12, 34, 56));
            Send(Control<wxWindow>(p_id), wxEVT_BUTTON);
        };
    };
    // True while the colour is not yet the chosen one. Rgb rounds, so 12, 34, 56 stored as floats
    // compares equal to the same bytes.
    const auto l_rgb = [](const float* p_colour) { return Rgb(p_colour) != wxColour(12, 34, 56); };
    struct Case
    {
        const char* m_name;
        std::function<void()> m_edit;
        std::function<bool()> m_unchanged;
    };
    // The rows run in this order on the same pass and unit, so a row starts from what the earlier
    // ones left. Values captured with an initialiser, such as l_bBefore or l_alpha, are read while
    // the table is built, before the first edit. The mode row comes before the two combination
    // rows, so their combos are visible by the time they are used.
    const Case l_cases[] = {
        {"ambient", l_colour(PassPanel::eAmbient), [&] { return l_rgb(l_pPass->GetAmbient()); }},
        {"diffuse", l_colour(PassPanel::eDiffuse), [&] { return l_rgb(l_pPass->GetDiffuse()); }},
        {"specular", l_colour(PassPanel::eSpecular), [&] { return l_rgb(l_pPass->GetSpecular()); }},
        {"emissive", l_colour(PassPanel::eEmissive), [&] { return l_rgb(l_pPass->GetEmissive()); }},
        {"texture base colour", l_colour(PassPanel::eTexBaseColour),
         [&] { return l_rgb(l_pPass->GetTexBaseColour()); }},
        {"shininess", [&] { EnterShininess("77"); }, [&] { return l_pPass->GetShininess() != 77.0f; }},
        {"double face",
         [&]
         {
             wxCheckBox* l_pBox = Control<wxCheckBox>(PassPanel::eDoubleFace);
             // Turned over from its present state, so the edit is a change whatever the pass had.
             l_pBox->SetValue(!l_pBox->GetValue());
             Send(l_pBox, wxEVT_CHECKBOX);
         },
         [&, l_bBefore = l_pPass->IsDoubleFace()] { return l_pPass->IsDoubleFace() == l_bBefore; }},
        {"alpha",
         [&]
         {
             wxSlider* l_pSlider = Control<wxSlider>(PassPanel::eAlpha);
             // 17, or 18 if the slider is already at 17: either way it moves, since an unchanged
             // alpha could not show when the edit arrived.
             l_pSlider->SetValue(l_pSlider->GetValue() == 17 ? 18 : 17);
             Send(l_pSlider, wxEVT_SLIDER);
         },
         [&, l_alpha = l_pPass->GetAlpha()] { return l_pPass->GetAlpha() == l_alpha; }},
        {"map mode",
         [&]
         {
             wxRadioBox* l_pModes = Control<wxRadioBox>(PassPanel::eTextureMapMode);
             // The next of the three modes, wrapping from 2 to 0; unit 0 starts at 0 and goes to
             // 1.
             l_pModes->SetSelection((l_pModes->GetSelection() + 1) % 3);
             Send(l_pModes, wxEVT_RADIOBOX);
         },
         [&, l_iMode = int(l_pUnit->GetTextureMapMode())]
         { return int(l_pUnit->GetTextureMapMode()) == l_iMode; }},
        {"environment mode", [&] { Choose(Control<wxComboBox>(PassPanel::eEnvironmentMode), "Combine"); },
         [&] { return l_pUnit->GetEnvironment()->GetMode() != Velmor3D::eEnvModeCombine; }},
        {"RGB combination", [&] { Choose(Control<wxComboBox>(PassPanel::eRGBCombination), "Replace"); },
         [&] { return l_pUnit->GetEnvironment()->GetRGBCombination() != Velmor3D::eRGBCombiReplace; }},
        {"alpha combination", [&] { Choose(Control<wxComboBox>(PassPanel::eAlphaCombination), "Replace"); },
         [&] { return l_pUnit->GetEnvironment()->GetAlphaCombination() != Velmor3D::eAlphaCombiReplace; }}};
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // If the pass already had the edited value, the condition would be false from the start
        // and waiting could not be observed.
        ASSERT_TRUE(l_case.m_unchanged());
        EXPECT_TRUE(WaitsForTheFrame(l_case.m_edit, l_case.m_unchanged));
        // By the time the edit has returned the change must be in place, not merely queued.
        EXPECT_FALSE(l_case.m_unchanged());
    }
}

TEST_F(PassPanelTest, WhatMustBeInitialisedAgainIsInitialisedByTheEngineThread)
{
    struct Case
    {
        const char* m_name;
        std::function<void()> m_edit;
        const char* m_function;
        // The object initialised: the pass, or its unit 0.
        bool m_bUnit;
    };
    // The second row leaves no unit shown, so the third chooses unit 0 before it presses the image
    // button. A shininess or a deletion concerns the whole pass; a new image concerns its unit
    // alone.
    const Case l_cases[] = {
        {"a shininess", [this] { EnterShininess("20"); }, "PassRenderer::Initialise", false},
        {"a unit deleted",
         [this]
         {
             ChooseUnit("1");
             DeleteUnit();
         },
         "PassRenderer::Initialise", false},
        {"an image",
         [this]
         {
             ChooseUnit("0");
             m_pDialogs->AnswerFile(wxString::FromUTF8(WriteImage("green.png", wxColour(0, 255, 0))));
             Send(Control<wxWindow>(PassPanel::eTextureImage), wxEVT_BUTTON);
         },
         "TextureRenderer::Initialise", true},
    };
    ShowMaterial("Layers");
    const SharedPtr<Pass> l_pPass = PassOf("Layers");
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // Lets the engine finish whatever the previous case left to initialise, so that it falls
        // before the mark and is not taken for the work of this edit.
        ASSERT_TRUE(DrawFrames());
        const size_t l_mark = Mark();
        l_case.m_edit();
        // The address is read after the edit. Deleting unit 1 leaves unit 0 at its place, so the
        // third row still finds the same unit there.
        ExpectInitialisedByTheEngine(l_mark, l_case.m_function,
                                     l_case.m_bUnit ? Address(l_pPass->GetTextureUnit(0).get())
                                                    : Address(l_pPass.get()));
    }
}

TEST_F(PassPanelTest, AnImageChosenInTheFileDialogIsShownAndGivenToTheUnit)
{
    ShowMaterial("Layers");
    const std::string l_red = WriteImage("red.png", wxColour(255, 0, 0));
    m_pDialogs->AnswerFile(wxString::FromUTF8(l_red));
    const size_t l_uiAsked = m_pDialogs->GetQuestions().size();
    Send(Control<wxWindow>(PassPanel::eTextureImage), wxEVT_BUTTON);
    // The file is red throughout, so scaling it for the button cannot alter the colour at the
    // centre.
    EXPECT_EQ(ImageButtonCentre(), wxColour(255, 0, 0));
    EXPECT_EQ(PassOf("Layers")->GetTexturePath(0), l_red);
    // Exactly one dialog for one press. Fatal, because back() below needs at least one question in
    // the list.
    ASSERT_EQ(m_pDialogs->GetQuestions().size(), l_uiAsked + 1);
    const ScriptedDialogs::Question& l_question = m_pDialogs->GetQuestions().back();
    EXPECT_EQ(l_question.m_title, "Choose an image");
    EXPECT_EQ(l_question.m_lStyle, wxFD_OPEN);
    // Both cases of every extension, and every file.
    EXPECT_NE(l_question.m_text.Find("|*.png;*.PNG|"), wxNOT_FOUND) << l_question.m_text;
    // No bar is required before this pattern, unlike the PNG one, so the filter may list other
    // extensions ahead of it.
    EXPECT_NE(l_question.m_text.Find("*.tga;*.TGA|"), wxNOT_FOUND) << l_question.m_text;
    EXPECT_TRUE(l_question.m_text.EndsWith("|All files (*)|*")) << l_question.m_text;
    // Cancelled, the dialog changes nothing.
    m_pDialogs->AnswerFile(wxString());
    Send(Control<wxWindow>(PassPanel::eTextureImage), wxEVT_BUTTON);
    EXPECT_EQ(PassOf("Layers")->GetTexturePath(0), l_red);
}

TEST_F(PassPanelTest, AnImageThatCannotBeReadIsLoggedAndLeavesTheButtonAsItWas)
{
    ShowMaterial("Layers");
    const wxColour l_before = ImageButtonCentre();
    const std::string l_broken = PathOf("broken.png");
    // The name ends in .png but the bytes are no image, so the file opens and only the decoding
    // fails.
    WriteBytes(l_broken, "not a picture");
    CountingLog l_log;
    // The counter lives on the stack, so the previous target is put back before the test ends; the
    // toolkit would otherwise log to a destroyed object.
    wxLog* const l_pPrevious = wxLog::SetActiveTarget(&l_log);
    m_pDialogs->AnswerFile(wxString::FromUTF8(l_broken));
    Send(Control<wxWindow>(PassPanel::eTextureImage), wxEVT_BUTTON);
    // Flushed while the counter is still the target, so that a message held back would be counted
    // too.
    wxLog::FlushActive();
    wxLog::SetActiveTarget(l_pPrevious);
    EXPECT_EQ(l_log.m_iCount, 0) << "the toolkit would have shown its own error";
    EXPECT_EQ(ImageButtonCentre(), l_before);
    // The unit has the path all the same, without an image.
    const SharedPtr<TextureUnit> l_pUnit = PassOf("Layers")->GetTextureUnit(0);
    EXPECT_TRUE(l_pUnit->IsTextured());
    // A width of 0 tells that no image was loaded, although IsTextured is true as soon as the unit
    // has a path.
    EXPECT_EQ(l_pUnit->GetWidth(), 0u);
    const std::vector<std::string> l_lines = LogLines();
    // Two messages for one choice, as the file is read twice: by the editor for its button and by
    // the unit for its texture.
    EXPECT_NE(
        std::find(l_lines.begin(), l_lines.end(), "PassPanel :: _loadImage - can't read image " + l_broken),
        l_lines.end());
    EXPECT_NE(std::find(l_lines.begin(), l_lines.end(),
                        "TextureUnit :: SetTexture2D - can't load image " + l_broken),
              l_lines.end());
}

TEST_F(PassPanelTest, TheEnvironmentCombosSetTheValueOfTheirLabel)
{
    struct Case
    {
        int m_id;
        const char* m_labels;
        // The engine's value for each label, in list order, which is not the position in the list:
        // in the mode list "Modulate" is at position 0 with value 1, and "Replace" at position 1
        // with value 0. A handler that passed the position on would swap the two.
        std::vector<int> m_values;
        std::function<int(const TextureEnvironment&)> m_get;
    };
    // In list order; "Modulate" is listed second in both combination lists with the value 2.
    const Case l_cases[] = {
        {PassPanel::eEnvironmentMode,
         "Modulate|Replace|Blend|Add|Combine",
         {1, 0, 2, 3, 4},
         [](const TextureEnvironment& p_env) { return p_env.GetMode(); }},
        {PassPanel::eRGBCombination,
         "None|Modulate|Replace|Add|Add Signed|Dot3 RGB|Dot3 RGBA|Interpolate",
         {0, 2, 1, 3, 4, 5, 6, 7},
         [](const TextureEnvironment& p_env) { return p_env.GetRGBCombination(); }},
        {PassPanel::eAlphaCombination,
         "None|Modulate|Replace|Add|Add Signed|Interpolate",
         {0, 2, 1, 3, 4, 5},
         [](const TextureEnvironment& p_env) { return p_env.GetAlphaCombination(); }},
    };
    ShowMaterial("Layers");
    // Fetched once for all rows: the combos must alter this object, and replacing it by another
    // would leave the old values here.
    const SharedPtr<TextureEnvironment> l_pEnvironment =
        PassOf("Layers")->GetTextureUnit(0)->GetEnvironment();
    // The mode row ends on "Combine", which leaves the combination controls visible for the two
    // rows after it.
    for (const Case& l_case : l_cases)
    {
        wxComboBox* l_pCombo = Control<wxComboBox>(l_case.m_id);
        // Split at a bar and not at a space, because labels such as "Add Signed" contain one.
        const wxArrayString l_labels = wxSplit(l_case.m_labels, '|');
        EXPECT_EQ(l_pCombo->GetStrings(), l_labels);
        for (size_t i = 0; i < l_labels.size(); ++i)
        {
            Choose(l_pCombo, l_labels[i]);
            EXPECT_EQ(l_case.m_get(*l_pEnvironment), l_case.m_values[i]) << l_labels[i];
        }
    }
}

TEST_F(PassPanelTest, OnlyTheCombineModeShowsTheCombinationControls)
{
    ShowMaterial("Layers");
    const SharedPtr<TextureEnvironment> l_pEnvironment =
        PassOf("Layers")->GetTextureUnit(0)->GetEnvironment();
    // "Combine" comes twice, with "Add" between, so the controls must also reappear after having
    // been hidden. The other modes must each hide them or keep them hidden.
    for (const char* l_mode : {"Combine", "Add", "Combine", "Replace", "Blend", "Modulate"})
    {
        Choose(Control<wxComboBox>(PassPanel::eEnvironmentMode), l_mode);
        const bool l_bCombine = std::string(l_mode) == "Combine";
        for (const int l_id :
             {PassPanel::eRGBCombination, PassPanel::eAlphaCombination, PassPanel::eConfigureEnvironment})
        {
            EXPECT_EQ(Control<wxWindow>(l_id)->IsShown(), l_bCombine) << l_mode << " " << l_id;
        }
    }
    // "Modulate" is last in the list, so the environment must end with it.
    EXPECT_EQ(l_pEnvironment->GetMode(), Velmor3D::eEnvModeModulate);
}

TEST_F(PassPanelTest, TheEnvironmentCombosShowTheLabelOfTheValue)
{
    struct Case
    {
        int m_mode;
        int m_rgb;
        int m_alpha;
        // Mode, RGB and alpha labels, in the order of l_ids. In the fourth row mode 5 is past the
        // labelled 0 to 4 and alpha 7 past 0 to 5, so they fall back to "Modulate" and "None"; RGB
        // 0 is "None" in its own right.
        const char* m_shown[3];
        bool m_bCombine;
    };
    // A value the type holds without a label shows "Modulate" or "None".
    const Case l_cases[] = {{0, 1, 1, {"Replace", "Replace", "Replace"}, false},
                            {4, 2, 2, {"Combine", "Modulate", "Modulate"}, true},
                            {3, 7, 5, {"Add", "Interpolate", "Interpolate"}, false},
                            {5, 0, 7, {"Modulate", "None", "None"}, false},
                            {4, 5, 4, {"Combine", "Dot3 RGB", "Add Signed"}, true}};
    ShowMaterial("Layers");
    const SharedPtr<TextureEnvironment> l_pEnvironment =
        PassOf("Layers")->GetTextureUnit(0)->GetEnvironment();
    for (const Case& l_case : l_cases)
    {
        {
            // The values are set on the environment itself, past the editor, so the test takes the
            // lock that the editor's own edits would need.
            const FrameLock l_lock;
            l_pEnvironment->SetMode(static_cast<Velmor3D::EnvironmentMode>(l_case.m_mode));
            l_pEnvironment->SetRGBCombination(static_cast<Velmor3D::RGBCombination>(l_case.m_rgb));
            l_pEnvironment->SetAlphaCombination(static_cast<Velmor3D::AlphaCombination>(l_case.m_alpha));
        }
        // Unit 0 is already the one shown; choosing it again makes the editor read the environment
        // anew.
        ChooseUnit("0");
        const int l_ids[] = {PassPanel::eEnvironmentMode, PassPanel::eRGBCombination,
                             PassPanel::eAlphaCombination};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Control<wxComboBox>(l_ids[i])->GetValue(), l_case.m_shown[i])
                << l_case.m_mode << " " << i;
        }
        // Visibility follows the mode alone: the third row sets both combinations to "Interpolate"
        // but has mode "Add", so the button stays hidden.
        EXPECT_EQ(Control<wxWindow>(PassPanel::eConfigureEnvironment)->IsShown(), l_case.m_bCombine);
    }
}

TEST_F(PassPanelTest, TheModeRadioBoxSetsTheMapMode)
{
    ShowMaterial("Layers");
    wxRadioBox* l_pModes = Control<wxRadioBox>(PassPanel::eTextureMapMode);
    ASSERT_EQ(l_pModes->GetCount(), 3u);
    EXPECT_EQ(l_pModes->GetString(1), "Reflexion map");
    // Unit 0 starts at 0, so beginning with 2 makes each step a change: 0 to 2, to 1, to 0.
    for (const int l_iMode : {2, 1, 0})
    {
        l_pModes->SetSelection(l_iMode);
        Send(l_pModes, wxEVT_RADIOBOX);
        EXPECT_EQ(PassOf("Layers")->GetTextureUnit(0)->GetTextureMapMode(), l_iMode);
    }
}

TEST_F(PassPanelTest, TheEditorLetsGoOfThePassItsUnitsAndTheirWindowsWhenTheSceneIsReloaded)
{
    ShowMaterial("Layers");
    // The button for the environment window is shown only in the combine mode, so this comes
    // before the press.
    Choose(Control<wxComboBox>(PassPanel::eEnvironmentMode), "Combine");
    Send(Control<wxWindow>(PassPanel::eConfigureEnvironment), wxEVT_BUTTON);
    ASSERT_NE(FindTopLevel("Environment mode"), nullptr);
    // Weak pointers, so the test itself keeps nothing alive, and the shared pointers PassOf
    // returns here end with their statements. If one of the three is still set after the reload,
    // something else, such as the editor or its environment window, holds on to the old object.
    const WeakPtr<Pass> l_pPass = PassOf("Layers");
    const WeakPtr<TextureUnit> l_pUnit = PassOf("Layers")->GetTextureUnit(0);
    const WeakPtr<TextureEnvironment> l_pEnvironment = PassOf("Layers")->GetTextureUnit(0)->GetEnvironment();
    OpenPassScene();
    EXPECT_TRUE(l_pPass.null());
    EXPECT_TRUE(l_pUnit.null());
    EXPECT_TRUE(l_pEnvironment.null());
    // The environment window was open on an environment that is now gone, so it must have closed
    // with the old scene.
    EXPECT_EQ(FindTopLevel("Environment mode"), nullptr);
}
} // namespace
