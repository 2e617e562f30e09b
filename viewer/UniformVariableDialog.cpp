/*
 * Edits one uniform variable as text, either an existing one or one created here when a type is
 * picked. The table c_types drives both the list and the creation: an index in the combo box is an
 * index in the table, whose maker builds the matching class. OK checks the name of a new variable,
 * then the value through SetsValue, and only then writes to the variable under a FrameLock. The
 * caller reads the outcome from GetUniformVariable once the dialog has ended.
 */
#include "UniformVariableDialog.h"

#include "FrameLock.h"
#include "StringConverter.h"
#include "ViewerDialogs.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using Velmor::Templates::SharedPtr;
using Velmor3D::MatrixUniformVariable;
using Velmor3D::OneUniformVariable;
using Velmor3D::PointUniformVariable;
using Velmor3D::UniformVariable;

namespace
{
// Gives every variable class a maker with the same signature, so that a plain function pointer can
// stand in the table. The caller owns the object returned; OnSelectType hands it to m_pVariable.
template <class Variable>
UniformVariable* MakeVariable()
{
    return new Variable;
}

// A type offered: its label, the shape and element type that name its class, and its maker.
struct VariableType
{
    const char* m_label;
    int m_iShape;
    bool m_bInt;
    UniformVariable* (*m_make)();
};

// In list order.
const VariableType c_types[] = {
    {"int", UniformVariable::eOne, true, MakeVariable<OneUniformVariable<int>>},
    {"real", UniformVariable::eOne, false, MakeVariable<OneUniformVariable<float>>},
    {"ivec2", UniformVariable::eVec2, true, MakeVariable<PointUniformVariable<int, 2>>},
    {"ivec3", UniformVariable::eVec3, true, MakeVariable<PointUniformVariable<int, 3>>},
    {"ivec4", UniformVariable::eVec4, true, MakeVariable<PointUniformVariable<int, 4>>},
    {"vec2", UniformVariable::eVec2, false, MakeVariable<PointUniformVariable<float, 2>>},
    {"vec3", UniformVariable::eVec3, false, MakeVariable<PointUniformVariable<float, 3>>},
    {"vec4", UniformVariable::eVec4, false, MakeVariable<PointUniformVariable<float, 4>>},
    {"mat2", UniformVariable::eMat2, false, MakeVariable<MatrixUniformVariable<float, 2>>},
    {"mat3", UniformVariable::eMat3, false, MakeVariable<MatrixUniformVariable<float, 3>>},
    {"mat4", UniformVariable::eMat4, false, MakeVariable<MatrixUniformVariable<float, 4>>},
};

// The label of the variable's type; the first one's for a class the list does not offer.
wxString TypeLabel(const UniformVariable& p_variable)
{
    // Shape and element type together pick the entry: eVec3 with int gives "ivec3", and with any
    // other element type "vec3".
    const bool l_bInt = p_variable.GetSubType() == typeid(int);
    for (const VariableType& l_type : c_types)
    {
        if (l_type.m_iShape == p_variable.GetType() && l_type.m_bInt == l_bInt)
        {
            return wxString::FromUTF8(l_type.m_label);
        }
    }
    return wxString::FromUTF8(c_types[0].m_label);
}

// std::from_chars stops at the first character it cannot use and still reports success, so the end
// pointer is compared too: "12x" reads 12 but is refused. Empty text and a number out of T's range
// fail through the error code.
template <typename T>
bool ReadsWhole(const char* p_pBegin, const char* p_pEnd, T& p_value)
{
    const std::from_chars_result l_result = std::from_chars(p_pBegin, p_pEnd, p_value);
    return l_result.ec == std::errc() && l_result.ptr == p_pEnd;
}

// Whether p_text, whole, is one number of the element type, in the "C" locale: an integer within an int's
// range, or a finite real.
bool IsElement(const std::string& p_text, bool p_bInt)
{
    // std::from_chars takes a minus sign but no plus sign, so a leading '+' is stepped over here.
    // A lone "+" then leaves an empty range, which is refused.
    const bool l_bPlus = !p_text.empty() && p_text[0] == '+';
    const char* l_pBegin = p_text.c_str() + (l_bPlus ? 1 : 0);
    const char* l_pEnd = p_text.c_str() + p_text.size();
    // Without this test "+-5" would pass as -5 once its plus sign is skipped.
    if (l_bPlus && l_pBegin != l_pEnd && *l_pBegin == '-')
    {
        return false;
    }
    int l_iValue = 0;
    double l_value = 0.0;
    // std::from_chars also reads "inf" and "nan" as reals, hence the test for a finite value.
    return p_bInt ? ReadsWhole(l_pBegin, l_pEnd, l_iValue)
                  : ReadsWhole(l_pBegin, l_pEnd, l_value) && std::isfinite(l_value);
}

// Whether p_text sets the whole value of the variable: as many numbers as its shape holds, apart as the
// variable splits them (a matrix's rows by ';'). The variable takes any text, and keeps its old value for
// one that does not fit while showing the new text.
bool SetsValue(const UniformVariable& p_variable, const Velmor::String& p_text)
{
    const int l_iType = p_variable.GetType();
    // This and the size below rely on the order of the shape enumerators: the vectors and the
    // matrices each run consecutively from size 2, with the matrices last. For eVec4 the size is 4
    // - 2 + 2 = 4 when counted from eVec2 as 2, and eMat3 is one past eMat2, which gives 3.
    const bool l_bMatrix = l_iType >= UniformVariable::eMat2;
    const int l_iFirst = l_bMatrix ? UniformVariable::eMat2 : UniformVariable::eVec2;
    const size_t l_uiSize = l_iType == UniformVariable::eOne ? 1 : size_t(l_iType - l_iFirst + 2);
    // A vector or a single number is treated as one row, so the loop below serves every shape. For
    // a mat2, "1 0;0 1" makes two rows of two numbers.
    const std::vector<Velmor::String> l_rows =
        l_bMatrix ? p_text.Split(";", 10) : std::vector<Velmor::String>{p_text};
    if (l_rows.size() != (l_bMatrix ? l_uiSize : 1))
    {
        return false;
    }
    const bool l_bInt = p_variable.GetSubType() == typeid(int);
    for (const Velmor::String& l_row : l_rows)
    {
        const std::vector<Velmor::String> l_pieces = l_row.Split(", \t", 10);
        // Matrices are square, so the same size bounds the rows and the numbers in each row.
        if (l_pieces.size() != l_uiSize)
        {
            return false;
        }
        for (const Velmor::String& l_piece : l_pieces)
        {
            if (!IsElement(l_piece, l_bInt))
            {
                return false;
            }
        }
    }
    return true;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(UniformVariableDialog, wxDialog)
    EVT_CLOSE(UniformVariableDialog::OnClose)
    EVT_BUTTON(eUniformOK, UniformVariableDialog::OnOK)
    EVT_BUTTON(eUniformCancel, UniformVariableDialog::OnCancel)
    EVT_COMBOBOX(eUniformType, UniformVariableDialog::OnSelectType)
wxEND_EVENT_TABLE()
// clang-format on

UniformVariableDialog::UniformVariableDialog(wxWindow* p_pParent, SharedPtr<UniformVariable> p_pVariable,
                                             std::set<Velmor::String> p_takenNames)
    : wxDialog(p_pParent, wxID_ANY, wxString::FromUTF8("Uniform Variable"), wxDefaultPosition,
               wxSize(200, 200), wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_pVariable(p_pVariable), m_bNewVariable(p_pVariable.null()), m_takenNames(std::move(p_takenNames))
{
    // The buttons are placed from the bottom of the client area, which is smaller than the 200 by
    // 200 window by its decorations. The controls are children of the dialog, which destroys them.
    const wxSize l_size = GetClientSize();
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Type"), wxPoint(10, 10), wxSize(90, 20), 0,
                     "staticText");
    wxArrayString l_labels;
    for (const VariableType& l_type : c_types)
    {
        l_labels.push_back(wxString::FromUTF8(l_type.m_label));
    }
    m_pType = new wxComboBox(this, eUniformType, l_labels[0], wxPoint(100, 10), wxSize(90, 20), l_labels,
                             wxCB_READONLY, wxDefaultValidator, "comboBox");
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Nom"), wxPoint(10, 40), wxSize(90, 20), 0,
                     "staticText");
    m_pName = new wxTextCtrl(this, eUniformName, wxEmptyString, wxPoint(100, 40), wxSize(90, 20),
                             wxBORDER_SIMPLE, wxDefaultValidator, "text");
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Valeur"), wxPoint(10, 70), wxSize(90, 20), 0,
                     "staticText");
    m_pValue = new wxTextCtrl(this, eUniformValue, wxEmptyString, wxPoint(100, 70), wxSize(90, 20),
                              wxBORDER_SIMPLE, wxDefaultValidator, "text");
    new wxButton(this, eUniformOK, wxString::FromUTF8("Valider"), wxPoint(20, l_size.GetHeight() - 30),
                 wxSize(70, 20), 0, wxDefaultValidator, "button");
    new wxButton(this, eUniformCancel, wxString::FromUTF8("Annuler"),
                 wxPoint(l_size.GetWidth() - 90, l_size.GetHeight() - 30), wxSize(70, 20), 0,
                 wxDefaultValidator, "button");
    // A new variable has no object yet, so its name and value fields stay hidden until
    // OnSelectType makes one. The return also keeps the lines below from dereferencing a null
    // pointer.
    if (m_bNewVariable)
    {
        m_pName->Hide();
        m_pValue->Hide();
        return;
    }
    m_pType->SetValue(TypeLabel(*m_pVariable));
    // The type and the name are fixed for an existing variable; only its value can be edited.
    m_pType->Disable();
    m_pName->ChangeValue(StringConverter::ToWx(m_pVariable->GetName()));
    m_pName->SetEditable(false);
    m_pValue->ChangeValue(StringConverter::ToWx(m_pVariable->GetStrValue()));
}

