/*
 * Drives the shader dialog through its own controls on a scene of two cubes, then compares what
 * the pass, the shader manager, the files on disk and the log hold before and after. Answers to
 * the file choosers, message boxes and uniform-variable dialogs are queued in m_pDialogs before
 * the press or double click that brings them up, so queueing must come first. An engine thread
 * draws from the same programs: tests call DrawFrames to let it work, take a FrameLock to change a
 * program directly, and use WaitsForTheFrame to show that a change from the dialog waits for the
 * frame being drawn.
 */
#include "FrameLock.h"
#include "MainFrame.h"
#include "PassEditorTest.h"
#include "PassPanel.h"
#include "ShaderDialog.h"
#include "TextPanel.h"
#include "UniformVariableDialog.h"

#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/UniformVariable.h>

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor3D::Pass;
using Velmor3D::ShaderManager;
using Velmor3D::ShaderProgram;
using Velmor3D::UniformVariable;

namespace
{
// The material names tie each cube to its block in c_materials; the tests then reach the two
// passes by these material names, not by the object names.
const char* const c_scene = R"(scene_node Holder
{
	position 0 0 -5
}

object Plainly
{
	parent Holder
	mesh
	{
		type cube 1 1 1
		material Plain
	}
}

object Shadedly
{
	parent Holder
	mesh
	{
		type cube 1 1 1
		material Shaded
	}
}
)";

// Plain's empty pass is what makes GetShader() null in the tests. Shaded declares twist before
// colour, yet the program lists its variables by name, so expected lists begin with colour. The
// types written here as float and vec3f appear in the variable dialog as "real" and "vec3".
const char* const c_materials = R"(material Plain
{
	pass
	{
	}
}

material Shaded
{
	pass
	{
		shader_program
		{
			vertex_file shaded.vert
			pixel_file shaded.frag
			variable
			{
				type float
				name twist
				value 0.5
			}
			variable
			{
				type vec3f
				name colour
				value 1 0 0
			}
		}
	}
}
)";

// The sources are compared with the editor texts character for character, closing newline
// included.
const char* const c_vertex = "void main() { gl_Position = ftransform(); }\n";
// Only colour is declared here; twist exists in the material alone. Tests also look for this text
// at the start of the program's fragment text, so an edited source must begin differently to be
// told apart.
const char* const c_fragment = "uniform vec3 colour;\nvoid main() { gl_FragColor = vec4(colour, 1.0); }\n";
const char* const c_geometry = "void main() {}\n";

// The pass editor's scene made again of two cubes: Plain's pass has no program, Shaded's pass has one of
// shaded.vert and shaded.frag with the variables twist (0.5) and colour (1 0 0). Every test ends with no
// program made by a dialog in the manager, or has said why.
class ShaderDialogTest : public PassEditorTest
{
protected:
    // The sources are written before the scene is opened, since the material names them and the
    // program reads them. The frames drawn afterwards let the engine thread take up Shaded's
    // program before a test opens a dialog on it.
    void SetUp() override
    {
        PassEditorTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only; without this check
        // the scene would be opened on a fixture that is not ready.
        if (HasFatalFailure())
        {
            return;
        }
        WriteBytes(PathOf("shaded.vert"), c_vertex);
        WriteBytes(PathOf("shaded.frag"), c_fragment);
        WriteBytes(PathOf("shaded.geom"), c_geometry);
        OpenScene(c_scene, c_materials);
        ASSERT_TRUE(DrawFrames());
        // Many tests use Shaded's program without checking it for null, so its absence has to stop
        // them here.
        ASSERT_FALSE(PassOf("Shaded")->GetShader().null());
    }

    // The dialog on the material's pass, shown as the pass editor shows it, without a modal loop.
    std::unique_ptr<ShaderDialog> Open(const std::string& p_material)
    {
        // Show returns at once where ShowModal would block, which lets a test press a button, look
        // at the state, and press another. The caller owns the dialog: it is destroyed at the end
        // of the caller's scope, and stays readable after a button has hidden it.
        auto l_pDialog =
            std::make_unique<ShaderDialog>(m_pFrame, PassOf(p_material), wxPoint(0, 0), wxSize(800, 600));
        l_pDialog->Show();
        return l_pDialog;
    }

    // A missing control ends only this helper, as ASSERT_NE returns from the function it stands
    // in; the calling test is marked failed but goes on.
    static void Press(wxWindow& p_dialog, int p_id)
    {
        wxWindow* l_pButton = FindControl<wxWindow>(&p_dialog, p_id);
        ASSERT_NE(l_pButton, nullptr) << p_id;
        Send(l_pButton, wxEVT_BUTTON);
    }

    // Closed from its title bar.
    static void CloseFromTitleBar(wxDialog& p_dialog)
    {
        // The event can be vetoed, as a user's close can, so the dialog is free to stay open when
        // its save prompt is cancelled. It is handled before HandleWindowEvent returns, and the
        // result can be checked on the next line.
        wxCloseEvent l_event(wxEVT_CLOSE_WINDOW, p_dialog.GetId());
        l_event.SetEventObject(&p_dialog);
        l_event.SetCanVeto(true);
        p_dialog.HandleWindowEvent(l_event);
    }

    // The files chosen through the "Vertex" and "Fragment" buttons.
    void ChooseFiles(ShaderDialog& p_dialog, const std::string& p_vertex, const std::string& p_fragment)
    {
        // Each answer is queued just before the press that uses it. This suits unedited editors
        // only: an edited one asks about its changes before the file dialog, and no answer to that
        // is queued here.
        m_pDialogs->AnswerFile(wxString::FromUTF8(p_vertex));
        Press(p_dialog, ShaderDialog::eOpenVertex);
        m_pDialogs->AnswerFile(wxString::FromUTF8(p_fragment));
        Press(p_dialog, ShaderDialog::eOpenFragment);
    }

    static wxListBox* List(ShaderDialog& p_dialog)
    {
        return FindControl<wxListBox>(&p_dialog, ShaderDialog::eUniformsList);
    }

    // Plays a double click on one line of the variable list. The dialog it opens is answered from
    // the script, so AnswerVariable has to be called first.
    static void DoubleClick(ShaderDialog& p_dialog, int p_iLine)
    {
        wxListBox* l_pList = List(p_dialog);
        ASSERT_LT(p_iLine, static_cast<int>(l_pList->GetCount()));
        // SetSelection sends no event of its own, so the double click is sent by hand; the line is
        // given both as the selection and as the event's integer.
        l_pList->SetSelection(p_iLine);
        wxCommandEvent l_event(wxEVT_LISTBOX_DCLICK, l_pList->GetId());
        l_event.SetInt(p_iLine);
        l_event.SetEventObject(l_pList);
        l_pList->HandleWindowEvent(l_event);
    }

    // The answer to the uniform-variable dialog that the next double click opens: p_play on its controls,
    // the code it ended with.
    void AnswerVariable(const std::function<void(UniformVariableDialog&)>& p_play)
    {
        // p_play is captured by copy because it runs at a later double click, when this function
        // has returned. It must end the dialog itself, by a button or a close, since the code
        // handed back is whatever the dialog then holds.
        m_pDialogs->AnswerModal(
            [p_play](wxDialog& p_dialog)
            {
                UniformVariableDialog* l_pDialog = dynamic_cast<UniformVariableDialog*>(&p_dialog);
                // EXPECT and not ASSERT: the lambda returns a value, and a fatal assertion can
                // only stand in a void function. The test on the pointer below takes over the
                // stopping.
                EXPECT_NE(l_pDialog, nullptr);
                EXPECT_EQ(p_dialog.GetTitle(), "Uniform Variable");
                if (l_pDialog)
                {
                    p_play(*l_pDialog);
                }
                return p_dialog.GetReturnCode();
            });
    }

