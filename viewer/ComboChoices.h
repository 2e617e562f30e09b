#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/combobox.h>

// The labels an editor's combo offers, in list order, each with the engine value it stands for. List
// order and value order differ ("Modulate" is listed second with the value 2), so the mapping is always
// by label.
class ComboChoices
{
public:
    using Choice = std::pair<const char*, int>;

    // p_fallback is the value whose label shows for a value that has none; without one such a value
    // shows no label at all.
    ComboChoices(std::vector<Choice> p_choices, std::optional<int> p_fallback = std::nullopt);

    // The texture environment's mode, RGB and alpha combination functions and operands.
    static const ComboChoices& EnvironmentModes();
    static const ComboChoices& RGBCombinations();
    static const ComboChoices& AlphaCombinations();
    static const ComboChoices& RGBOperands();
    static const ComboChoices& AlphaOperands();

    wxArrayString GetLabels() const;
    // None for a label not offered.
    std::optional<int> GetValue(const wxString& p_label) const;
    // Selects in p_pCombo the label of p_iValue, else the fallback's, else nothing: an empty read-only
    // combo, not one showing a label it does not hold.
    void Show(wxComboBox* p_pCombo, int p_iValue) const;

    // A read-only combo of p_labels with a simple border, as every editor builds them; nothing selected.
    static wxComboBox* CreateCombo(wxWindow* p_pParent, int p_id, const wxPoint& p_position,
                                   const wxSize& p_size, const wxArrayString& p_labels);
    // Selects p_label in p_pCombo, or nothing when p_pCombo does not hold it.
    static void Select(wxComboBox* p_pCombo, const wxString& p_label);

private:
    std::vector<Choice> m_choices;
    std::optional<int> m_fallback;
};
