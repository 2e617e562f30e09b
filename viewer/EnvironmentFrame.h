#pragma once

#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/TextureEnvironment.h>
#include <VelmorUtils/SharedPtr.h>

#include <functional>

#include <wx/frame.h>

class wxComboBox;

// The arguments of one texture environment's combination functions: for each argument the current RGB
// and alpha functions use, its source (a fixed one or one of the pass's texture units) and its operand.
// Every choice is made at once, between two frames; "Cancel" gives back the arguments the window opened
// with.
class EnvironmentFrame : public wxFrame
{
public:
    // The window is titled "Environment mode" whatever p_title; its rows follow the combination functions
    // in force now and are never built again. The caller shows it.
    EnvironmentFrame(wxWindow* p_pParent, const wxString& p_title,
                     Velmor::Templates::SharedPtr<Velmor3D::Pass> p_pPass,
                     Velmor::Templates::SharedPtr<Velmor3D::TextureEnvironment> p_pEnvironment,
                     const wxPoint& p_position, const wxSize& p_size);

    // Lets go of the pass and the environment at once; the toolkit deletes the window later.
    bool Destroy() override;
    // Null once the window is closed.
    Velmor::Templates::SharedPtr<Velmor3D::TextureEnvironment> GetEnvironment() const
    {
        return m_pEnvironment;
    }

    enum
    {
        eEnvironmentOK = 0,
        eEnvironmentCancel = 1,
        eRGBSource0 = 2,
        eRGBOperand0 = 5,
        eAlphaSource0 = 8,
        eAlphaOperand0 = 11,
    };

private:
    // The arguments of each group as the window opened, when its function used any.
    struct Arguments
    {
        bool m_bRecorded = false;
        Velmor3D::CombinationSource m_sources[3] = {};
        int m_textureIndices[3] = {};
        int m_operands[3] = {};
    };

    // When the group's function uses any argument (p_uiCount): records its three arguments through p_record
    // and adds from height p_y the rows of those used. The height below them.
    int _addGroup(Arguments& p_arguments, unsigned int p_uiCount, int p_y,
                  const std::function<void(unsigned int, Arguments&)>& p_record,
                  void (EnvironmentFrame::*p_addSource)(unsigned int, int),
                  void (EnvironmentFrame::*p_addOperand)(unsigned int, int));
    void _addRGBSource(unsigned int p_index, int p_y);
    void _addRGBOperand(unsigned int p_index, int p_y);
    void _addAlphaSource(unsigned int p_index, int p_y);
    void _addAlphaOperand(unsigned int p_index, int p_y);
    // A label and, beside it, a combo of p_choices with nothing selected, at height p_y.
    wxComboBox* _addRow(const wxString& p_label, int p_iLabelWidth, int p_iComboX, int p_id, int p_y,
                        const wxArrayString& p_choices);
    // A source row whose combo shows p_source (with p_iTextureIndex for a texture unit), or nothing when its
    // list does not hold that source.
    void _addSource(const wxString& p_label, int p_iLabelWidth, int p_iComboX, int p_id, int p_y,
                    Velmor3D::CombinationSource p_source, int p_iTextureIndex);
    // Gives back, through p_set, the recorded arguments of a group for the p_uiCount arguments its function
    // uses now.
    void _restore(const Arguments& p_arguments, unsigned int p_uiCount,
                  const std::function<void(unsigned int, Velmor3D::CombinationSource, int, int)>& p_set);

    // The text of the combo that sent p_event.
    wxString _chosenText(const wxCommandEvent& p_event) const;

    void OnOK(wxCommandEvent& p_event);
    void OnCancel(wxCommandEvent& p_event);
    // The source or the operand of the argument whose combo sent p_event, RGB or alpha.
    void OnSource(wxCommandEvent& p_event);
    void OnOperand(wxCommandEvent& p_event);

    Velmor::Templates::SharedPtr<Velmor3D::TextureEnvironment> m_pEnvironment;
    Velmor::Templates::SharedPtr<Velmor3D::Pass> m_pPass;
    Arguments m_rgb;
    Arguments m_alpha;

    wxDECLARE_EVENT_TABLE();
};
