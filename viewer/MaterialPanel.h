#pragma once

#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

class PassPanel;

// The editor of one material: its name, its passes, and the pass area where the chosen pass is edited.
// A material left for another one (or for none) is queued to be initialised by the engine thread, so
// that every edit made to it is applied.
class MaterialPanel : public wxPanel
{
public:
    MaterialPanel(wxWindow* p_pParent, const wxPoint& p_position, const wxSize& p_size);

    // Rebuilds the panel for the managed material of that name; an unknown name, the empty one
    // included, leaves it empty.
    void CreateMaterialPanel(const Velmor::String& p_name);
    // Lets go of the material and its pass at once, nothing queued, and empties the panel.
    void ReleaseMaterial();
    // The index the passes combo shows: a pass number, IndexText::sm_iNew for "New...".
    int GetPassIndex() const;
    // The pass shown in the pass area; null when none is.
    Velmor::Templates::SharedPtr<Velmor3D::Pass> GetPass() const { return m_pPass; }

    enum
    {
        eDeletePass = 0,
        eMaterialName = 1,
        eSelectPass = 2,
    };

private:
    void _fillPasses();
    void _selectPass(int p_iIndex);
    void _showPass(Velmor::Templates::SharedPtr<Velmor3D::Pass> p_pPass);
    void _enableDelete();

    void OnDeletePass(wxCommandEvent& p_event);
    void OnMaterialName(wxCommandEvent& p_event);
    void OnPassSelect(wxCommandEvent& p_event);

    wxTextCtrl* m_pName = nullptr;
    wxComboBox* m_pPasses = nullptr;
    wxButton* m_pDeleteButton = nullptr;
    // Holds the pass editor.
    wxPanel* m_pPassesPane = nullptr;
    PassPanel* m_pPassPanel = nullptr;
    Velmor::Templates::SharedPtr<Velmor3D::Material> m_pMaterial;
    Velmor::Templates::SharedPtr<Velmor3D::Pass> m_pPass;

    wxDECLARE_EVENT_TABLE();
};