bool UniformVariableDialog::_acceptsName(const Velmor::String& p_name)
{
    // An empty name is tested first, and a null l_refusal means the name is accepted. The messages
    // go through FromUTF8 because they hold accented letters.
    const char* l_refusal = p_name.empty()               ? "Remplissez le nom de la variable"
                            : m_takenNames.count(p_name) ? "Cette variable existe déjà"
                                                         : nullptr;
    if (l_refusal)
    {
        ViewerDialogs::Get().ShowMessage(this, wxString::FromUTF8(l_refusal), wxString::FromUTF8("ERROR"),
                                         wxOK | wxCENTRE);
    }
    return !l_refusal;
}

void UniformVariableDialog::OnClose(wxCloseEvent&)
{
    ViewerDialogs::EndModal(*this, wxID_CANCEL);
}

void UniformVariableDialog::OnOK(wxCommandEvent&)
{
    // With no type chosen there is nothing to check or write: the dialog still ends with wxID_OK,
    // so a caller must test GetUniformVariable for null even then.
    if (!m_pVariable.null())
    {
        const Velmor::String l_name = StringConverter::ToVelmor(m_pName->GetValue());
        if (m_bNewVariable && !_acceptsName(l_name))
        {
            return;
        }
        const Velmor::String l_value = StringConverter::ToVelmor(m_pValue->GetValue());
        // Checked before anything is written, because SetValue itself would not report a text that
        // does not fit. On refusal the dialog stays open and a new variable has not received its
        // name.
        if (!SetsValue(*m_pVariable, l_value))
        {
            m_pValue->ChangeValue(StringConverter::ToWx(m_pVariable->GetStrValue()));
            return;
        }
        // Held to the end of this block, so the name and the value change under the same lock, and
        // it is released before the dialog ends. The checks come earlier so that no message box
        // waits on the user while it is held.
        const FrameLock l_lock;
        if (m_bNewVariable)
        {
            m_pVariable->SetName(l_name);
        }
        m_pVariable->SetValue(l_value);
    }
    ViewerDialogs::EndModal(*this, wxID_OK);
}

void UniformVariableDialog::OnCancel(wxCommandEvent&)
{
    // Dropping the object makes GetUniformVariable return null. An existing variable is kept, and
    // it was not touched, since only OnOK writes to it.
    if (m_bNewVariable)
    {
        m_pVariable.reset();
    }
    ViewerDialogs::EndModal(*this, wxID_CANCEL);
}

void UniformVariableDialog::OnSelectType(wxCommandEvent&)
{
    const int l_iChosen = m_pType->GetSelection();
    // The selection is -1 when the list has none, and it must be a valid index in c_types before
    // it is used as one.
    if (!m_bNewVariable || l_iChosen < 0 || l_iChosen >= static_cast<int>(std::size(c_types)))
    {
        return;
    }
    // Choosing another type replaces the variable made for the previous choice, while the text
    // already typed in the two fields stays.
    m_pVariable.reset(c_types[l_iChosen].m_make());
    m_pName->Show();
    m_pValue->Show();
}