    // A new variable of that type, name and value, "Valider" pressed.
    static std::function<void(UniformVariableDialog&)> Fill(const wxString& p_type, const wxString& p_name,
                                                            const wxString& p_value)
    {
        // The returned function keeps its own copies of the three strings, so it can be stored in
        // a table of cases and played later.
        return [p_type, p_name, p_value](UniformVariableDialog& p_dialog)
        {
            // An empty type leaves the combo box untouched. It serves two uses: pressing the
            // button with no type chosen, and editing an existing variable, whose type box is
            // disabled. When there is a type it goes first, as the name and value fields only show
            // after that choice.
            if (!p_type.empty())
            {
                Choose(FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType), p_type);
            }
            // ChangeValue sends no text event, so the dialog learns of the name and value when
            // eUniformOK is pressed.
            FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformName)->ChangeValue(p_name);
            FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformValue)->ChangeValue(p_value);
            Press(p_dialog, UniformVariableDialog::eUniformOK);
        };
    }

    // The lines in the order shown, the closing "New..." entry included; expected lists must carry
    // it too.
    static std::vector<std::string> Lines(ShaderDialog& p_dialog)
    {
        std::vector<std::string> l_lines;
        for (const wxString& l_line : List(p_dialog)->GetStrings())
        {
            l_lines.push_back(l_line.utf8_string());
        }
        return l_lines;
    }

    // The names come in the order of the program's own container, which is by name. The dialog's
    // list differs: it puts a new variable after the others, whatever its name.
    static std::vector<std::string> VariableNames(const SharedPtr<ShaderProgram>& p_pProgram)
    {
        std::vector<std::string> l_names;
        for (const auto& l_entry : p_pProgram->GetUniformVariables())
        {
            l_names.push_back(l_entry.first);
        }
        return l_names;
    }

    // The vector is a copy, so one taken before a press can be compared with one taken after it.
    // It also holds a reference to each program in it, which matters where a test waits for a
    // program to be released.
    static std::vector<SharedPtr<ShaderProgram>> Programs()
    {
        return ShaderManager::GetSingleton().GetPrograms();
    }

    // Counts whole lines equal to p_line, over all that LogLines gives and not since a mark. A
    // test that may find earlier copies of the line takes the count first and compares the
    // difference.
    long CountLogged(const std::string& p_line) const
    {
        const std::vector<std::string> l_lines = LogLines();
        return std::count(l_lines.begin(), l_lines.end(), p_line);
    }
};

// Opens the dialog on a pass and compares the editors, the variable list and the notebook with the
// pass's program, for no program, two stages, and three stages.
TEST_F(ShaderDialogTest, TheDialogShowsTheProgramOfThePass)
{
    struct Case
    {
        const char* m_name;
        const char* m_material;
        // Run on the pass's program, when it has one, before the dialog opens.
        std::function<void(ShaderProgram&)> m_prepare;
        // Vertex, fragment, geometry: the same order as l_editors below, as one index runs over
        // both.
        const char* m_texts[3];
        std::vector<std::string> m_lines;
    };
    // The geometry case has to stay last. It changes the program that both Shaded cases share, and
    // the case before it expects an empty geometry editor.
    const Case l_cases[] = {
        {"a pass without a program", "Plain", nullptr, {"", "", ""}, {"New..."}},
        {"a pass with a program",
         "Shaded",
         nullptr,
         {c_vertex, c_fragment, ""},
         {"colour=1 0 0", "twist=0.5", "New..."}},
        {"a program with a geometry stage",
         "Shaded",
         [this](ShaderProgram& p_program)
         {
             p_program.UsesGeometryShader(true);
             p_program.SetGeometryFile(PathOf("shaded.geom"));
         },
         {c_vertex, c_fragment, c_geometry},
         {"colour=1 0 0", "twist=0.5", "New..."}},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // Null for Plain, which is why Plain's case has no m_prepare: the call below dereferences
        // this pointer.
        const SharedPtr<ShaderProgram> l_pProgram = PassOf(l_case.m_material)->GetShader();
        if (l_case.m_prepare)
        {
            // The program is changed under the lock because the engine thread draws with it. The
            // lock ends with this block, before the dialog opens.
            const FrameLock l_lock;
            l_case.m_prepare(*l_pProgram);
        }
        const size_t l_uiPrograms = Programs().size();
        const std::unique_ptr<ShaderDialog> l_pDialog = Open(l_case.m_material);
        EXPECT_EQ(l_pDialog->GetTitle(), "Shaders");
        // For Plain both sides are null, so this also says that the dialog starts without a
        // program of its own.
        EXPECT_EQ(l_pDialog->GetProgram(), l_pProgram);
        const TextPanel* l_editors[] = {l_pDialog->GetVertexEditor(), l_pDialog->GetFragmentEditor(),
                                        l_pDialog->GetGeometryEditor()};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(l_editors[i]->GetTextCtrl()->GetText(), l_case.m_texts[i]) << i;
            // Loading a text must not count as an edit, or closing an untouched dialog would ask
            // to save it.
            EXPECT_FALSE(l_editors[i]->IsModified()) << i;
        }
        EXPECT_EQ(Lines(*l_pDialog), l_case.m_lines);
        // The pages in stage order, the geometry one shown first.
        wxNotebook* l_pNotebook = FindControl<wxNotebook>(l_pDialog.get(), ShaderDialog::eShaderNotebook);
        ASSERT_EQ(l_pNotebook->GetPageCount(), 3u);
        EXPECT_EQ(l_pNotebook->GetPageText(1), "Fragment");
        // Pages count from 0, so 2 is the last of the three.
        EXPECT_EQ(l_pNotebook->GetSelection(), 2);
        // Opening the dialog makes no program.
        EXPECT_EQ(Programs().size(), l_uiPrograms);
    }
}

