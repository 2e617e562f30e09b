/*
 * Builds the controls that edit one pass and carries each change back to the engine.
 * CreatePassPanel stores the pass and rebuilds everything, while choosing, adding or deleting a
 * texture unit rebuilds the unit pane alone. An edit handler leaves when there is no pass or unit,
 * reads its control and changes the engine object under a FrameLock; some then queue the material
 * or update the main view. The handlers share m_pPass, m_pTextureUnit and the control pointers,
 * which are valid only until the next rebuild destroys the controls.
 */
#include "PassPanel.h"

#include "ColourConverter.h"
#include "ComboChoices.h"
#include "EnvironmentFrame.h"
#include "FrameLock.h"
#include "IndexText.h"
#include "MainFrame.h"
#include "ScaledImage.h"
#include "ShaderDialog.h"
#include "ShininessText.h"
#include "StringConverter.h"
#include "ViewerDialogs.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <wx/filedlg.h>
#include <wx/statbox.h>

#include <algorithm>

using Velmor::Templates::SharedPtr;
using Velmor3D::TextureEnvironment;
using Velmor3D::TextureUnit;

namespace
{
// The image button is 80 x 80, so 78 leaves one pixel on each side for its border.
constexpr int c_iImageSize = 78;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(PassPanel, wxScrolledWindow)
    EVT_BUTTON(eDeleteTextureUnit, PassPanel::OnDeleteTextureUnit)
    EVT_BUTTON(eAmbient, PassPanel::OnAmbientColour)
    EVT_BUTTON(eDiffuse, PassPanel::OnDiffuseColour)
    EVT_BUTTON(eSpecular, PassPanel::OnSpecularColour)
    EVT_BUTTON(eEmissive, PassPanel::OnEmissiveColour)
    EVT_BUTTON(eTexBaseColour, PassPanel::OnTexBaseColour)
    EVT_BUTTON(eTextureImage, PassPanel::OnTextureImage)
    EVT_BUTTON(eConfigureEnvironment, PassPanel::OnConfigureEnvironment)
    EVT_BUTTON(eEditShaders, PassPanel::OnEditShaders)
    EVT_TEXT_ENTER(eShininess, PassPanel::OnShininess)
    EVT_COMBOBOX(eTextureUnitSelect, PassPanel::OnTextureUnitSelect)
    EVT_COMBOBOX(eEnvironmentMode, PassPanel::OnEnvironmentMode)
    EVT_COMBOBOX(eRGBCombination, PassPanel::OnRGBCombination)
    EVT_COMBOBOX(eAlphaCombination, PassPanel::OnAlphaCombination)
    EVT_CHECKBOX(eDoubleFace, PassPanel::OnDoubleFace)
    EVT_RADIOBOX(eTextureMapMode, PassPanel::OnTextureMapMode)
    EVT_SLIDER(eAlpha, PassPanel::OnAlpha)
wxEND_EVENT_TABLE()
// clang-format on

PassPanel::PassPanel(wxWindow* p_pParent, const wxPoint& p_position, const wxSize& p_size)
    : wxScrolledWindow(p_pParent, wxID_ANY, p_position, p_size, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
}

// The pass is stored first because _createPassPanel reads every value from m_pPass. Calling this
// again with the same pass is a plain refresh of the controls.
void PassPanel::CreatePassPanel(SharedPtr<Velmor3D::Pass> p_pPass)
{
    m_pPass = p_pPass;
    _createPassPanel();
}

int PassPanel::GetTextureUnitIndex() const
{
    // There is no combo before the first pass or after a null one; the answer is then the same as
    // for text that is no index.
    return m_pTextureUnits ? IndexText::Read(m_pTextureUnits->GetValue(), "GetTextureUnitIndex")
                           : IndexText::sm_iNone;
}

void PassPanel::_createPassPanel()
{
    // The environment windows opened here are children too: they close with the controls.
    DestroyChildren();
    // DestroyChildren has deleted the controls, so every pointer to them is stale. They are
    // cleared before the test for a null pass, because that path makes no new ones. The swatch
    // buttons are not cleared: _editColour returns on a null pass before it touches them.
    _forgetTextureUnit();
    m_pUnitPane = nullptr;
    m_pDeleteUnitButton = nullptr;
    m_pDoubleFace = nullptr;
    m_pShininess = nullptr;
    m_pAlpha = nullptr;
    m_pTextureUnits = nullptr;
    if (m_pPass.null())
    {
        return;
    }
    const wxSize l_size = GetClientSize();
    new wxStaticBox(this, wxID_ANY, wxString::FromUTF8("Général"), wxPoint(5, 5),
                    wxSize(l_size.GetWidth() - 10, 120), 0, "groupBox");
    // The swatches stand 60 pixels apart, from 15 to 255, and are 50 wide, which leaves a gap of
    // 10 between neighbours.
    _createSwatch(m_ambient, eAmbient, "Ambiante", 15, m_pPass->GetAmbient());
    _createSwatch(m_diffuse, eDiffuse, "Diffuse", 75, m_pPass->GetDiffuse());
    _createSwatch(m_specular, eSpecular, "Speculaire", 135, m_pPass->GetSpecular());
    _createSwatch(m_emissive, eEmissive, "Emissive", 195, m_pPass->GetEmissive());
    _createSwatch(m_texBaseColour, eTexBaseColour, "Blend", 255, m_pPass->GetTexBaseColour());
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Exposant"), wxPoint(20, 105), wxDefaultSize, 0,
                     "staticText");
    // Without wxTE_PROCESS_ENTER the control would not send the enter event that OnShininess is
    // bound to. A value typed but not confirmed with Enter stays in the control and does not reach
    // the pass.
    m_pShininess =
        new wxTextCtrl(this, eShininess, ShininessText::Show(m_pPass->GetShininess()), wxPoint(80, 100),
                       wxSize(40, 20), wxTE_PROCESS_ENTER | wxBORDER_SIMPLE, wxDefaultValidator, "text");
    m_pDoubleFace = new wxCheckBox(this, eDoubleFace, wxString::FromUTF8("Double face"), wxPoint(130, 100),
                                   wxSize(100, 20), wxBORDER_SIMPLE, wxDefaultValidator, "check");
    // SetValue sends no checkbox event, so filling the control does not run OnDoubleFace.
    m_pDoubleFace->SetValue(m_pPass->IsDoubleFace());
    // The slider starts at the pass's alpha, so that a pass drawn translucent shows as it is.
    m_pAlpha =
        new wxSlider(this, eAlpha, ColourConverter::ToByte(m_pPass->GetAlpha()), 0, 255, wxPoint(230, 100),
                     wxSize(l_size.GetWidth() - 240, 20), wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    wxStaticBox* l_pUnitsBox =
        new wxStaticBox(this, wxID_ANY, wxString::FromUTF8("Texture Units"), wxPoint(5, 125),
                        wxSize(l_size.GetWidth() - 10, 205), 0, "groupBox");
    m_pTextureUnits = ComboChoices::CreateCombo(this, eTextureUnitSelect, wxPoint(20, 145), wxSize(170, 20),
                                                wxArrayString());
    // The combo is filled before the unit pane is built, since _createTextureUnitPanel selects an
    // entry in it.
    _fillTextureUnits();
    m_pDeleteUnitButton =
        new wxButton(this, eDeleteTextureUnit, wxString::FromUTF8("Supprimer"), wxPoint(200, 144),
                     wxSize(80, 23), wxBORDER_SIMPLE, wxDefaultValidator, "button");
    // A pass without units has nothing to delete. _createTextureUnitPanel enables the button again
    // as soon as it shows a unit.
    m_pDeleteUnitButton->Enable(m_pPass->GetNbTexUnits() > 0);
    const wxSize l_boxSize = l_pUnitsBox->GetClientSize();
    m_pUnitPane = new wxPanel(this, wxID_ANY, wxPoint(20, 175),
                              wxSize(l_boxSize.GetWidth() - 20, l_boxSize.GetHeight() - 40),
                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    // This uses the combo, the delete button and the pane, so all three must exist by now. In a
    // pass without units index 0 is out of range: the pane stays empty and the button stays
    // disabled.
    _createTextureUnitPanel(0);
    new wxButton(this, eEditShaders, wxString::FromUTF8("Editer les shaders"), wxPoint(20, 345),
                 wxSize(150, 20), 0, wxDefaultValidator, "button");
}

void PassPanel::_createSwatch(ColourSwatch& p_swatch, int p_id, const char* p_label, int p_x,
                              const float* p_pColour)
{
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8(p_label), wxPoint(p_x, 25), wxDefaultSize, 0,
                     "staticText");
    p_swatch.m_pButton = new wxButton(this, p_id, wxEmptyString, wxPoint(p_x, 45), wxSize(50, 50),
                                      wxBORDER_SIMPLE, wxDefaultValidator, "button");
    // The background comes from the pass, whereas m_colour is left alone here, so the two can
    // differ after a rebuild.
    p_swatch.m_pButton->SetBackgroundColour(ColourConverter::ToWx(p_pColour));
}

// Lists the units again and selects the last entry: with four entries that is index 3. An empty
// combo would give -1, which selects nothing. SetSelection sends no combo event, so
// OnTextureUnitSelect does not run from here.
void PassPanel::_fillTextureUnits()
{
    IndexText::Fill(*m_pTextureUnits, m_pPass->GetNbTexUnits());
    m_pTextureUnits->SetSelection(static_cast<int>(m_pTextureUnits->GetCount()) - 1);
}

void PassPanel::_emptyTextureUnitPanel()
{
    // Only the pane's own controls go. The environment windows are children of the panel, not of
    // the pane, so they stay open when another unit is shown.
    m_pUnitPane->DestroyChildren();
    _forgetTextureUnit();
}

// Clears the unit and the pane's control pointers together. The handlers rely on that pairing:
// they test m_pTextureUnit alone and then use the controls without testing them.
void PassPanel::_forgetTextureUnit()
{
    // The unit the delete button deletes is always the one shown.
    m_pTextureUnit.reset();
    m_pImageButton = nullptr;
    m_pConfigureButton = nullptr;
    m_pImagePath = nullptr;
    m_pEnvironmentMode = nullptr;
    m_pRGBCombination = nullptr;
    m_pAlphaCombination = nullptr;
    m_pRGBCombinationLabel = nullptr;
    m_pAlphaCombinationLabel = nullptr;
    m_pMapMode = nullptr;
}

// Shows one unit in the pane, after adding it to the pass if it is new. With three units, 0 to 2
// show an existing one, -1 adds a fourth and shows it, and 3 or more leaves the pane empty. The
// old contents go in every case, even when the index is refused.
void PassPanel::_createTextureUnitPanel(int p_iIndex)
{
    _emptyTextureUnitPanel();
    // Read before a unit is added, because the new unit's index is taken from it below.
    const unsigned int l_uiCount = m_pPass->GetNbTexUnits();
    // Compared as signed values: -1 asks for a new unit, and is no huge index.
    if (p_iIndex < IndexText::sm_iNew || (p_iIndex >= 0 && static_cast<unsigned int>(p_iIndex) >= l_uiCount))
    {
        return;
    }
    m_pDeleteUnitButton->Enable();
    unsigned int l_uiIndex = static_cast<unsigned int>(p_iIndex);
    if (p_iIndex == IndexText::sm_iNew)
    {
        {
            // The inner braces end the lock once the pass holds the unit, so it does not cover the
            // work on the combo.
            const FrameLock l_lock;
            m_pTextureUnit.reset(new TextureUnit);
            m_pPass->AddTextureUnit(m_pTextureUnit);
        }
        // Listed again whole rather than inserted at its place: the list may be older than the pass.
        _fillTextureUnits();
        // Refresh only marks the combo as dirty; Update paints it at once instead of waiting for
        // the event loop.
        m_pTextureUnits->Refresh();
        m_pTextureUnits->Update();
        // The old count is the index of a unit added at the end: a pass with units 0 and 1 had a
        // count of 2, and the new unit is 2.
        l_uiIndex = l_uiCount;
    }
    else
    {
        m_pTextureUnit = m_pPass->GetTextureUnit(l_uiIndex);
    }
    // Needed even after a refill, since _fillTextureUnits leaves the last entry selected rather
    // than the unit shown. The entry is found by its text, so unit 2 is looked up as "2".
    ComboChoices::Select(m_pTextureUnits, wxString::Format("%u", l_uiIndex));
    const int l_iPaneWidth = m_pUnitPane->GetClientSize().GetWidth();
    new wxStaticText(m_pUnitPane, wxID_ANY, wxString::FromUTF8("Chemin de l'image : "), wxPoint(0, -3),
                     wxDefaultSize, 0, "staticText");
    const wxString l_path = StringConverter::ToWx(m_pTextureUnit->GetTexturePath());
    m_pImagePath = new wxStaticText(m_pUnitPane, wxID_ANY, l_path, wxPoint(120, -3),
                                    wxSize(l_iPaneWidth - 120, 16), 0, "staticText");
    // The button starts with a blank picture, which it keeps when the unit has no path or its file
    // cannot be read.
    wxImage l_blank(c_iImageSize, c_iImageSize);
    m_pImageButton = new wxBitmapButton(m_pUnitPane, eTextureImage, wxBitmap(l_blank), wxPoint(0, 15),
                                        wxSize(80, 80), wxBORDER_SIMPLE, wxDefaultValidator, "button");
    // A unit without an image is normal, so it is not passed to _loadImage, which would try to
    // read a file and could log a failure.
    if (!l_path.empty())
    {
        _loadImage(l_path);
    }
    new wxStaticText(m_pUnitPane, wxID_ANY, wxString::FromUTF8("Environment mode"), wxPoint(90, 16),
                     wxSize(90, 20), 0, "staticText");
    m_pEnvironmentMode =
        ComboChoices::CreateCombo(m_pUnitPane, eEnvironmentMode, wxPoint(190, 13), wxSize(80, 20),
                                  ComboChoices::EnvironmentModes().GetLabels());
    m_pRGBCombinationLabel = new wxStaticText(m_pUnitPane, wxID_ANY, wxString::FromUTF8("RGB Combination"),
                                              wxPoint(90, 36), wxSize(90, 20), 0, "staticText");
    m_pRGBCombination =
        ComboChoices::CreateCombo(m_pUnitPane, eRGBCombination, wxPoint(190, 33), wxSize(80, 20),
                                  ComboChoices::RGBCombinations().GetLabels());
    m_pAlphaCombinationLabel =
        new wxStaticText(m_pUnitPane, wxID_ANY, wxString::FromUTF8("Alpha Combination"), wxPoint(90, 56),
                         wxSize(90, 17), 0, "staticText");
    m_pAlphaCombination =
        ComboChoices::CreateCombo(m_pUnitPane, eAlphaCombination, wxPoint(190, 53), wxSize(80, 20),
                                  ComboChoices::AlphaCombinations().GetLabels());
    m_pConfigureButton =
        new wxButton(m_pUnitPane, eConfigureEnvironment, wxString::FromUTF8("Configure Environment"),
                     wxPoint(120, 73), wxSize(140, 20), wxBORDER_SIMPLE, wxDefaultValidator, "button");
    // The order of these labels is the order of the eMAP_MODE values: the mode is used as a button
    // index below, and OnTextureMapMode casts the index back. Moving a label would make both sides
    // show and set the wrong mode.
    const wxString l_mapModes[] = {wxString::FromUTF8("Normal"), wxString::FromUTF8("Reflexion map"),
                                   wxString::FromUTF8("Sphere map")};
    m_pMapMode = new wxRadioBox(m_pUnitPane, eTextureMapMode, wxString::FromUTF8("Mode"), wxPoint(0, 93),
                                wxSize(l_iPaneWidth, 45), 3, l_mapModes, 3, wxRA_SPECIFY_COLS,
                                wxDefaultValidator, "radioBox");
    const SharedPtr<TextureEnvironment> l_pEnvironment = m_pTextureUnit->GetEnvironment();
    // The combos are filled from the environment itself, so they show what the engine holds at the
    // moment the unit is chosen.
    ComboChoices::EnvironmentModes().Show(m_pEnvironmentMode, l_pEnvironment->GetMode());
    ComboChoices::RGBCombinations().Show(m_pRGBCombination, l_pEnvironment->GetRGBCombination());
    ComboChoices::AlphaCombinations().Show(m_pAlphaCombination, l_pEnvironment->GetAlphaCombination());
    // As an unsigned value a negative mode becomes huge and fails the test below, just like one
    // past the last button. Either leaves the radio box selection as it was.
    const unsigned int l_uiMapMode = static_cast<unsigned int>(m_pTextureUnit->GetTextureMapMode());
    if (l_uiMapMode < m_pMapMode->GetCount())
    {
        m_pMapMode->SetSelection(static_cast<int>(l_uiMapMode));
    }
    // Comes last because it shows or hides five controls through their pointers, which must all be
    // set. They matter only in combine mode.
    _showCombinationControls(l_pEnvironment->GetMode() == Velmor3D::eEnvModeCombine);
}

void PassPanel::_loadImage(const wxString& p_path)
{
    const wxImage l_image = ScaledImage::Load(p_path, c_iImageSize, c_iImageSize);
    if (!l_image.IsOk())
    {
        // A file the toolkit cannot read is logged here, never shown in the toolkit's own error box.
        Velmor3D::Log::LogMessage("PassPanel :: _loadImage - can't read image " +
                                  StringConverter::ToVelmor(p_path));
        return;
    }
    m_pImageButton->SetBitmap(wxBitmap(l_image));
}

void PassPanel::_showCombinationControls(bool p_bShown)
{
    // The casts give the pointers one common type; a braced list of different control types would
    // not compile in this loop.
    for (wxWindow* l_pControl :
         {static_cast<wxWindow*>(m_pRGBCombinationLabel), static_cast<wxWindow*>(m_pAlphaCombinationLabel),
          static_cast<wxWindow*>(m_pRGBCombination), static_cast<wxWindow*>(m_pAlphaCombination),
          static_cast<wxWindow*>(m_pConfigureButton)})
    {
        l_pControl->Show(p_bShown);
    }
}

// Finds the windows by the environment they edit, since that is what each one can be asked for.
// The loop does not stop at the first match, because several windows can be open on the same
// environment.
void PassPanel::_closeEnvironmentFrames(const SharedPtr<TextureUnit>& p_pUnit)
{
    // A copy of the list is walked, as closing a window may take it out of the panel's own list
    // during the loop.
    const wxWindowList l_children = GetChildren();
    for (wxWindow* l_pChild : l_children)
    {
        // Ordinary controls are children too; for them the cast gives null and they are passed
        // over.
        EnvironmentFrame* l_pFrame = dynamic_cast<EnvironmentFrame*>(l_pChild);
        if (l_pFrame && l_pFrame->GetEnvironment() == p_pUnit->GetEnvironment())
        {
            // With true the window cannot veto the close, so none stays open on a unit about to be
            // deleted.
            l_pFrame->Close(true);
        }
    }
}

void PassPanel::_initialiseLater()
{
    // The material is what gets initialised, so the pass's parent is queued rather than the pass.
    Velmor3D::MaterialManager::SetToInitialise(m_pPass->GetParent());
}

// The shared path of the five colour buttons. Only the setter differs, so each handler passes its
// own as p_set, which runs with the lock held.
void PassPanel::_editColour(ColourSwatch& p_swatch, const std::function<void(const float*)>& p_set)
{
    if (m_pPass.null())
    {
        return;
    }
    // The dialog works on a copy, so a cancelled choice changes neither the swatch nor the pass.
    wxColour l_colour = p_swatch.m_colour;
    if (!ViewerDialogs::Get().ChooseColour(this, l_colour))
    {
        return;
    }
    p_swatch.m_colour = l_colour;
    // Built again from three components, which makes the background opaque whatever alpha the
    // chosen colour carries.
    p_swatch.m_pButton->SetBackgroundColour(wxColour(l_colour.Red(), l_colour.Green(), l_colour.Blue()));
    // Bytes become the engine's range of 0 to 1: 51 gives 0.2 and 255 gives 1.
    const float l_rgb[3] = {l_colour.Red() / 255.0f, l_colour.Green() / 255.0f, l_colour.Blue() / 255.0f};
    {
        const FrameLock l_lock;
        p_set(l_rgb);
    }
    MainFrame::UpdateMainView();
}

void PassPanel::OnAmbientColour(wxCommandEvent&)
{
    // The colours change red, green and blue only: the alpha the pass has stays.
    _editColour(m_ambient, [this](const float* p_rgb) { m_pPass->SetAmbient(p_rgb); });
}

void PassPanel::OnDiffuseColour(wxCommandEvent&)
{
    _editColour(m_diffuse, [this](const float* p_rgb) { m_pPass->SetDiffuse(p_rgb); });
}

void PassPanel::OnSpecularColour(wxCommandEvent&)
{
    _editColour(m_specular, [this](const float* p_rgb) { m_pPass->SetSpecular(p_rgb); });
}

void PassPanel::OnEmissiveColour(wxCommandEvent&)
{
    _editColour(m_emissive, [this](const float* p_rgb) { m_pPass->SetEmissive(p_rgb); });
}

void PassPanel::OnTexBaseColour(wxCommandEvent&)
{
    // Unlike the other four setters this one takes the alpha as well, so the present fourth
    // component is read from the pass and handed straight back.
    _editColour(m_texBaseColour, [this](const float* p_rgb)
                { m_pPass->SetTexBaseColour(p_rgb[0], p_rgb[1], p_rgb[2], m_pPass->GetTexBaseColour()[3]); });
}

void PassPanel::OnShininess(wxCommandEvent&)
{
    if (m_pPass.null())
    {
        return;
    }
    const std::optional<float> l_shininess = ShininessText::Read(m_pShininess->GetValue());
    if (!l_shininess)
    {
        // Text that gives no number is replaced by the value the pass still has. ChangeValue does
        // this without sending a text event.
        m_pShininess->ChangeValue(ShininessText::Show(m_pPass->GetShininess()));
        return;
    }
    {
        const FrameLock l_lock;
        m_pPass->SetShininess(*l_shininess);
    }
    // The new shininess is in the pass before its material is queued, so the initialisation finds
    // it there.
    _initialiseLater();
    MainFrame::UpdateMainView();
}

void PassPanel::OnDoubleFace(wxCommandEvent&)
{
    if (m_pPass.null())
    {
        return;
    }
    {
        const FrameLock l_lock;
        m_pPass->SetDoubleFace(m_pDoubleFace->GetValue());
    }
    MainFrame::UpdateMainView();
}

void PassPanel::OnAlpha(wxCommandEvent&)
{
    if (m_pPass.null())
    {
        return;
    }
    const FrameLock l_lock;
    // The inverse of the slider's start value: 0 is 0, 128 is about 0.502 and 255 is 1.
    m_pPass->SetAlpha(static_cast<float>(m_pAlpha->GetValue()) / 255.0f);
}

void PassPanel::OnTextureUnitSelect(wxCommandEvent&)
{
    if (!m_pPass.null())
    {
        // The combo that sent the event belongs to the panel, not to the pane, so rebuilding the
        // pane does not destroy it inside its own handler. Choosing the entry for a new unit adds
        // that unit to the pass at once.
        _createTextureUnitPanel(GetTextureUnitIndex());
    }
}

void PassPanel::OnDeleteTextureUnit(wxCommandEvent&)
{
    if (m_pPass.null() || m_pTextureUnit.null())
    {
        return;
    }
    // The unit shown is the one deleted, wherever it stands now.
    const SharedPtr<TextureUnit> l_pUnit = m_pTextureUnit;
    // Done while the unit still has its place in the pass, so no window is left editing the
    // environment of a deleted unit.
    _closeEnvironmentFrames(l_pUnit);
    {
        const FrameLock l_lock;
        // The position is looked up under the same lock that covers the deletion, so the index
        // cannot go stale in between. With units A, B and C and B shown, the search gives 1. A
        // unit no longer in the pass is not found, and nothing is deleted.
        const Velmor3D::Pass::TextureUnitPtrArray l_units = m_pPass->GetTextureUnits();
        const auto l_it = std::find(l_units.begin(), l_units.end(), l_pUnit);
        if (l_it != l_units.end())
        {
            m_pPass->DestroyTextureUnit(static_cast<unsigned int>(l_it - l_units.begin()));
        }
    }
    _initialiseLater();
    // The remaining units move down after a deletion, so the numbers in the combo are all written
    // again.
    _fillTextureUnits();
    // Nothing is shown until a unit is chosen again, so that a second "Supprimer" deletes nothing.
    _createTextureUnitPanel(IndexText::sm_iNone);
    m_pTextureUnits->Refresh();
    m_pTextureUnits->Update();
    MainFrame::UpdateMainView();
    // Disabled once the last unit is gone. With units left it is enabled, but a click does nothing
    // until one of them is shown.
    m_pDeleteUnitButton->Enable(m_pPass->GetNbTexUnits() > 0);
}

void PassPanel::OnTextureImage(wxCommandEvent&)
{
    if (m_pPass.null() || m_pTextureUnit.null())
    {
        return;
    }
    // No lock is held while the dialog is open, so the user can browse for as long as needed
    // without holding up the frames. An empty path means no file was chosen.
    const wxString l_path = ViewerDialogs::Get().ChooseFile(
        this, wxString::FromUTF8("Choose an image"),
        wxString::FromUTF8("Fichiers BMP (*.bmp)|*.bmp|Fichiers GIF (*.gif)|*.gif|Fichiers JPG (*.jpg)|*.jpg|"
                           "Fichiers PNG (*.png)|*.png|Fichiers TGA (*.tga)|*.tga|"
                           "Images (*.bmp;*.gif;*.png;*.jpg)|*.bmp;*.gif;*.png;*.jpg;*.tga"),
        wxFD_OPEN);
    if (l_path.empty())
    {
        return;
    }
    m_pImagePath->SetLabel(l_path);
    _loadImage(l_path);
    {
        // The image is swapped between two frames; the engine thread uploads it when it initialises the
        // material again.
        const FrameLock l_lock;
        m_pTextureUnit->SetTexture2D(StringConverter::ToVelmor(l_path));
    }
    // Queued only after the unit has its new path; the other way round, the engine thread could
    // initialise the material with the old image.
    _initialiseLater();
    MainFrame::UpdateMainView();
}

// The shared path of the three environment combos: the label shown is turned into its value
// through p_choices, and p_set stores that value under the lock. As p_set takes a plain int, each
// caller casts it to its own enum.
void PassPanel::_editEnvironment(const ComboChoices& p_choices, const wxComboBox* p_pCombo,
                                 const std::function<void(TextureEnvironment&, int)>& p_set)
{
    if (m_pTextureUnit.null())
    {
        return;
    }
    const std::optional<int> l_value = p_choices.GetValue(p_pCombo->GetValue());
    if (!l_value)
    {
        return;
    }
    {
        const FrameLock l_lock;
        p_set(*m_pTextureUnit->GetEnvironment(), *l_value);
    }
    MainFrame::UpdateMainView();
}

void PassPanel::OnEnvironmentMode(wxCommandEvent&)
{
    _editEnvironment(ComboChoices::EnvironmentModes(), m_pEnvironmentMode,
                     [](TextureEnvironment& p_environment, int p_iMode)
                     { p_environment.SetMode(static_cast<Velmor3D::EnvironmentMode>(p_iMode)); });
    if (!m_pTextureUnit.null())
    {
        // The mode is read back from the environment rather than from the combo, so a label that
        // set nothing cannot show or hide the controls wrongly.
        _showCombinationControls(m_pTextureUnit->GetEnvironment()->GetMode() == Velmor3D::eEnvModeCombine);
    }
}

void PassPanel::OnRGBCombination(wxCommandEvent&)
{
    _editEnvironment(
        ComboChoices::RGBCombinations(), m_pRGBCombination,
        [](TextureEnvironment& p_environment, int p_iCombination)
        { p_environment.SetRGBCombination(static_cast<Velmor3D::RGBCombination>(p_iCombination)); });
}

void PassPanel::OnAlphaCombination(wxCommandEvent&)
{
    _editEnvironment(
        ComboChoices::AlphaCombinations(), m_pAlphaCombination,
        [](TextureEnvironment& p_environment, int p_iCombination)
        { p_environment.SetAlphaCombination(static_cast<Velmor3D::AlphaCombination>(p_iCombination)); });
}

void PassPanel::OnTextureMapMode(wxCommandEvent&)
{
    if (m_pTextureUnit.null())
    {
        return;
    }
    const FrameLock l_lock;
    // The button index is the mode itself, in the order of the labels given to the radio box.
    m_pTextureUnit->SetTextureMapMode(static_cast<TextureUnit::eMAP_MODE>(m_pMapMode->GetSelection()));
}

void PassPanel::OnConfigureEnvironment(wxCommandEvent&)
{
    if (m_pTextureUnit.null())
    {
        return;
    }
    // The panel is made the parent so that DestroyChildren and _closeEnvironmentFrames can reach
    // the window, and wxWidgets owns and deletes it. Each click opens another window, even on the
    // same environment.
    EnvironmentFrame* l_pFrame =
        new EnvironmentFrame(this, wxString::FromUTF8("Environment Config"), m_pPass,
                             m_pTextureUnit->GetEnvironment(), wxDefaultPosition, wxSize(200, 200));
    l_pFrame->Show();
}

void PassPanel::OnEditShaders(wxCommandEvent&)
{
    if (m_pPass.null())
    {
        return;
    }
    // The dialog lives on the stack, which is sound because ShowModal returns only once it is
    // closed. The view is updated whatever the answer was.
    ShaderDialog l_dialog(this, m_pPass, wxPoint(0, 0), wxSize(800, 600));
    ViewerDialogs::Get().ShowModal(l_dialog);
    MainFrame::UpdateMainView();
}
