#include "ShaderDialog.h"

#include "FrameLock.h"
#include "IndexText.h"
#include "StringConverter.h"
#include "TextPanel.h"
#include "UniformVariableDialog.h"
#include "ViewerDialogs.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/ShaderManager.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

using Velmor::Templates::SharedPtr;
using Velmor3D::ShaderManager;
using Velmor3D::ShaderProgram;
using Velmor3D::UniformVariable;

namespace
{
// The variables list under the editors: GTK's list box needs this height to show its scroll bar.
constexpr int c_iListHeight = 80;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ShaderDialog, wxDialog)
    EVT_BUTTON(eOpenVertex, ShaderDialog::OnOpenVertexFile)
    EVT_BUTTON(eOpenFragment, ShaderDialog::OnOpenFragmentFile)
    EVT_BUTTON(eOpenGeometry, ShaderDialog::OnOpenGeometryFile)
    EVT_BUTTON(eApplyShader, ShaderDialog::OnApply)
    EVT_CLOSE(ShaderDialog::OnClose)
    EVT_BUTTON(eShaderOK, ShaderDialog::OnOK)
    EVT_BUTTON(eShaderCancel, ShaderDialog::OnCancel)
    EVT_LISTBOX_DCLICK(eUniformsList, ShaderDialog::OnSelectUniform)
wxEND_EVENT_TABLE()
// clang-format on

ShaderDialog::ShaderDialog(wxWindow* p_pParent, SharedPtr<Velmor3D::Pass> p_pPass,
                           const wxPoint& p_position, const wxSize& p_size)
    : wxDialog(p_pParent, wxID_ANY, wxString::FromUTF8("Shaders"), p_position, p_size, wxDEFAULT_DIALOG_STYLE,
               "dialog"),
      m_pPass(p_pPass)
{
    const wxSize l_size = GetClientSize();
    const auto l_button = [this](int p_id, const char* p_label, int p_y)
    {
        new wxButton(this, p_id, wxString::FromUTF8(p_label), wxPoint(10, p_y), wxSize(65, 20),
                     wxBORDER_SIMPLE, wxDefaultValidator, "button");
    };
    l_button(eOpenVertex, "Vertex", 10);
    l_button(eOpenFragment, "Fragment", 30);
    l_button(eOpenGeometry, "Geometry", 50);
    wxNotebook* l_pNotebook =
        new wxNotebook(this, eShaderNotebook, wxPoint(85, 0),
                       wxSize(l_size.GetWidth() - 95, l_size.GetHeight() - c_iListHeight), 0, "notebook");
    // Each page is selected as it is added, so that the geometry page shows first.
    const char* const l_pages[] = {"Vertex", "Fragment", "Geometry"};
    for (int i = eVertex; i <= eGeometry; ++i)
    {
        m_stages[i].m_pEditor =
            new TextPanel(l_pNotebook, wxID_ANY, wxPoint(0, 0), l_pNotebook->GetClientSize(),
                          wxTAB_TRAVERSAL | wxBORDER_NONE, true);
        l_pNotebook->AddPage(m_stages[i].m_pEditor, wxString::FromUTF8(l_pages[i]), true);
    }
    if (!m_pPass.null())
    {
        m_pProgram = m_pPass->GetShader();
    }
    // A pass without a program gets one at the first apply that succeeds, not before: a dialog that fails
    // or is cancelled leaves none behind.
    m_bProgramCreatedHere = m_pProgram.null();
    m_pVariablesList = new wxListBox(this, eUniformsList, wxPoint(85, l_size.GetHeight() - c_iListHeight),
                                     wxSize(l_size.GetWidth() - 95, c_iListHeight), 0, nullptr,
                                     wxBORDER_SIMPLE | wxWANTS_CHARS, wxDefaultValidator, "listBox");
    Velmor3D::ShaderProgram::UniformVariableMap l_variables;
    if (!m_pProgram.null())
    {
        // The frame initialising the program decides whether it uses a geometry stage.
        const FrameLock l_lock;
        m_stages[eVertex].m_file = StringConverter::ToWx(m_pProgram->GetVertexFile());
        m_stages[eFragment].m_file = StringConverter::ToWx(m_pProgram->GetFragmentFile());
        if (m_pProgram->UsesGeometryShader())
        {
            m_stages[eGeometry].m_file = StringConverter::ToWx(m_pProgram->GetGeometryFile());
        }
        l_variables = m_pProgram->GetUniformVariables();
    }
    for (Stage& l_stage : m_stages)
    {
        if (!l_stage.m_file.empty())
        {
            l_stage.m_pEditor->LoadFile(l_stage.m_file);
        }
    }
    for (const auto& l_entry : l_variables)
    {
        m_variables[static_cast<int>(m_pVariablesList->GetCount())] = l_entry.second;
        m_pVariablesList->Append(_line(*l_entry.second));
    }
    m_pVariablesList->Append(IndexText::NewLabel());
    l_button(eApplyShader, "Appliquer", l_size.GetHeight() - 75);
    l_button(eShaderOK, "OK", l_size.GetHeight() - 50);
    l_button(eShaderCancel, "Annuler", l_size.GetHeight() - 25);
}

