/*
 * Translates between the labels an editor shows and the engine values behind them: Show turns a
 * value into a selected label, GetValue turns a chosen label back into a value. The lists for the
 * texture environment are function-local statics, built on the first call and constant afterwards,
 * so callers may keep the references. Filling a combo comes before selecting in it: CreateCombo
 * takes the result of GetLabels, and only then can Show or Select find a label there.
 */
#include "ComboChoices.h"

#include <Velmor3D/scene/TextureEnvironment.h>

// The labels are kept as bare pointers, so their text must outlive the object, as string literals
// do.
ComboChoices::ComboChoices(std::vector<Choice> p_choices, std::optional<int> p_fallback)
    : m_choices(std::move(p_choices)), m_fallback(p_fallback)
{
}

// A mode outside the list shows as "Modulate", through the fallback given last; only the display
// falls back, the engine's value stays as it is.
const ComboChoices& ComboChoices::EnvironmentModes()
{
    static const ComboChoices s_choices({{"Modulate", Velmor3D::eEnvModeModulate},
                                         {"Replace", Velmor3D::eEnvModeReplace},
                                         {"Blend", Velmor3D::eEnvModeBlend},
                                         {"Add", Velmor3D::eEnvModeAdd},
                                         {"Combine", Velmor3D::eEnvModeCombine}},
                                        Velmor3D::eEnvModeModulate);
    return s_choices;
}

const ComboChoices& ComboChoices::RGBCombinations()
{
    static const ComboChoices s_choices({{"None", Velmor3D::eRGBCombiNone},
                                         {"Modulate", Velmor3D::eRGBCombiModulate},
                                         {"Replace", Velmor3D::eRGBCombiReplace},
                                         {"Add", Velmor3D::eRGBCombiAdd},
                                         {"Add Signed", Velmor3D::eRGBCombiAddSigned},
                                         {"Dot3 RGB", Velmor3D::eRGBCombiDot3RGB},
                                         {"Dot3 RGBA", Velmor3D::eRGBCombiDot3RGBA},
                                         {"Interpolate", Velmor3D::eRGBCombiInterpolate}},
                                        Velmor3D::eRGBCombiNone);
    return s_choices;
}

// Has no Dot3 entries, unlike the RGB list, so one list cannot stand in for the other.
const ComboChoices& ComboChoices::AlphaCombinations()
{
    static const ComboChoices s_choices({{"None", Velmor3D::eAlphaCombiNone},
                                         {"Modulate", Velmor3D::eAlphaCombiModulate},
                                         {"Replace", Velmor3D::eAlphaCombiReplace},
                                         {"Add", Velmor3D::eAlphaCombiAdd},
                                         {"Add Signed", Velmor3D::eAlphaCombiAddSigned},
                                         {"Interpolate", Velmor3D::eAlphaCombiInterpolate}},
                                        Velmor3D::eAlphaCombiNone);
    return s_choices;
}

// Without a fallback, an operand outside these four leaves the combo blank.
const ComboChoices& ComboChoices::RGBOperands()
{
    static const ComboChoices s_choices({{"Source Colour", Velmor3D::eRGBOpSrcColour},
                                         {"One Minus Source Colour", Velmor3D::eRGBOpOneMinusSrcColour},
                                         {"Source Alpha", Velmor3D::eRGBOpSrcAlpha},
                                         {"One Minus Source Alpha", Velmor3D::eRGBOpOneMinusSrcAlpha}});
    return s_choices;
}

const ComboChoices& ComboChoices::AlphaOperands()
{
    static const ComboChoices s_choices({{"Source Alpha", Velmor3D::eAlphaOpSrcAlpha},
                                         {"One Minus Source Alpha", Velmor3D::eAlphaOpOneMinusSrcAlpha}});
    return s_choices;
}

wxArrayString ComboChoices::GetLabels() const
{
    wxArrayString l_labels;
    for (const Choice& l_choice : m_choices)
    {
        l_labels.push_back(wxString::FromUTF8(l_choice.first));
    }
    return l_labels;
}

// The comparison is exact, case included, and the first match wins, so the labels within one list
// must differ.
std::optional<int> ComboChoices::GetValue(const wxString& p_label) const
{
    for (const Choice& l_choice : m_choices)
    {
        if (p_label == wxString::FromUTF8(l_choice.first))
        {
            return l_choice.second;
        }
    }
    return std::nullopt;
}

void ComboChoices::Show(wxComboBox* p_pCombo, int p_iValue) const
{
    // Goes through the list for the value itself, then again for the fallback. With
    // RGBCombinations, a value that is none of the eight fails the first time and selects "None"
    // the second; where there is no fallback, the second round holds an empty optional and matches
    // nothing.
    for (const std::optional<int>& l_value : {std::optional<int>(p_iValue), m_fallback})
    {
        for (const Choice& l_choice : m_choices)
        {
            if (l_value && *l_value == l_choice.second)
            {
                Select(p_pCombo, wxString::FromUTF8(l_choice.first));
                return;
            }
        }
    }
    p_pCombo->SetSelection(wxNOT_FOUND);
}

// The parent window deletes the combo along with itself, so callers must not.
wxComboBox* ComboChoices::CreateCombo(wxWindow* p_pParent, int p_id, const wxPoint& p_position,
                                      const wxSize& p_size, const wxArrayString& p_labels)
{
    return new wxComboBox(p_pParent, p_id, wxEmptyString, p_position, p_size, p_labels,
                          wxCB_READONLY | wxBORDER_SIMPLE, wxDefaultValidator, "comboBox");
}

// The match respects case. For a missing label FindString returns wxNOT_FOUND, which SetSelection
// takes as a request to clear the selection.
void ComboChoices::Select(wxComboBox* p_pCombo, const wxString& p_label)
{
    // A read-only combo keeps what it showed when given a text it does not hold: the choice is by item.
    p_pCombo->SetSelection(p_pCombo->FindString(p_label, true));
}