// Takes Plain from no program to one that is drawn with: files chosen, applied twice, accepted
// with OK, then compiled and linked in the next frames.
TEST_F(ShaderDialogTest, AppliquerGivesAPassWithoutAProgramOneOfTheFilesChosen)
{
    const std::unique_ptr<ShaderDialog> l_pDialog = Open("Plain");
    // The list of questions keeps growing through a test, so the new ones are found by their
    // offset from this count.
    const size_t l_uiAsked = m_pDialogs->GetQuestions().size();
    ChooseFiles(*l_pDialog, PathOf("shaded.vert"), PathOf("shaded.frag"));
    const std::vector<ScriptedDialogs::Question>& l_questions = m_pDialogs->GetQuestions();
    ASSERT_EQ(l_questions.size(), l_uiAsked + 2);
    EXPECT_EQ(l_questions[l_uiAsked].m_title, "Select a glsl vertex shader file");
    EXPECT_EQ(l_questions[l_uiAsked + 1].m_title, "Select a glsl fragment shader file");
    EXPECT_EQ(l_questions[l_uiAsked].m_text, "All files (*)|*");
    EXPECT_EQ(l_questions[l_uiAsked].m_lStyle, wxFD_OPEN);
    EXPECT_EQ(l_pDialog->GetVertexEditor()->GetTextCtrl()->GetText(), c_vertex);
    EXPECT_EQ(l_pDialog->GetFragmentEditor()->GetTextCtrl()->GetText(), c_fragment);
    const std::vector<SharedPtr<ShaderProgram>> l_before = Programs();
    // Marked before the press, so that the creation, the link and the first use of the program all
    // fall in the calls looked at below.
    const size_t l_mark = Mark();
    Press(*l_pDialog, ShaderDialog::eApplyShader);
    const SharedPtr<ShaderProgram> l_pProgram = PassOf("Plain")->GetShader();
    ASSERT_FALSE(l_pProgram.null());
    // The dialog and the pass share one program; that identity is what lets a second Appliquer
    // change it in place and not make another.
    EXPECT_EQ(l_pProgram, l_pDialog->GetProgram());
    EXPECT_EQ(l_pProgram->GetVertexFile(), PathOf("shaded.vert"));
    EXPECT_EQ(l_pProgram->GetFragmentFile(), PathOf("shaded.frag"));
    EXPECT_EQ(l_pProgram->GetGeometryFile(), "");
    EXPECT_EQ(Programs().size(), l_before.size() + 1);
    const std::vector<RecordedCall> l_created = CallsSince(l_mark, "RenderSystem::CreateShaderProgram");
    ASSERT_EQ(l_created.size(), 1u);
    // The geometry file was not chosen, and the recorded text has to match exactly, down to its
    // two closing spaces.
    EXPECT_EQ(l_created[0].m_arguments, PathOf("shaded.vert") + " " + PathOf("shaded.frag") + "  ");
    // Applied again, the same program takes the files again.
    Press(*l_pDialog, ShaderDialog::eApplyShader);
    // The count stays at one more than before, so repeated presses do not fill the manager with
    // programs.
    EXPECT_EQ(PassOf("Plain")->GetShader(), l_pProgram);
    EXPECT_EQ(Programs().size(), l_before.size() + 1);
    EXPECT_TRUE(l_pDialog->IsShown());
    Press(*l_pDialog, ShaderDialog::eShaderOK);
    EXPECT_FALSE(l_pDialog->IsShown());
    // The code is set although no modal loop runs, which is what lets these tests tell OK from
    // Annuler.
    EXPECT_EQ(l_pDialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(PassOf("Plain")->GetShader(), l_pProgram);
    // The pass draws with it, compiled and linked by the engine thread.
    ASSERT_TRUE(DrawFrames());
    const std::vector<RecordedCall> l_links = CallsSince(l_mark, "ShaderProgram::Link");
    // An empty list would let the loop below pass without checking a single link.
    ASSERT_FALSE(l_links.empty());
    for (const RecordedCall& l_link : l_links)
    {
        EXPECT_NE(l_link.m_thread, m_guiThread);
    }
    const std::vector<RecordedCall> l_begins = CallsSince(l_mark, "ShaderProgram::Begin");
    // Shaded's cube is drawn in the same frames with its own program, so the address of the new
    // one is searched for among the calls and not expected at a fixed place.
    EXPECT_NE(std::find_if(l_begins.begin(), l_begins.end(),
                           [&](const RecordedCall& p_call)
                           { return p_call.m_arguments == Address(l_pProgram.get()); }),
              l_begins.end());
}

// Presses Appliquer or OK with a file name lacking, and expects a message, an open dialog and no
// new program. The geometry file is not among the cases, as a program can be made without one.
TEST_F(ShaderDialogTest, ApplyingWithoutAFileSaysWhyAndChangesNothing)
{
    struct Case
    {
        const char* m_name;
        int m_iButton;
        bool m_bVertexChosen;
        const char* m_message;
    };
    // The vertex name is checked before the fragment name: with neither chosen the message is
    // about the vertex shader, and the fragment message needs the vertex file in place.
    const Case l_cases[] = {
        {"Appliquer without a vertex file", ShaderDialog::eApplyShader, false,
         "Remplissez le nom du vertex shader"},
        {"Appliquer without a fragment file", ShaderDialog::eApplyShader, true,
         "Remplissez le nom du fragment shader"},
        {"OK without a vertex file", ShaderDialog::eShaderOK, false, "Remplissez le nom du vertex shader"},
        {"OK without a fragment file", ShaderDialog::eShaderOK, true, "Remplissez le nom du fragment shader"},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const std::vector<SharedPtr<ShaderProgram>> l_before = Programs();
        const std::unique_ptr<ShaderDialog> l_pDialog = Open("Plain");
        if (l_case.m_bVertexChosen)
        {
            m_pDialogs->AnswerFile(wxString::FromUTF8(PathOf("shaded.vert")));
            Press(*l_pDialog, ShaderDialog::eOpenVertex);
        }
        // Queued before the press, because the message comes up while the press is still being
        // handled.
        m_pDialogs->AnswerMessage(wxOK);
        Press(*l_pDialog, l_case.m_iButton);
        // The last question and not the first, since a case that chose a vertex file has a file
        // dialog before it.
        const ScriptedDialogs::Question& l_message = m_pDialogs->GetQuestions().back();
        EXPECT_EQ(l_message.m_eKind, ScriptedDialogs::eKind::eMessage);
        EXPECT_EQ(l_message.m_text, l_case.m_message);
        EXPECT_EQ(l_message.m_title, "ERROR");
        EXPECT_EQ(l_message.m_lStyle, wxOK | wxCENTRE);
        // The dialog stays, to be mended; no program is made or given.
        EXPECT_TRUE(l_pDialog->IsShown());
        EXPECT_TRUE(PassOf("Plain")->GetShader().null());
        EXPECT_EQ(Programs(), l_before);
    }
}

// Applies or not, leaves by Annuler or by the title bar, and expects the earlier program back on
// the pass and the manager's list unchanged.
TEST_F(ShaderDialogTest, AnnulerLeavesThePassAndTheShaderManagerAsTheyWere)
{
    struct Case
    {
        const char* m_name;
        const char* m_material;
        bool m_bApplied;
        bool m_bTitleBar;
    };
    const Case l_cases[] = {
        {"a pass without a program, nothing applied", "Plain", false, false},
        {"a pass without a program, applied", "Plain", true, false},
        {"a pass without a program, applied, closed from the title bar", "Plain", true, true},
        {"a pass with a program, applied", "Shaded", true, false},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const SharedPtr<ShaderProgram> l_pHad = PassOf(l_case.m_material)->GetShader();
        const std::vector<SharedPtr<ShaderProgram>> l_before = Programs();
        // A weak pointer, so that the test itself does not keep alive the program whose release it
        // checks.
        WeakPtr<ShaderProgram> l_pMade;
        {
            // The dialog lives in a scope of its own: it holds a reference to the program, which
            // must be gone before the release is checked.
            const std::unique_ptr<ShaderDialog> l_pDialog = Open(l_case.m_material);
            if (l_case.m_bApplied)
            {
                // Shaded's dialog already has its two files from the program, so only Plain has to
                // choose them.
                if (l_pHad.null())
                {
                    ChooseFiles(*l_pDialog, PathOf("shaded.vert"), PathOf("shaded.frag"));
                }
                Press(*l_pDialog, ShaderDialog::eApplyShader);
                ASSERT_FALSE(PassOf(l_case.m_material)->GetShader().null());
                l_pMade = l_pDialog->GetProgram();
            }
            if (l_case.m_bTitleBar)
            {
                CloseFromTitleBar(*l_pDialog);
            }
            else
            {
                Press(*l_pDialog, ShaderDialog::eShaderCancel);
            }
            EXPECT_FALSE(l_pDialog->IsShown());
            // The title bar and Annuler must end with the same code, so that a caller need not
            // tell them apart.
            EXPECT_EQ(l_pDialog->GetReturnCode(), wxID_CANCEL);
        }
        // For Plain this means null again, even when Appliquer had given it a program.
        EXPECT_EQ(PassOf(l_case.m_material)->GetShader(), l_pHad);
        EXPECT_EQ(Programs(), l_before);
        // A program made here is released by the engine's next frame.
        ASSERT_TRUE(DrawFrames());
        // Plain applied: l_pHad is null and the made program is gone, true on both sides. Plain
        // with nothing applied: l_pMade was never set, so it is null as well. Shaded: l_pMade
        // points to the program the pass had all along, which lives on, false on both sides.
        EXPECT_EQ(l_pMade.null(), l_pHad.null());
    }
}

// Edits one of two sources while the other changes on disk, and checks that Appliquer writes the
// first, leaves the second, and has the program read both again.
TEST_F(ShaderDialogTest, AppliquerWritesOnlyTheSourcesEdited)
{
    const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
    // Changed on the disk behind the editor: an editor that was not edited must not write over it.
    WriteBytes(PathOf("shaded.vert"), "changed elsewhere\n");
    const std::string l_edited = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    l_pDialog->GetFragmentEditor()->GetTextCtrl()->SetText(l_edited);
    Press(*l_pDialog, ShaderDialog::eApplyShader);
    EXPECT_EQ(ReadBytes(PathOf("shaded.frag")), l_edited);
    EXPECT_EQ(ReadBytes(PathOf("shaded.vert")), "changed elsewhere\n");
    // Once written the editor counts as unmodified, which is why the OK further down needs no
    // answer to a save prompt.
    EXPECT_FALSE(l_pDialog->GetFragmentEditor()->IsModified());
    // The program took the texts of its files again.
    EXPECT_EQ(PassOf("Shaded")->GetShader()->GetFragmentText().rfind(l_edited, 0), 0u);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // "begins with". The program's text may go on after the source, which rules out a plain
    // comparison.
    EXPECT_EQ(PassOf("Shaded")->GetShader()->GetVertexText().rfind("changed elsewhere\n", 0), 0u);
    Press(*l_pDialog, ShaderDialog::eShaderOK);
    EXPECT_FALSE(l_pDialog->IsShown());
}

// Presses the "Fragment" button over an edited editor, once for each answer to the save prompt,
// and checks the file on disk, the editor's text and the name it holds.
TEST_F(ShaderDialogTest, ChoosingAnotherFileAsksAboutTheEditorsChangesFirst)
{
    struct Case
    {
        const char* m_name;
        int m_iAnswer;
        // Whether the file dialog comes, and the other file is loaded, after the prompt.
        bool m_bLoads;
        // What shaded.frag holds after the press; only Yes changes it.
        const char* m_written;
    };
    const std::string l_edited = "void main() { gl_FragColor = vec4(0.5); }\n";
    const Case l_cases[] = {
        {"Cancel keeps the edits", wxCANCEL, false, c_fragment},
        {"No drops them", wxNO, true, c_fragment},
        {"Yes writes them first", wxYES, true, l_edited.c_str()},
    };
    WriteBytes(PathOf("other.frag"), "void main() {}\n");
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // Written afresh each turn and before the dialog opens, so that the editor loads the same
        // text whatever an earlier case saved.
        WriteBytes(PathOf("shaded.frag"), c_fragment);
        const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
        TextPanel* l_pFragment = l_pDialog->GetFragmentEditor();
        l_pFragment->GetTextCtrl()->SetText(l_edited);
        const size_t l_uiAsked = m_pDialogs->GetQuestions().size();
        m_pDialogs->AnswerMessage(l_case.m_iAnswer);
        if (l_case.m_bLoads)
        {
            // Queued only where the file dialog is due; after Cancel nothing would use the answer.
            m_pDialogs->AnswerFile(wxString::FromUTF8(PathOf("other.frag")));
        }
        Press(*l_pDialog, ShaderDialog::eOpenFragment);
        const std::vector<ScriptedDialogs::Question>& l_questions = m_pDialogs->GetQuestions();
        // The prompt alone after Cancel, the prompt and then the file dialog otherwise.
        ASSERT_EQ(l_questions.size(), l_uiAsked + (l_case.m_bLoads ? 2 : 1));
        EXPECT_EQ(l_questions[l_uiAsked].m_text, "Enregistrer les modifications?");
        EXPECT_EQ(l_questions[l_uiAsked].m_title, wxString::FromUTF8(PathOf("shaded.frag")));
        EXPECT_EQ(ReadBytes(PathOf("shaded.frag")), l_case.m_written);
        EXPECT_EQ(l_pFragment->GetTextCtrl()->GetText(), l_case.m_bLoads ? "void main() {}\n" : l_edited);
        // A newly loaded file starts unmodified, while after Cancel the edits are still there and
        // still unsaved.
        EXPECT_EQ(l_pFragment->IsModified(), !l_case.m_bLoads);
        EXPECT_EQ(l_pFragment->GetFileName(),
                  wxString::FromUTF8(PathOf(l_case.m_bLoads ? "other.frag" : "shaded.frag")));
        // After Cancel the editor is still modified, so leaving by Annuler asks once more and
        // needs an answer.
        if (!l_case.m_bLoads)
        {
            m_pDialogs->AnswerMessage(wxNO);
        }
        Press(*l_pDialog, ShaderDialog::eShaderCancel);
        EXPECT_FALSE(l_pDialog->IsShown());
    }
}

