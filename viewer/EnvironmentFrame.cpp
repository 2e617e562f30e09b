/*
 * Edits the sources and operands of one texture environment, writing each choice straight to the
 * engine object. The constructor records the current arguments of each group and builds the rows
 * from those records; a combo's event is traced to its argument by window id, and the combo's text
 * is translated into an engine value. OnCancel writes the records back, OnOK leaves the choices in
 * place, and both end in Close, which leads to Destroy and the release of the pass and the
 * environment. Anything that needs the environment must therefore run before Close.
 */
#include "EnvironmentFrame.h"

#include "ComboChoices.h"
#include "FrameLock.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include <limits>
#include <optional>
#include <utility>

using Velmor::Templates::SharedPtr;
using Velmor3D::CombinationSource;
using Velmor3D::TextureEnvironment;

namespace
{
// The trailing space matters: _addSource builds "Texture 0" from this prefix and ChosenSource
// parses it back, so both must use the same text.
const wxString c_texture = wxString::FromUTF8("Texture ");

// The sources every argument offers before the pass's texture units, with their values.
const ComboChoices& FixedSources()
{
    static const ComboChoices s_choices({{"Current Texture", Velmor3D::eCombiSrcCurrentTexture},
                                         {"Constant", Velmor3D::eCombiSrcConstant},
                                         {"Primary Colour", Velmor3D::eCombiSrcPrimaryColour},
                                         {"Previous", Velmor3D::eCombiSrcPrevious}});
    return s_choices;
}

// The arguments a combination function uses: none for "None", one for "Replace", three for
// "Interpolate" (p_iInterpolate in its group) and two for every other function.
unsigned int ArgumentCount(int p_iCombination, int p_iInterpolate)
{
    // Relies on both groups numbering "None" 0 and "Replace" 1, while the value of "Interpolate"
    // is passed in for each. "Modulate", with the value 2, falls through to two arguments.
    return p_iCombination == 0 ? 0 : p_iCombination == 1 ? 1 : p_iCombination == p_iInterpolate ? 3 : 2;
}

// The source a source combo's text names, with its texture index; none for a text it cannot hold.
std::optional<std::pair<CombinationSource, int>> ChosenSource(wxString p_text)
{
    if (const std::optional<int> l_fixed = FixedSources().GetValue(p_text))
    {
        // A fixed source refers to no texture unit; the 0 only fills the pair.
        return std::make_pair(static_cast<CombinationSource>(*l_fixed), 0);
    }
    wxString l_number;
    long l_lIndex = 0;
    // Trim changes the function's own copy of the text. "Texture 3" leaves "3" and gives index 3;
    // "Texture " loses its space, no longer starts with the prefix and gives none, as does a
    // negative or non-numeric remainder. The upper bound keeps the cast from long to int exact.
    if (p_text.Trim(true).StartsWith(c_texture, &l_number) && l_number.ToCLong(&l_lIndex) && l_lIndex >= 0 &&
        l_lIndex <= std::numeric_limits<int>::max())
    {
        return std::make_pair(Velmor3D::eCombiSrcTexture, static_cast<int>(l_lIndex));
    }
    return std::nullopt;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(EnvironmentFrame, wxFrame)
    EVT_BUTTON(eEnvironmentOK, EnvironmentFrame::OnOK)
    EVT_BUTTON(eEnvironmentCancel, EnvironmentFrame::OnCancel)
    EVT_COMMAND_RANGE(eRGBSource0, eRGBSource0 + 2, wxEVT_COMBOBOX, EnvironmentFrame::OnSource)
    EVT_COMMAND_RANGE(eAlphaSource0, eAlphaSource0 + 2, wxEVT_COMBOBOX, EnvironmentFrame::OnSource)
    EVT_COMMAND_RANGE(eRGBOperand0, eRGBOperand0 + 2, wxEVT_COMBOBOX, EnvironmentFrame::OnOperand)
    EVT_COMMAND_RANGE(eAlphaOperand0, eAlphaOperand0 + 2, wxEVT_COMBOBOX, EnvironmentFrame::OnOperand)
wxEND_EVENT_TABLE()
// clang-format on

EnvironmentFrame::EnvironmentFrame(wxWindow* p_pParent, const wxString&, SharedPtr<Velmor3D::Pass> p_pPass,
                                   SharedPtr<TextureEnvironment> p_pEnvironment, const wxPoint& p_position,
                                   const wxSize& p_size)
    : wxFrame(p_pParent, wxID_ANY, wxString::FromUTF8("Environment mode"), p_position, p_size,
              wxDEFAULT_FRAME_STYLE, "frame"),
      m_pEnvironment(p_pEnvironment), m_pPass(p_pPass)
{
    // The height of the next free row. Two RGB arguments take it from 5 to 100 (two steps of 45
    // and a gap of 5), one alpha argument then to 150: the buttons go at 150 and the window is 200
    // high.
    int l_y = 5;
    if (!m_pEnvironment.null())
    {
        l_y = _addGroup(
            m_rgb, ArgumentCount(m_pEnvironment->GetRGBCombination(), Velmor3D::eRGBCombiInterpolate), l_y,
            [this](unsigned int p_index, Arguments& p_arguments)
            {
                p_arguments.m_sources[p_index] =
                    m_pEnvironment->GetRGBSource(p_index, p_arguments.m_textureIndices[p_index]);
                p_arguments.m_operands[p_index] = m_pEnvironment->GetRGBOperand(p_index);
            },
            &EnvironmentFrame::_addRGBSource, &EnvironmentFrame::_addRGBOperand);
        l_y = _addGroup(
            m_alpha, ArgumentCount(m_pEnvironment->GetAlphaCombination(), Velmor3D::eAlphaCombiInterpolate),
            l_y,
            [this](unsigned int p_index, Arguments& p_arguments)
            {
                p_arguments.m_sources[p_index] =
                    m_pEnvironment->GetAlphaSource(p_index, p_arguments.m_textureIndices[p_index]);
                p_arguments.m_operands[p_index] = m_pEnvironment->GetAlphaOperand(p_index);
            },
            &EnvironmentFrame::_addAlphaSource, &EnvironmentFrame::_addAlphaOperand);
    }
    new wxButton(this, eEnvironmentOK, wxString::FromUTF8("OK"), wxPoint(30, l_y), wxSize(60, 20),
                 wxBORDER_SIMPLE, wxDefaultValidator, "button");
    new wxButton(this, eEnvironmentCancel, wxString::FromUTF8("Cancel"), wxPoint(130, l_y), wxSize(60, 20),
                 wxBORDER_SIMPLE, wxDefaultValidator, "button");
    // The height follows the rows added, so this replaces the size given by p_size.
    SetSize(220, l_y + 50);
}

int EnvironmentFrame::_addGroup(Arguments& p_arguments, unsigned int p_uiCount, int p_y,
                                const std::function<void(unsigned int, Arguments&)>& p_record,
                                void (EnvironmentFrame::*p_addSource)(unsigned int, int),
                                void (EnvironmentFrame::*p_addOperand)(unsigned int, int))
{
    // With no argument in use, m_bRecorded stays false, and _restore later leaves the group alone.
    if (p_uiCount == 0)
    {
        return p_y;
    }
    p_arguments.m_bRecorded = true;
    // All three arguments are recorded even when fewer are used: the function may have changed by
    // the time of a cancel, and _restore then needs some that had no row. This must precede the
    // rows, which read their values from the record.
    for (unsigned int i = 0; i < 3; ++i)
    {
        p_record(i, p_arguments);
    }
    // An operand sits 20 below its source, and the next pair starts 45 further down: a group that
    // begins at 5 has its sources at 5, 50 and 95.
    for (unsigned int i = 0; i < p_uiCount; ++i)
    {
        (this->*p_addSource)(i, p_y);
        (this->*p_addOperand)(i, p_y + 20);
        p_y += 45;
    }
    return p_y + 5;
}

bool EnvironmentFrame::Destroy()
{
    // The window may outlive the engine objects it edits by a few events; its hold on them goes now.
    m_pEnvironment.reset();
    m_pPass.reset();
    return wxFrame::Destroy();
}

void EnvironmentFrame::_addRGBSource(unsigned int p_index, int p_y)
{
    // Keeps the index within the three-element arrays and the id within its range: eRGBSource0 + 3
    // would already be eRGBOperand0, and the event would reach the wrong handler.
    if (p_index <= 2)
    {
        _addSource(wxString::Format("RGB Source %u", p_index), 80, 90,
                   eRGBSource0 + static_cast<int>(p_index), p_y, m_rgb.m_sources[p_index],
                   m_rgb.m_textureIndices[p_index]);
    }
}

void EnvironmentFrame::_addRGBOperand(unsigned int p_index, int p_y)
{
    if (p_index <= 2)
    {
        wxComboBox* l_pCombo =
            _addRow(wxString::Format("RGB Operand %u", p_index), 80, 90,
                    eRGBOperand0 + static_cast<int>(p_index), p_y, ComboChoices::RGBOperands().GetLabels());
        ComboChoices::RGBOperands().Show(l_pCombo, m_rgb.m_operands[p_index]);
    }
}

void EnvironmentFrame::_addAlphaSource(unsigned int p_index, int p_y)
{
    if (p_index <= 2)
    {
        _addSource(wxString::Format("Alpha Source %u", p_index), 90, 100,
                   eAlphaSource0 + static_cast<int>(p_index), p_y, m_alpha.m_sources[p_index],
                   m_alpha.m_textureIndices[p_index]);
    }
}

void EnvironmentFrame::_addAlphaOperand(unsigned int p_index, int p_y)
{
    if (p_index <= 2)
    {
        wxComboBox* l_pCombo = _addRow(wxString::Format("Alpha Operand %u", p_index), 90, 100,
                                       eAlphaOperand0 + static_cast<int>(p_index), p_y,
                                       ComboChoices::AlphaOperands().GetLabels());
        ComboChoices::AlphaOperands().Show(l_pCombo, m_alpha.m_operands[p_index]);
    }
}

wxComboBox* EnvironmentFrame::_addRow(const wxString& p_label, int p_iLabelWidth, int p_iComboX, int p_id,
                                      int p_y, const wxArrayString& p_choices)
{
    new wxStaticText(this, wxID_ANY, p_label, wxPoint(5, p_y), wxSize(p_iLabelWidth, 20), 0, "staticText");
    return ComboChoices::CreateCombo(this, p_id, wxPoint(p_iComboX, p_y - 3), wxSize(105, 20), p_choices);
}

void EnvironmentFrame::_addSource(const wxString& p_label, int p_iLabelWidth, int p_iComboX, int p_id,
                                  int p_y, CombinationSource p_source, int p_iTextureIndex)
{
    // Without a pass there are no texture units to list, and the source row is left out; the
    // operand row of the same argument is still added.
    if (m_pPass.null())
    {
        return;
    }
    wxArrayString l_choices = FixedSources().GetLabels();
    for (unsigned int i = 0; i < m_pPass->GetNbTexUnits(); ++i)
    {
        l_choices.push_back(wxString::Format("%s%u", c_texture, i));
    }
    wxComboBox* l_pCombo = _addRow(p_label, p_iLabelWidth, p_iComboX, p_id, p_y, l_choices);
    // An index beyond the pass's units has no entry: with two units, "Texture 0" and "Texture 1"
    // are offered, and index 2 leaves the combo blank.
    if (p_source == Velmor3D::eCombiSrcTexture)
    {
        ComboChoices::Select(l_pCombo, wxString::Format("%s%d", c_texture, p_iTextureIndex));
    }
    else
    {
        FixedSources().Show(l_pCombo, p_source);
    }
}

void EnvironmentFrame::_restore(const Arguments& p_arguments, unsigned int p_uiCount,
                                const std::function<void(unsigned int, CombinationSource, int, int)>& p_set)
{
    // An unrecorded group holds only its initial zeros; writing them would overwrite the
    // environment's own arguments.
    if (!p_arguments.m_bRecorded)
    {
        return;
    }
    // One lock spans the loop, so no frame runs with the group half restored.
    const FrameLock l_lock;
    for (unsigned int i = 0; i < p_uiCount; ++i)
    {
        p_set(i, p_arguments.m_sources[i], p_arguments.m_textureIndices[i], p_arguments.m_operands[i]);
    }
}

void EnvironmentFrame::OnOK(wxCommandEvent&)
{
    Close();
}

void EnvironmentFrame::OnCancel(wxCommandEvent&)
{
    if (!m_pEnvironment.null())
    {
        // The count comes from the function in force now, not from the one at opening. If it went
        // from "Modulate" to "Interpolate" meanwhile, all three recorded arguments are given back,
        // including the third, which had no row.
        _restore(m_rgb, ArgumentCount(m_pEnvironment->GetRGBCombination(), Velmor3D::eRGBCombiInterpolate),
                 [this](unsigned int p_index, CombinationSource p_source, int p_iTexture, int p_iOperand)
                 {
                     m_pEnvironment->SetRGBSource(p_index, p_source, p_iTexture);
                     m_pEnvironment->SetRGBOperand(p_index, static_cast<Velmor3D::RGBOperand>(p_iOperand));
                 });
        _restore(
            m_alpha, ArgumentCount(m_pEnvironment->GetAlphaCombination(), Velmor3D::eAlphaCombiInterpolate),
            [this](unsigned int p_index, CombinationSource p_source, int p_iTexture, int p_iOperand)
            {
                m_pEnvironment->SetAlphaSource(p_index, p_source, p_iTexture);
                m_pEnvironment->SetAlphaOperand(p_index, static_cast<Velmor3D::AlphaOperand>(p_iOperand));
            });
    }
    // Must come last: closing releases m_pEnvironment, which the restoring lambdas use.
    Close();
}

wxString EnvironmentFrame::_chosenText(const wxCommandEvent& p_event) const
{
    // The search stays within this window and its children, so these low ids cannot pick up
    // another window's control. If no combo is found, the empty text matches no choice and the
    // handlers return without an edit.
    const wxComboBox* l_pCombo = dynamic_cast<const wxComboBox*>(FindWindow(p_event.GetId()));
    return l_pCombo ? l_pCombo->GetValue() : wxString();
}

void EnvironmentFrame::OnSource(wxCommandEvent& p_event)
{
    const auto l_source = ChosenSource(_chosenText(p_event));
    if (!l_source || m_pEnvironment.null())
    {
        return;
    }
    const FrameLock l_lock;
    const int l_id = p_event.GetId();
    // The event table sends only ids 2 to 4 and 8 to 10 here, so one comparison with 8 separates
    // the groups: id 9 is alpha source 1.
    if (l_id < eAlphaSource0)
    {
        m_pEnvironment->SetRGBSource(static_cast<unsigned int>(l_id - eRGBSource0), l_source->first,
                                     l_source->second);
    }
    else
    {
        m_pEnvironment->SetAlphaSource(static_cast<unsigned int>(l_id - eAlphaSource0), l_source->first,
                                       l_source->second);
    }
}

void EnvironmentFrame::OnOperand(wxCommandEvent& p_event)
{
    const int l_id = p_event.GetId();
    // Ids 5 to 7 are RGB and 11 to 13 alpha. The group must be known before the text is looked up,
    // because "Source Alpha" is in both lists and each list has its own enumeration.
    const bool l_bRGB = l_id < eAlphaOperand0;
    const std::optional<int> l_operand =
        (l_bRGB ? ComboChoices::RGBOperands() : ComboChoices::AlphaOperands()).GetValue(_chosenText(p_event));
    if (!l_operand || m_pEnvironment.null())
    {
        return;
    }
    const FrameLock l_lock;
    if (l_bRGB)
    {
        m_pEnvironment->SetRGBOperand(static_cast<unsigned int>(l_id - eRGBOperand0),
                                      static_cast<Velmor3D::RGBOperand>(*l_operand));
    }
    else
    {
        m_pEnvironment->SetAlphaOperand(static_cast<unsigned int>(l_id - eAlphaOperand0),
                                        static_cast<Velmor3D::AlphaOperand>(*l_operand));
    }
}