bool ShaderDialog::_saveStage(Stage& p_stage, const char* p_missing)
{
    if (p_stage.m_file.empty())
    {
        if (p_missing)
        {
            ViewerDialogs::Get().ShowMessage(nullptr, wxString::FromUTF8(p_missing),
                                             wxString::FromUTF8("ERROR"), wxOK | wxCENTRE);
        }
        return !p_missing;
    }
    // An editor whose text is the file's as read writes nothing: a file it could not read stays as it is.
    return !p_stage.m_pEditor->IsModified() || p_stage.m_pEditor->SaveFile(p_stage.m_file);
}

bool ShaderDialog::_applyShader()
{
    if (m_pPass.null() || !_saveStage(m_stages[eVertex], "Remplissez le nom du vertex shader") ||
        !_saveStage(m_stages[eFragment], "Remplissez le nom du fragment shader") ||
        !_saveStage(m_stages[eGeometry], nullptr))
    {
        return false;
    }
    const Velmor::String l_vertex = StringConverter::ToVelmor(m_stages[eVertex].m_file);
    const Velmor::String l_fragment = StringConverter::ToVelmor(m_stages[eFragment].m_file);
    const Velmor::String l_geometry = StringConverter::ToVelmor(m_stages[eGeometry].m_file);
    // The program reads its sources, the files just saved, while the lock is held.
    const FrameLock l_lock;
    if (m_pProgram.null())
    {
        m_pProgram =
            ShaderManager::GetSingleton().CreateShaderProgramFromFiles(l_vertex, l_fragment, l_geometry);
        if (m_pProgram.null())
        {
            Velmor3D::Log::LogMessage("ShaderDialog :: _applyShader - no render system to make a program");
            return false;
        }
    }
    else
    {
        m_pProgram->SetVertexFile(l_vertex);
        m_pProgram->SetFragmentFile(l_fragment);
        // The program takes a geometry file only while it uses a geometry stage; its initialisation turns
        // the stage on again for any name it still holds, so an empty name replaces the old one.
        m_pProgram->UsesGeometryShader(true);
        m_pProgram->SetGeometryFile(l_geometry);
        m_pProgram->UsesGeometryShader(!l_geometry.empty());
    }
    for (const auto& l_entry : m_variables)
    {
        m_pProgram->AddUniformVariable(l_entry.second);
    }
    m_pPass->SetShader(m_pProgram);
    return true;
}

void ShaderDialog::_removeShader()
{
    if (!m_bProgramCreatedHere || m_pProgram.null())
    {
        return;
    }
    // The manager keeps the last hold on the program, so that the frame releases it on its own thread.
    const FrameLock l_lock;
    m_pPass->SetShader(SharedPtr<ShaderProgram>());
    ShaderManager::GetSingleton().RemoveProgram(m_pProgram);
    m_pProgram.reset();
}