// Chooses a fragment file in a folder that does not exist, so that reading it and later writing it
// both fail, and checks that neither Appliquer nor OK goes any further.
TEST_F(ShaderDialogTest, AWriteThatFailsKeepsTheDialogOpenWithItsEdits)
{
    const std::vector<SharedPtr<ShaderProgram>> l_before = Programs();
    const std::unique_ptr<ShaderDialog> l_pDialog = Open("Plain");
    const std::string l_missing = PathOf("missing/shader.frag");
    ChooseFiles(*l_pDialog, PathOf("shaded.vert"), l_missing);
    // It could not be read: the editor is empty, the log says why.
    EXPECT_EQ(l_pDialog->GetFragmentEditor()->GetTextCtrl()->GetText(), "");
    EXPECT_EQ(CountLogged("TextCtrl :: LoadFile - can't read " + l_missing), 1);
    l_pDialog->GetFragmentEditor()->GetTextCtrl()->SetText(c_fragment);
    // The write comes before any change to the pass or the manager: when it fails no program is
    // made, and OK leaves the dialog open just as Appliquer does.
    for (const int l_iButton : {ShaderDialog::eApplyShader, ShaderDialog::eShaderOK})
    {
        Press(*l_pDialog, l_iButton);
        EXPECT_TRUE(l_pDialog->IsShown()) << l_iButton;
        EXPECT_TRUE(l_pDialog->GetFragmentEditor()->IsModified()) << l_iButton;
        EXPECT_EQ(l_pDialog->GetFragmentEditor()->GetTextCtrl()->GetText(), c_fragment) << l_iButton;
        EXPECT_TRUE(PassOf("Plain")->GetShader().null()) << l_iButton;
        EXPECT_EQ(Programs(), l_before) << l_iButton;
    }
    // One line for each of the two presses, so the second press tried the write again and did not
    // take the first failure as settled.
    EXPECT_EQ(CountLogged("TextCtrl :: SaveFile - can't write " + l_missing), 2);
    // Leaving without the edits.
    m_pDialogs->AnswerMessage(wxNO);
    Press(*l_pDialog, ShaderDialog::eShaderCancel);
    EXPECT_FALSE(l_pDialog->IsShown());
}

