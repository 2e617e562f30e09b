#pragma once

#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/UniformVariable.h>
#include <Velmor3D/scene/Pass.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>
#include <set>

#include <wx/dialog.h>
#include <wx/string.h>

class TextPanel;
class wxListBox;

// The GLSL program of one pass: its vertex, fragment and geometry sources, each in an editor loaded from
// its file, and its uniform variables. "Appliquer" and "OK" write the edited sources and give the program
// its files and new variables, creating it for a pass that has none; "Annuler" gives the pass back the
// program it had. Every change of the program, the pass or the shader manager is made between two frames.
class ShaderDialog : public wxDialog
{
public:
    ShaderDialog(wxWindow* p_pParent, Velmor::Templates::SharedPtr<Velmor3D::Pass> p_pPass,
                 const wxPoint& p_position, const wxSize& p_size);

    // Null until the pass has a program to edit.
    Velmor::Templates::SharedPtr<Velmor3D::ShaderProgram> GetProgram() const { return m_pProgram; }
    TextPanel* GetVertexEditor() const { return m_stages[eVertex].m_pEditor; }
    TextPanel* GetFragmentEditor() const { return m_stages[eFragment].m_pEditor; }
    TextPanel* GetGeometryEditor() const { return m_stages[eGeometry].m_pEditor; }

    enum
    {
        eOpenVertex = 1,
        eOpenFragment = 2,
        eOpenGeometry = 3,
        eApplyShader = 4,
        eShaderNotebook = 5,
        eUniformsList = 6,
        eShaderOK = 7,
        eShaderCancel = 8,
    };

private:
    enum eSTAGE
    {
        eVertex = 0,
        eFragment = 1,
        eGeometry = 2,
    };

    // One source of the program: its editor and its file.
    struct Stage
    {
        TextPanel* m_pEditor = nullptr;
        wxString m_file;
    };

    // Writes the sources edited and gives the program and the pass what the dialog holds. False, with the
    // program and the pass as they were, when a file name is missing, a write failed or no program could
    // be made.
    bool _applyShader();
    // Gives the pass back the program it had and lets go of the one made here.
    void _removeShader();
    // Asks about every editor's changes not written: false when the user wants to go on editing.
    bool _askToSaveEditors();
    // Writes the source of p_stage when its editor holds changes; p_missing is the message for a stage
    // without a file, or null when it may have none.
    bool _saveStage(Stage& p_stage, const char* p_missing);
    void _openFile(Stage& p_stage, const char* p_title);
    // The names a new variable may not take: those of the list, which holds the program's variables and the
    // ones still to be added.
    std::set<Velmor::String> _takenNames() const;
    static wxString _line(const Velmor3D::UniformVariable& p_variable);

    void OnOpenVertexFile(wxCommandEvent& p_event);
    void OnOpenFragmentFile(wxCommandEvent& p_event);
    void OnOpenGeometryFile(wxCommandEvent& p_event);
    void OnApply(wxCommandEvent& p_event);
    void OnClose(wxCloseEvent& p_event);
    void OnOK(wxCommandEvent& p_event);
    void OnCancel(wxCommandEvent& p_event);
    void OnSelectUniform(wxCommandEvent& p_event);

    Stage m_stages[3];
    wxListBox* m_pVariablesList = nullptr;
    Velmor::Templates::SharedPtr<Velmor3D::ShaderProgram> m_pProgram;
    Velmor::Templates::SharedPtr<Velmor3D::Pass> m_pPass;
    // True when the pass had no program: the one the dialog makes goes again with "Annuler".
    bool m_bProgramCreatedHere = true;
    // List line -> variable.
    std::map<int, Velmor::Templates::SharedPtr<Velmor3D::UniformVariable>> m_variables;

    wxDECLARE_EVENT_TABLE();
};