bool ShaderDialog::_askToSaveEditors()
{
    for (Stage& l_stage : m_stages)
    {
        if (!l_stage.m_pEditor->GetTextCtrl()->AskToSave())
        {
            return false;
        }
    }
    return true;
}

void ShaderDialog::_openFile(Stage& p_stage, const char* p_title)
{
    if (!p_stage.m_pEditor->GetTextCtrl()->AskToSave())
    {
        return;
    }
    const wxString l_path =
        ViewerDialogs::Get().ChooseFile(this, wxString::FromUTF8(p_title), wxEmptyString, wxFD_OPEN);
    if (!l_path.empty())
    {
        p_stage.m_file = l_path;
        p_stage.m_pEditor->LoadFile(l_path);
    }
}

std::set<Velmor::String> ShaderDialog::_takenNames() const
{
    std::set<Velmor::String> l_names;
    for (const auto& l_entry : m_variables)
    {
        l_names.insert(l_entry.second->GetName());
    }
    return l_names;
}

wxString ShaderDialog::_line(const UniformVariable& p_variable)
{
    return StringConverter::ToWx(p_variable.GetName() + "=" + p_variable.GetStrValue());
}

void ShaderDialog::OnOpenVertexFile(wxCommandEvent&)
{
    _openFile(m_stages[eVertex], "Select a glsl vertex shader file");
}

void ShaderDialog::OnOpenFragmentFile(wxCommandEvent&)
{
    _openFile(m_stages[eFragment], "Select a glsl fragment shader file");
}

void ShaderDialog::OnOpenGeometryFile(wxCommandEvent&)
{
    _openFile(m_stages[eGeometry], "Select a glsl geometry shader file");
}

void ShaderDialog::OnApply(wxCommandEvent&)
{
    _applyShader();
}

void ShaderDialog::OnOK(wxCommandEvent&)
{
    // A failed apply has said why: the dialog stays, with its edits, to be mended.
    if (_applyShader() && _askToSaveEditors())
    {
        ViewerDialogs::EndModal(*this, wxID_OK);
    }
}

void ShaderDialog::OnCancel(wxCommandEvent&)
{
    if (_askToSaveEditors())
    {
        _removeShader();
        ViewerDialogs::EndModal(*this, wxID_CANCEL);
    }
}

void ShaderDialog::OnClose(wxCloseEvent& p_event)
{
    if (p_event.CanVeto() && !_askToSaveEditors())
    {
        p_event.Veto();
        return;
    }
    _removeShader();
    ViewerDialogs::EndModal(*this, wxID_CANCEL);
}

void ShaderDialog::OnSelectUniform(wxCommandEvent& p_event)
{
    const int l_iIndex = p_event.GetInt();
    const auto l_it = m_variables.find(l_iIndex);
    if (l_it != m_variables.end())
    {
        UniformVariableDialog l_dialog(this, l_it->second);
        if (ViewerDialogs::Get().ShowModal(l_dialog) == wxID_OK)
        {
            m_pVariablesList->SetString(static_cast<unsigned int>(l_iIndex), _line(*l_it->second));
        }
        return;
    }
    if (l_iIndex != static_cast<int>(m_pVariablesList->GetCount()) - 1)
    {
        return;
    }
    // The variable reaches the program at the next apply.
    UniformVariableDialog l_dialog(this, SharedPtr<UniformVariable>(), _takenNames());
    const SharedPtr<UniformVariable> l_pVariable = ViewerDialogs::Get().ShowModal(l_dialog) == wxID_OK
                                                       ? l_dialog.GetUniformVariable()
                                                       : SharedPtr<UniformVariable>();
    if (!l_pVariable.null())
    {
        m_variables[l_iIndex] = l_pVariable;
        m_pVariablesList->Insert(_line(*l_pVariable), static_cast<unsigned int>(l_iIndex));
    }
}