// Edits the geometry page, leaves by each way out with each answer to the prompt, and checks
// whether the dialog ends, whether the file is written and whether the edits remain.
TEST_F(ShaderDialogTest, TheSavePromptComesFromTheButtonsBeforeTheDialogEnds)
{
    struct Case
    {
        const char* m_name;
        // eShaderOK, eShaderCancel, or 0 for the title bar.
        int m_iButton;
        int m_iAnswer;
        // The file chosen after Yes, in the folder; empty for a cancelled file dialog; null when none is
        // asked.
        const char* m_chosen;
        bool m_bEnds;
    };
    // A Yes needs a file dialog here because the geometry editor has no file name. Cancelling that
    // dialog, or a write that fails, counts like Cancel: the dialog stays. After No it ends with
    // the edits unsaved.
    const Case l_cases[] = {
        {"OK, No", ShaderDialog::eShaderOK, wxNO, nullptr, true},
        {"OK, Cancel", ShaderDialog::eShaderOK, wxCANCEL, nullptr, false},
        {"OK, Yes, the file dialog cancelled", ShaderDialog::eShaderOK, wxYES, "", false},
        {"OK, Yes, a file chosen", ShaderDialog::eShaderOK, wxYES, "edited.geom", true},
        {"OK, Yes, the write failing", ShaderDialog::eShaderOK, wxYES, "missing/edited.geom", false},
        {"Annuler, No", ShaderDialog::eShaderCancel, wxNO, nullptr, true},
        {"Annuler, Cancel", ShaderDialog::eShaderCancel, wxCANCEL, nullptr, false},
        {"Annuler, Yes, a file chosen", ShaderDialog::eShaderCancel, wxYES, "edited.geom", true},
        {"the title bar, No", 0, wxNO, nullptr, true},
        {"the title bar, Cancel", 0, wxCANCEL, nullptr, false},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        // A file left by an earlier case would pass for one written by this case. Removing a file
        // that is not there is no error.
        std::filesystem::remove(PathOf("edited.geom"));
        {
            const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
            // The geometry page edited, though the program has no geometry file: nothing writes it but the
            // prompt.
            TextCtrl* l_pGeometry = l_pDialog->GetGeometryEditor()->GetTextCtrl();
            l_pGeometry->SetText(c_geometry);
            m_pDialogs->AnswerMessage(l_case.m_iAnswer);
            if (l_case.m_chosen)
            {
                // The three kinds of m_chosen part here: null queues nothing, an empty string
                // queues the empty answer of a cancelled file dialog, and a name queues its full
                // path.
                m_pDialogs->AnswerFile(*l_case.m_chosen ? wxString::FromUTF8(PathOf(l_case.m_chosen))
                                                        : wxString());
            }
            const size_t l_uiAsked = m_pDialogs->GetQuestions().size();
            if (l_case.m_iButton)
            {
                Press(*l_pDialog, l_case.m_iButton);
            }
            else
            {
                CloseFromTitleBar(*l_pDialog);
            }
            // Fatal, because the next line reads the question at that index.
            ASSERT_GT(m_pDialogs->GetQuestions().size(), l_uiAsked);
            EXPECT_EQ(m_pDialogs->GetQuestions()[l_uiAsked].m_text, "Enregistrer les modifications?");
            EXPECT_EQ(l_pDialog->IsShown(), !l_case.m_bEnds);
            // A save cancelled or failed keeps the edits.
            EXPECT_EQ(l_pGeometry->GetText(), c_geometry);
            // Modified unless a save went through. "OK, Yes, a file chosen" gives false or false,
            // so unmodified; "OK, No" ends the dialog but drops the edits unsaved, so the editor
            // still counts as modified.
            EXPECT_EQ(l_pGeometry->IsModified(), !l_case.m_bEnds || l_case.m_iAnswer == wxNO);
            // Both conditions are needed: "missing/edited.geom" is chosen but its write fails, and
            // "OK, No" ends without a file. In such cases edited.geom is absent and reads as an
            // empty string.
            EXPECT_EQ(ReadBytes(PathOf("edited.geom")),
                      l_case.m_bEnds && l_case.m_chosen ? std::string(c_geometry) : std::string());
            // A dialog that stayed still has unsaved edits; it is ended with No so that each turn
            // closes its own dialog.
            if (!l_case.m_bEnds)
            {
                m_pDialogs->AnswerMessage(wxNO);
                Press(*l_pDialog, ShaderDialog::eShaderCancel);
                ASSERT_FALSE(l_pDialog->IsShown());
            }
        }
        // The dialog went with a modified editor and asked nothing more: the script had no answer left.
    }
}

// Adds a variable through "New...", then follows it from the dialog's list to the program, which
// takes it at Appliquer and not before.
TEST_F(ShaderDialogTest, ANewVariableIsListedAndReachesTheProgramAtTheNextApply)
{
    const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
    const SharedPtr<ShaderProgram> l_pProgram = PassOf("Shaded")->GetShader();
    AnswerVariable(
        [](UniformVariableDialog& p_dialog)
        {
            // The name and the value show once a type is chosen.
            EXPECT_FALSE(FindControl<wxWindow>(&p_dialog, UniformVariableDialog::eUniformName)->IsShown());
            // "int" is displayed from the start but does not count as a choice: pressing "Valider"
            // at this point would add nothing.
            EXPECT_EQ(FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType)->GetValue(),
                      "int");
            EXPECT_EQ(FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType)->GetCount(),
                      11u);
            // Fill only builds the function; the second pair of parentheses plays it on this
            // dialog at once. The commas between the numbers are accepted.
            Fill("vec3", "lightPos", "1, 2, 3")(p_dialog);
            EXPECT_FALSE(p_dialog.IsShown());
        });
    DoubleClick(*l_pDialog, 2);
    // The new line goes in just before "New..." and keeps the value as it was typed, commas
    // included.
    EXPECT_EQ(Lines(*l_pDialog),
              (std::vector<std::string>{"colour=1 0 0", "twist=0.5", "lightPos=1, 2, 3", "New..."}));
    EXPECT_EQ(VariableNames(l_pProgram), (std::vector<std::string>{"colour", "twist"}));
    Press(*l_pDialog, ShaderDialog::eApplyShader);
    // In the program the variable takes its place by name, between colour and twist, unlike in the
    // list above.
    EXPECT_EQ(VariableNames(l_pProgram), (std::vector<std::string>{"colour", "lightPos", "twist"}));
    const SharedPtr<UniformVariable> l_pVariable = l_pProgram->GetUniformVariables().at("lightPos");
    EXPECT_EQ(l_pVariable->GetType(), UniformVariable::eVec3);
    EXPECT_EQ(l_pVariable->GetSubType(), typeid(float));
    // The cast to three floats is not checked at run time; it rests on the type and subtype
    // compared just above.
    const auto& l_value =
        static_cast<const Velmor3D::PointUniformVariable<float, 3>&>(*l_pVariable).GetValue();
    // Compared exactly, which holds because 1, 2 and 3 have exact float values.
    EXPECT_EQ((std::vector<float>{l_value[0], l_value[1], l_value[2]}),
              (std::vector<float>{1.0f, 2.0f, 3.0f}));
    Press(*l_pDialog, ShaderDialog::eShaderOK);
}

