#pragma once

#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class ComboChoices;

// The editor of one pass of a material while the scene is drawn: its colours, shininess, double-face flag
// and alpha, and its texture units, each with its image, environment mode, combination functions and map
// mode. Every change is made between two frames; what must be initialised again is queued for the engine
// thread.
class PassPanel : public wxScrolledWindow
{
public:
    PassPanel(wxWindow* p_pParent, const wxPoint& p_position, const wxSize& p_size);

    // Rebuilds every control for p_pPass, unit 0 shown; a null pass empties the editor. The environment
    // windows it opened close with the controls.
    void CreatePassPanel(Velmor::Templates::SharedPtr<Velmor3D::Pass> p_pPass);
    // The index the unit combo shows: a unit number, IndexText::sm_iNew for "New...", IndexText::sm_iNone
    // for anything else.
    int GetTextureUnitIndex() const;
    Velmor::Templates::SharedPtr<Velmor3D::Pass> GetPass() const { return m_pPass; }
    // The unit shown in the unit pane; null when the pane is empty.
    Velmor::Templates::SharedPtr<Velmor3D::TextureUnit> GetTextureUnit() const { return m_pTextureUnit; }

    enum
    {
        eDeleteTextureUnit = 0,
        eAmbient = 1,
        eDiffuse = 2,
        eSpecular = 3,
        eEmissive = 4,
        eShininess = 5,
        eTextureUnitSelect = 6,
        eTextureImage = 8,
        eEnvironmentMode = 9,
        eTexBaseColour = 10,
        eRGBCombination = 11,
        eAlphaCombination = 12,
        eConfigureEnvironment = 13,
        eDoubleFace = 14,
        eTextureMapMode = 15,
        eAlpha = 16,
        eEditShaders = 17,
    };

private:
    // One of the five colours a swatch edits.
    struct ColourSwatch
    {
        wxButton* m_pButton = nullptr;
        // The last colour chosen through the swatch, kept across rebuilds; unset at first.
        wxColour m_colour;
    };

    void _createPassPanel();
    // p_iIndex: a unit of the pass, IndexText::sm_iNew for a new one; any other index empties the pane.
    void _createTextureUnitPanel(int p_iIndex);
    void _emptyTextureUnitPanel();
    // Forgets the unit shown and the controls of the unit pane.
    void _forgetTextureUnit();
    void _fillTextureUnits();
    // The swatch of p_id under p_label, its background the pass colour p_pColour.
    void _createSwatch(ColourSwatch& p_swatch, int p_id, const char* p_label, int p_x,
                       const float* p_pColour);
    // Asks for a colour for p_swatch. When the user chooses one the swatch shows it and p_set gives its red,
    // green and blue to the pass, between two frames.
    void _editColour(ColourSwatch& p_swatch, const std::function<void(const float*)>& p_set);
    // Shows on the image button the image at p_path scaled to 78 x 78; one that cannot be read leaves the
    // button as it was, with a log line.
    void _loadImage(const wxString& p_path);
    void _showCombinationControls(bool p_bShown);
    // Closes the environment windows opened on p_pUnit's environment.
    void _closeEnvironmentFrames(const Velmor::Templates::SharedPtr<Velmor3D::TextureUnit>& p_pUnit);
    // Gives the environment of the unit shown, between two frames, the value of the label p_pCombo shows;
    // a label p_choices does not hold sets nothing.
    void _editEnvironment(const ComboChoices& p_choices, const wxComboBox* p_pCombo,
                          const std::function<void(Velmor3D::TextureEnvironment&, int)>& p_set);
    // The material of the pass is initialised again by the engine thread, at its next frame.
    void _initialiseLater();

    void OnDeleteTextureUnit(wxCommandEvent& p_event);
    void OnAmbientColour(wxCommandEvent& p_event);
    void OnDiffuseColour(wxCommandEvent& p_event);
    void OnSpecularColour(wxCommandEvent& p_event);
    void OnEmissiveColour(wxCommandEvent& p_event);
    void OnTexBaseColour(wxCommandEvent& p_event);
    void OnTextureImage(wxCommandEvent& p_event);
    void OnConfigureEnvironment(wxCommandEvent& p_event);
    void OnEditShaders(wxCommandEvent& p_event);
    void OnShininess(wxCommandEvent& p_event);
    void OnTextureUnitSelect(wxCommandEvent& p_event);
    void OnEnvironmentMode(wxCommandEvent& p_event);
    void OnRGBCombination(wxCommandEvent& p_event);
    void OnAlphaCombination(wxCommandEvent& p_event);
    void OnDoubleFace(wxCommandEvent& p_event);
    void OnTextureMapMode(wxCommandEvent& p_event);
    void OnAlpha(wxCommandEvent& p_event);

    Velmor::Templates::SharedPtr<Velmor3D::Pass> m_pPass;
    Velmor::Templates::SharedPtr<Velmor3D::TextureUnit> m_pTextureUnit;
    wxPanel* m_pUnitPane = nullptr;
    wxBitmapButton* m_pImageButton = nullptr;
    wxButton* m_pDeleteUnitButton = nullptr;
    ColourSwatch m_ambient;
    ColourSwatch m_diffuse;
    ColourSwatch m_specular;
    ColourSwatch m_emissive;
    ColourSwatch m_texBaseColour;
    wxButton* m_pConfigureButton = nullptr;
    wxCheckBox* m_pDoubleFace = nullptr;
    wxTextCtrl* m_pShininess = nullptr;
    wxSlider* m_pAlpha = nullptr;
    wxStaticText* m_pImagePath = nullptr;
    wxComboBox* m_pTextureUnits = nullptr;
    wxComboBox* m_pEnvironmentMode = nullptr;
    wxComboBox* m_pRGBCombination = nullptr;
    wxComboBox* m_pAlphaCombination = nullptr;
    wxStaticText* m_pRGBCombinationLabel = nullptr;
    wxStaticText* m_pAlphaCombinationLabel = nullptr;
    wxRadioBox* m_pMapMode = nullptr;

    wxDECLARE_EVENT_TABLE();
};
