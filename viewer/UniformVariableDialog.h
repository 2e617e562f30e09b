#pragma once

#include <Velmor3D/render_system/UniformVariable.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <set>

#include <wx/dialog.h>

class wxComboBox;
class wxTextCtrl;

// One uniform variable of a shader program: the type and the name of a new one, and the value, as text,
// of any. "Valider" gives them to the variable, between two frames, since the frame may be reading it; a
// value that is not the numbers of the variable's type is refused, the field showing the value in force.
class UniformVariableDialog : public wxDialog
{
public:
    // p_pVariable null: a new variable, made when its type is chosen, whose name must be none of
    // p_takenNames. An existing variable keeps its type and its name, by which its program knows it.
    UniformVariableDialog(wxWindow* p_pParent,
                          Velmor::Templates::SharedPtr<Velmor3D::UniformVariable> p_pVariable,
                          std::set<Velmor::String> p_takenNames = {});

    // Null for a new variable whose type was not chosen, or that was cancelled.
    Velmor::Templates::SharedPtr<Velmor3D::UniformVariable> GetUniformVariable() const { return m_pVariable; }

    enum
    {
        eUniformOK = 0,
        eUniformCancel = 1,
        eUniformType = 2,
        eUniformName = 3,
        eUniformValue = 4,
    };

private:
    // False, with a message, for a new variable's name that is empty or taken.
    bool _acceptsName(const Velmor::String& p_name);

    void OnClose(wxCloseEvent& p_event);
    void OnOK(wxCommandEvent& p_event);
    void OnCancel(wxCommandEvent& p_event);
    void OnSelectType(wxCommandEvent& p_event);

    Velmor::Templates::SharedPtr<Velmor3D::UniformVariable> m_pVariable;
    bool m_bNewVariable;
    std::set<Velmor::String> m_takenNames;
    wxComboBox* m_pType = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pValue = nullptr;

    wxDECLARE_EVENT_TABLE();
};