// Ends the variable dialog in three ways that give no variable, and applies afterwards, so that
// one left pending unseen would show up in the program.
TEST_F(ShaderDialogTest, AVariableDialogEndedWithoutAVariableAddsNothing)
{
    struct Case
    {
        const char* m_name;
        std::function<void(UniformVariableDialog&)> m_play;
    };
    const Case l_cases[] = {
        {"Valider without a type", Fill("", "unused", "1")},
        {"Annuler after a type",
         [](UniformVariableDialog& p_dialog)
         {
             Choose(FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType), "mat2");
             FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformName)->ChangeValue("m");
             Press(p_dialog, UniformVariableDialog::eUniformCancel);
             // A type had been chosen and a name typed; cancelling must leave nothing for the
             // shader dialog to collect.
             EXPECT_TRUE(p_dialog.GetUniformVariable().null());
         }},
        {"the title bar after a type",
         [](UniformVariableDialog& p_dialog)
         {
             Choose(FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType), "ivec2");
             FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformName)->ChangeValue("v");
             CloseFromTitleBar(p_dialog);
         }},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
        AnswerVariable(l_case.m_play);
        DoubleClick(*l_pDialog, 2);
        EXPECT_EQ(Lines(*l_pDialog), (std::vector<std::string>{"colour=1 0 0", "twist=0.5", "New..."}));
        Press(*l_pDialog, ShaderDialog::eApplyShader);
        EXPECT_EQ(VariableNames(PassOf("Shaded")->GetShader()),
                  (std::vector<std::string>{"colour", "twist"}));
        Press(*l_pDialog, ShaderDialog::eShaderOK);
    }
}

// Tries to add a variable under a name that is empty or taken. After the message the variable
// dialog is still open, and is then cancelled.
TEST_F(ShaderDialogTest, AVariableNamedEmptyOrAsOneThereIsIsRefused)
{
    struct Case
    {
        const char* m_name;
        // Added first, not applied.
        const char* m_added;
        const char* m_refused;
        const char* m_message;
    };
    // The name "extra" is in the list only, as nothing has been applied yet. It shows that a new
    // name is checked against the pending variables as well as those of the program.
    const Case l_cases[] = {
        {"an empty name", nullptr, "", "Remplissez le nom de la variable"},
        {"a name the program holds", nullptr, "twist", "Cette variable existe déjà"},
        {"a name the list holds", "extra", "extra", "Cette variable existe déjà"},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
        // The expected list grows with the case: "extra=4" goes in before "New..." when a variable
        // is added first.
        std::vector<std::string> l_lines = {"colour=1 0 0", "twist=0.5"};
        if (l_case.m_added)
        {
            AnswerVariable(Fill("int", l_case.m_added, "4"));
            DoubleClick(*l_pDialog, 2);
            l_lines.push_back(std::string(l_case.m_added) + "=4");
        }
        l_lines.push_back("New...");
        AnswerVariable(
            [&l_case](UniformVariableDialog& p_dialog)
            {
                Fill("real", wxString::FromUTF8(l_case.m_refused), "2")(p_dialog);
                // Refused: the dialog stays, to be given another name or cancelled.
                EXPECT_TRUE(p_dialog.IsShown());
                Press(p_dialog, UniformVariableDialog::eUniformCancel);
            });
        // Queued after the variable dialog's answer, since the message comes up while that dialog
        // is being played.
        m_pDialogs->AnswerMessage(wxOK);
        // The last line is "New...": index 2 as a rule, 3 once "extra" has been added.
        DoubleClick(*l_pDialog, static_cast<int>(l_lines.size()) - 1);
        const ScriptedDialogs::Question& l_message = m_pDialogs->GetQuestions().back();
        // The messages hold accented letters, so they are converted as UTF-8 and not by the
        // current locale.
        EXPECT_EQ(l_message.m_text, wxString::FromUTF8(l_case.m_message));
        EXPECT_EQ(l_message.m_title, "ERROR");
        EXPECT_EQ(Lines(*l_pDialog), l_lines);
        Press(*l_pDialog, ShaderDialog::eApplyShader);
        const SharedPtr<ShaderProgram> l_pProgram = PassOf("Shaded")->GetShader();
        // Appliquer brings in "extra" but not the refused variable: three in that case, two in the
        // others.
        EXPECT_EQ(l_pProgram->GetUniformVariables().size(), l_case.m_added ? 3u : 2u);
        // A refused second twist, offered with the value 2, must not have replaced the value of
        // the first.
        EXPECT_EQ(l_pProgram->GetUniformVariables().at("twist")->GetStrValue(), "0.5");
        Press(*l_pDialog, ShaderDialog::eShaderOK);
    }
}

// Edits twist from the list. Unlike a new variable, an existing one takes its value at "Valider",
// with no Appliquer, so that change must itself wait for the frame.
TEST_F(ShaderDialogTest, AnExistingVariableShowsItsTypeAndTakesANewValueBetweenFrames)
{
    const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
    // Held from before the edit, to show below that this same object was changed and not replaced
    // by another.
    const SharedPtr<UniformVariable> l_pTwist =
        PassOf("Shaded")->GetShader()->GetUniformVariables().at("twist");
    AnswerVariable(
        [this](UniformVariableDialog& p_dialog)
        {
            wxComboBox* l_pType = FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType);
            EXPECT_EQ(l_pType->GetValue(), "real");
            EXPECT_FALSE(l_pType->IsEnabled());
            wxTextCtrl* l_pName = FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformName);
            EXPECT_EQ(l_pName->GetValue(), "twist");
            // The program knows the variable by its name.
            EXPECT_FALSE(l_pName->IsEditable());
            EXPECT_EQ(FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformValue)->GetValue(),
                      "0.5");
            EXPECT_EQ(p_dialog.GetUniformVariable()->GetName(), "twist");
            const SharedPtr<UniformVariable> l_pVariable = p_dialog.GetUniformVariable();
            // The first function does the change; the second says what must still hold while a
            // frame is being drawn, here the old value 0.5. The type is left empty because its box
            // is disabled.
            EXPECT_TRUE(WaitsForTheFrame([&] { Fill("", "twist", "0.75")(p_dialog); },
                                         [&] { return l_pVariable->GetStrValue() == "0.5"; }));
        });
    DoubleClick(*l_pDialog, 1);
    EXPECT_EQ(Lines(*l_pDialog), (std::vector<std::string>{"colour=1 0 0", "twist=0.75", "New..."}));
    // Read before any button of the shader dialog is pressed, so the new value is already in the
    // program's variable.
    EXPECT_FLOAT_EQ(static_cast<const Velmor3D::OneUniformVariable<float>&>(*l_pTwist).GetValue(), 0.75f);
    // And the colour shows as the vector it is.
    AnswerVariable(
        [](UniformVariableDialog& p_dialog)
        {
            EXPECT_EQ(FindControl<wxComboBox>(&p_dialog, UniformVariableDialog::eUniformType)->GetValue(),
                      "vec3");
            Press(p_dialog, UniformVariableDialog::eUniformCancel);
        });
    DoubleClick(*l_pDialog, 0);
    // Cancelled, an existing variable stays.
    EXPECT_EQ(Lines(*l_pDialog), (std::vector<std::string>{"colour=1 0 0", "twist=0.75", "New..."}));
    Press(*l_pDialog, ShaderDialog::eShaderOK);
}

// Offers each value to an existing or a new variable. When refused, the field goes back to the
// value in force; when accepted, the list and the program both keep the text as typed.
TEST_F(ShaderDialogTest, AValueThatIsNotTheNumbersOfItsTypeIsRefused)
{
    struct Case
    {
        const char* m_name;
        // The variable of the program edited, or, when null, the type of a new variable.
        const char* m_variable;
        const char* m_type;
        const char* m_value;
        bool m_bAccepted;
    };
    // A comma separates numbers and is never a decimal point: "0,75" is refused for a real, while
    // "0,1, 0" is the three numbers 0, 1 and 0. 1e999 lies beyond the largest double, near
    // 1.8e308, and 4294967296 is 2 to the power 32, beyond a 32-bit int. A mat2 needs a semicolon
    // between its two rows.
    const Case l_cases[] = {
        {"a real that is a word", "twist", nullptr, "abc", false},
        {"a real with a decimal comma", "twist", nullptr, "0,75", false},
        {"a real followed by letters", "twist", nullptr, "0.75x", false},
        {"a real past a double", "twist", nullptr, "1e999", false},
        {"an empty real", "twist", nullptr, "", false},
        {"a real with a sign and an exponent", "twist", nullptr, "+7.5e-1", true},
        {"a vec3 of two numbers", "colour", nullptr, "1 2", false},
        {"a vec3 of four numbers", "colour", nullptr, "1 2 3 4", false},
        {"a vec3 with a word", "colour", nullptr, "1 green 3", false},
        {"a vec3 apart by commas", "colour", nullptr, "0,1, 0", true},
        {"an int with a fraction", nullptr, "int", "1.5", false},
        {"an int past an int", nullptr, "int", "4294967296", false},
        {"an int with two signs", nullptr, "int", "+-3", false},
        {"an int", nullptr, "int", "-12", true},
        {"an ivec2 of reals", nullptr, "ivec2", "1 2.5", false},
        {"a mat2 without its rows", nullptr, "mat2", "1 0 0 1", false},
        {"a mat2 of three rows", nullptr, "mat2", "1 0; 0 1; 1 1", false},
        {"a mat2", nullptr, "mat2", "1 0; 0 1", true},
    };
    // Numbers the new variables only, as the increment sits in the branch for a null m_variable:
    // the first is fresh0, and the accepted "-12" is fresh3. Accepted ones stay in the program for
    // later turns, so reusing a name would be refused as already taken.
    int l_iCase = 0;
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
        const SharedPtr<ShaderProgram> l_pProgram = PassOf("Shaded")->GetShader();
        const std::vector<std::string> l_before = Lines(*l_pDialog);
        // The program's variables in name order, then "New...".
        const std::vector<std::string> l_names = VariableNames(l_pProgram);
        const std::string l_name =
            l_case.m_variable ? l_case.m_variable : "fresh" + std::to_string(l_iCase++);
        // For an existing variable this is its line, such as 1 for twist after colour. A name not
        // found gives the number of variables, which is the index of "New...".
        const int l_iLine =
            static_cast<int>(std::find(l_names.begin(), l_names.end(), l_name) - l_names.begin());
        // Read before the dialog is played; for a new variable nothing is in force yet and the
        // field is expected to go back to empty.
        const std::string l_inForce =
            l_case.m_variable ? l_pProgram->GetUniformVariables().at(l_name)->GetStrValue() : "";
        // Captured by reference, as the double click that plays it comes in the same turn, while
        // these locals are alive.
        AnswerVariable(
            [&](UniformVariableDialog& p_dialog)
            {
                Fill(l_case.m_type ? l_case.m_type : "", l_name, l_case.m_value)(p_dialog);
                EXPECT_EQ(p_dialog.IsShown(), !l_case.m_bAccepted);
                if (!l_case.m_bAccepted)
                {
                    // Refused: the field shows the value in force, which the variable keeps.
                    EXPECT_EQ(
                        FindControl<wxTextCtrl>(&p_dialog, UniformVariableDialog::eUniformValue)->GetValue(),
                        l_inForce);
                    EXPECT_EQ(p_dialog.GetUniformVariable()->GetStrValue(), l_inForce);
                    Press(p_dialog, UniformVariableDialog::eUniformCancel);
                }
            });
        DoubleClick(*l_pDialog, l_iLine);
        std::vector<std::string> l_lines = l_before;
        if (l_case.m_bAccepted && l_case.m_variable)
        {
            l_lines[l_iLine] = l_name + "=" + l_case.m_value;
        }
        else if (l_case.m_bAccepted)
        {
            // Inserting at the index of "New..." pushes that entry down by one and keeps it last.
            l_lines.insert(l_lines.begin() + l_iLine, l_name + "=" + l_case.m_value);
        }
        EXPECT_EQ(Lines(*l_pDialog), l_lines);
        Press(*l_pDialog, ShaderDialog::eShaderOK);
        const auto l_variables = l_pProgram->GetUniformVariables();
        // A refused new variable must not reach the program through OK, which applies as well as
        // closes.
        EXPECT_EQ(l_variables.count(l_name), l_case.m_variable || l_case.m_bAccepted ? 1u : 0u);
        if (l_case.m_variable)
        {
            // The text is kept as typed: after "+7.5e-1" the variable says that, and not 0.75.
            EXPECT_EQ(l_variables.at(l_name)->GetStrValue(), l_case.m_bAccepted ? l_case.m_value : l_inForce);
        }
    }
}

// Presses the buttons while a frame is being drawn. Each second function describes the state
// before the press, which must hold until that frame is done.
TEST_F(ShaderDialogTest, ProgramsVariablesAndThePassProgramChangeBetweenFrames)
{
    const std::unique_ptr<ShaderDialog> l_pPlain = Open("Plain");
    ChooseFiles(*l_pPlain, PathOf("shaded.vert"), PathOf("shaded.frag"));
    const size_t l_uiPrograms = Programs().size();
    EXPECT_TRUE(
        WaitsForTheFrame([&] { Press(*l_pPlain, ShaderDialog::eApplyShader); },
                         [&] { return Programs().size() == l_uiPrograms && !PassOf("Plain")->HasShader(); }));
    // Once the wait is over the change is in place, so the press has returned with its work done.
    EXPECT_TRUE(PassOf("Plain")->HasShader());
    // Undoing waits as well: during the frame the program made is still in the manager and on the
    // pass.
    EXPECT_TRUE(
        WaitsForTheFrame([&] { Press(*l_pPlain, ShaderDialog::eShaderCancel); }, [&]
                         { return Programs().size() == l_uiPrograms + 1 && PassOf("Plain")->HasShader(); }));
    EXPECT_FALSE(PassOf("Plain")->HasShader());
    const std::unique_ptr<ShaderDialog> l_pShaded = Open("Shaded");
    const SharedPtr<ShaderProgram> l_pProgram = PassOf("Shaded")->GetShader();
    // A pending variable and an edited source are prepared together, so that one Appliquer has
    // both to bring in between frames.
    AnswerVariable(Fill("int", "count", "3"));
    DoubleClick(*l_pShaded, 2);
    l_pShaded->GetFragmentEditor()->GetTextCtrl()->SetText("void main() {}\n");
    EXPECT_TRUE(WaitsForTheFrame([&] { Press(*l_pShaded, ShaderDialog::eApplyShader); },
                                 [&]
                                 {
                                     // The old fragment text begins with "uniform" and the new one
                                     // with "void", so the test on the beginning tells them apart.
                                     return l_pProgram->GetUniformVariables().size() == 2 &&
                                            l_pProgram->GetFragmentText().rfind(c_fragment, 0) == 0;
                                 }));
    EXPECT_EQ(l_pProgram->GetUniformVariables().size(), 3u);
    Press(*l_pShaded, ShaderDialog::eShaderOK);
}

// Accepts a source that fails to compile, then one that compiles, and checks the thread, the
// outcome, the link and the log for each.
TEST_F(ShaderDialogTest, AProgramEditedIsCompiledAgainByTheEngineThreadOrItsErrorLogged)
{
    const SharedPtr<ShaderProgram> l_pProgram = PassOf("Shaded")->GetShader();
    // The whole log line, with the stage and the file's path, since CountLogged compares complete
    // lines.
    const std::string l_error =
        "ShaderProgram :: LoadfromFile - ***COMPILER ERROR (Fragment Shader : " + PathOf("shaded.frag") + ")";
    struct Case
    {
        const char* m_name;
        const char* m_fragment;
        bool m_bCompiles;
    };
    // The failing source comes first: the second case then shows that the same program recovers,
    // and leaves it linked for the check at the end.
    const Case l_cases[] = {
        {"a source that does not compile", "void main() { COMPILE_ERROR }\n", false},
        {"a source that compiles again", c_fragment, true},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        {
            const std::unique_ptr<ShaderDialog> l_pDialog = Open("Shaded");
            l_pDialog->GetFragmentEditor()->GetTextCtrl()->SetText(l_case.m_fragment);
            // Editing alone changes nothing in the program. Frames are drawn before the mark, so
            // that the compiles counted afterwards come from OK.
            ASSERT_TRUE(DrawFrames());
            const long l_lErrors = CountLogged(l_error);
            const size_t l_mark = Mark();
            Press(*l_pDialog, ShaderDialog::eShaderOK);
            ASSERT_FALSE(l_pDialog->IsShown());
            ASSERT_TRUE(DrawFrames());
            const std::vector<RecordedCall> l_compiles = CallsSince(l_mark, "ShaderObject::Compile");
            // Fatal, because back() below needs at least one call.
            ASSERT_FALSE(l_compiles.empty());
            for (const RecordedCall& l_call : l_compiles)
            {
                EXPECT_NE(l_call.m_thread, m_guiThread);
            }
            // The fragment shader is the last one compiled, and the digit is its outcome: 1 for
            // compiled, 0 for refused.
            EXPECT_EQ(l_compiles.back().m_arguments, l_case.m_bCompiles ? "fragment 1 " : "fragment 0 ");
            // A stage that fails to compile stops the program before its link.
            EXPECT_EQ(CallsSince(l_mark, "ShaderProgram::Link").empty(), !l_case.m_bCompiles);
            // Exactly one more line for the failure, though several frames may have been drawn
            // since: the compile is not tried again and logged at each frame.
            EXPECT_EQ(CountLogged(l_error), l_lErrors + (l_case.m_bCompiles ? 0 : 1));
        }
    }
    EXPECT_TRUE(l_pProgram->IsLinked());
}

// Gives the program a geometry file that is not in use, applies with the geometry editor empty,
// and checks that the stage stays off and the file name is cleared.
TEST_F(ShaderDialogTest, AppliedWithoutAGeometryFileTheProgramRunsNoGeometryStage)
{
    const SharedPtr<ShaderProgram> l_pProgram = PassOf("Shaded")->GetShader();
    std::unique_ptr<ShaderDialog> l_pDialog;
    {
        // A geometry file the dialog does not show, since the program does not use it now; opened before a
        // frame initialises the program, which would turn the stage on again.
        const FrameLock l_lock;
        // Turned on, given a file, turned off: the program ends up keeping a geometry file name
        // while the stage is not in use.
        l_pProgram->UsesGeometryShader(true);
        l_pProgram->SetGeometryFile(PathOf("shaded.geom"));
        l_pProgram->UsesGeometryShader(false);
        l_pDialog = Open("Shaded");
    }
    EXPECT_EQ(l_pDialog->GetGeometryEditor()->GetTextCtrl()->GetText(), "");
    const size_t l_mark = Mark();
    Press(*l_pDialog, ShaderDialog::eShaderOK);
    ASSERT_TRUE(DrawFrames());
    // Shows that the program was built again after OK; without it the absence of a geometry shader
    // on the next line would prove nothing.
    EXPECT_FALSE(CallsSince(l_mark, "ShaderProgram::Link").empty());
    EXPECT_TRUE(CallsSince(l_mark, "RenderSystem::CreateGeometryShader").empty());
    EXPECT_FALSE(l_pProgram->UsesGeometryShader());
    // OK clears the unused name too, so the program agrees with what the dialog showed.
    EXPECT_EQ(l_pProgram->GetGeometryFile(), "");
}

// Goes through the pass panel's button, where the other tests open the dialog themselves, and
// plays the dialog inside the modal call.
TEST_F(ShaderDialogTest, EditerLesShadersOpensTheDialogOnThePassModally)
{
    struct Case
    {
        const char* m_material;
        int m_iButton;
        bool m_bProgram;
    };
    // Plain is cancelled before it is accepted, since OK leaves it with a program and the
    // cancelled case expects none.
    const Case l_cases[] = {{"Shaded", ShaderDialog::eShaderCancel, true},
                            {"Plain", ShaderDialog::eShaderCancel, false},
                            {"Plain", ShaderDialog::eShaderOK, true}};
    for (const Case& l_case : l_cases)
    {
        // The button's number is part of the trace because Plain appears twice.
        SCOPED_TRACE(std::string(l_case.m_material) + " " + std::to_string(l_case.m_iButton));
        ShowMaterial(l_case.m_material);
        const SharedPtr<Pass> l_pPass = PassOf(l_case.m_material);
        // The return type is written out because the two returns differ, wxID_CANCEL being an
        // enumerator and GetReturnCode an int, and could not be deduced.
        m_pDialogs->AnswerModal(
            [&](wxDialog& p_dialog) -> int
            {
                ShaderDialog* l_pDialog = dynamic_cast<ShaderDialog*>(&p_dialog);
                EXPECT_NE(l_pDialog, nullptr);
                if (!l_pDialog)
                {
                    return wxID_CANCEL;
                }
                EXPECT_EQ(l_pDialog->GetParent(), m_pPassPanel);
                EXPECT_EQ(l_pDialog->GetProgram(), l_pPass->GetShader());
                // OK on a pass without a program would be refused with a message, so the two files
                // are chosen first.
                if (l_case.m_iButton == ShaderDialog::eShaderOK && l_pPass->GetShader().null())
                {
                    ChooseFiles(*l_pDialog, PathOf("shaded.vert"), PathOf("shaded.frag"));
                }
                Press(p_dialog, l_case.m_iButton);
                return p_dialog.GetReturnCode();
            });
        const size_t l_uiAsked = m_pDialogs->GetQuestions().size();
        // The modal dialog is played and answered within this call, so its answer has to be queued
        // above and the results can be read right after.
        Send(Control<wxWindow>(PassPanel::eEditShaders), wxEVT_BUTTON);
        ASSERT_GT(m_pDialogs->GetQuestions().size(), l_uiAsked);
        // The shader dialog comes first among the new questions; the file dialogs it opens are
        // asked after it.
        EXPECT_EQ(m_pDialogs->GetQuestions()[l_uiAsked].m_title, "Shaders");
        // Gone once it has answered.
        EXPECT_EQ(FindTopLevel("Shaders"), nullptr);
        EXPECT_EQ(l_pPass->HasShader(), l_case.m_bProgram);
    }
}
} // namespace
