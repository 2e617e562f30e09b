/*
 * Edits one material through controls that are rebuilt from nothing for each material.
 * CreateMaterialPanel queues the material being left, destroys its controls, builds new ones and
 * shows pass 0. A choice in the combo goes through GetPassIndex to _selectPass, which may create a
 * pass, and on to _showPass. Changes made here to the name or the set of passes are made under a
 * FrameLock and then queued with SetToInitialise. The controls exist only while m_pMaterial is
 * set, so the handlers test it before touching them.
 */
#include "MaterialPanel.h"

#include "FrameLock.h"
#include "IndexText.h"
#include "MainFrame.h"
#include "PassPanel.h"
#include "StringConverter.h"

#include <Velmor3D/scene/MaterialManager.h>

#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

using Velmor::Templates::SharedPtr;
using Velmor3D::MaterialManager;
using Velmor3D::Pass;

// clang-format off
wxBEGIN_EVENT_TABLE(MaterialPanel, wxPanel)
    EVT_BUTTON(eDeletePass, MaterialPanel::OnDeletePass)
    EVT_TEXT_ENTER(eMaterialName, MaterialPanel::OnMaterialName)
    EVT_COMBOBOX(eSelectPass, MaterialPanel::OnPassSelect)
wxEND_EVENT_TABLE()
// clang-format on

MaterialPanel::MaterialPanel(wxWindow* p_pParent, const wxPoint& p_position, const wxSize& p_size)
    : wxPanel(p_pParent, wxID_ANY, p_position, p_size, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
}

void MaterialPanel::CreateMaterialPanel(const Velmor::String& p_name)
{
    // What was edited through the pass area is applied by the engine thread, at its next frame.
    MaterialManager::SetToInitialise(m_pMaterial);
    // Must follow the queueing, which needs the pointer that this resets. It also destroys the old
    // controls, which would otherwise stay beneath the new ones.
    ReleaseMaterial();
    m_pMaterial = MaterialManager::GetElementByName(p_name);
    // An unknown name stops here, with no child controls and with the control pointers null.
    if (m_pMaterial.null())
    {
        return;
    }
    const wxSize l_size = GetClientSize();
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Nom : "), wxPoint(10, 5), wxDefaultSize, 0,
                     "staticText");
    m_pName =
        new wxTextCtrl(this, eMaterialName, StringConverter::ToWx(m_pMaterial->GetName()), wxPoint(50, 2),
                       wxSize(100, 20), wxTE_PROCESS_ENTER | wxBORDER_SIMPLE, wxDefaultValidator, "text");
    wxStaticBox* l_pBox =
        new wxStaticBox(this, wxID_ANY, wxString::FromUTF8("Passes"), wxPoint(10, 30),
                        wxSize(l_size.GetWidth() - 20, l_size.GetHeight() - 30), 0, "groupBox");
    m_pPasses = new wxComboBox(this, eSelectPass, wxEmptyString, wxPoint(20, 45), wxSize(50, 20), 0, nullptr,
                               wxCB_READONLY | wxBORDER_SIMPLE, wxDefaultValidator, "comboBox");
    _fillPasses();
    // A read-only combo shows only one of its items: a material without a pass shows none.
    m_pPasses->SetSelection(m_pMaterial->GetNbPasses() > 0 ? 0 : wxNOT_FOUND);
    m_pDeleteButton = new wxButton(this, eDeletePass, wxString::FromUTF8("Supprimer"), wxPoint(80, 44),
                                   wxSize(80, 23), wxBORDER_SIMPLE, wxDefaultValidator, "button");
    const wxSize l_boxSize = l_pBox->GetClientSize();
    m_pPassesPane = new wxPanel(this, wxID_ANY, wxPoint(15, 70),
                                wxSize(l_boxSize.GetWidth() - 10, l_boxSize.GetHeight() - 30),
                                wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    m_pPassPanel = new PassPanel(m_pPassesPane, wxPoint(0, 0), m_pPassesPane->GetClientSize());
    // SetSelection sends no combo event, so the first pass has to be shown by an explicit call.
    _selectPass(0);
}

void MaterialPanel::ReleaseMaterial()
{
    m_pMaterial.reset();
    m_pPass.reset();
    // Deletes the child windows at once, so the pointers to them must be cleared with it.
    // GetPassIndex relies on the null combo to answer sm_iNone.
    DestroyChildren();
    m_pName = nullptr;
    m_pPasses = nullptr;
    m_pDeleteButton = nullptr;
    m_pPassesPane = nullptr;
    m_pPassPanel = nullptr;
}

int MaterialPanel::GetPassIndex() const
{
    return m_pPasses ? IndexText::Read(m_pPasses->GetValue(), "GetPassIndex") : IndexText::sm_iNone;
}

void MaterialPanel::_fillPasses()
{
    IndexText::Fill(*m_pPasses, m_pMaterial->GetNbPasses());
}

void MaterialPanel::_selectPass(int p_iIndex)
{
    if (p_iIndex == IndexText::sm_iNew)
    {
        SharedPtr<Pass> l_pPass;
        {
            // The inner block ends the lock as soon as the pass exists, before the queueing and
            // the work on the controls.
            const FrameLock l_lock;
            l_pPass = m_pMaterial->CreatePass();
        }
        // The new pass is drawn once the engine thread has initialised it.
        MaterialManager::SetToInitialise(m_pMaterial);
        // The new pass is the last, and its number is also its place in the combo, just ahead of
        // "New...". With two passes the list is 0, 1, "New..."; creating one gives a count of 3,
        // so "2" is inserted at position 2.
        const unsigned int l_uiLast = m_pMaterial->GetNbPasses() - 1;
        m_pPasses->Insert(wxString::Format("%u", l_uiLast), l_uiLast);
        m_pPasses->Refresh();
        m_pPasses->Update();
        m_pPasses->SetSelection(static_cast<int>(l_uiLast));
        _showPass(l_pPass);
    }
    else
    {
        // A negative index other than sm_iNew, such as sm_iNone, shows no pass. The test also
        // keeps it from becoming a huge unsigned number in the cast.
        _showPass(p_iIndex < 0 ? SharedPtr<Pass>()
                               : m_pMaterial->GetPass(static_cast<unsigned int>(p_iIndex)));
    }
    _enableDelete();
}

void MaterialPanel::_showPass(SharedPtr<Pass> p_pPass)
{
    m_pPass = p_pPass;
    // A null pass is handed on too: that is how the pass area is told that nothing is chosen.
    m_pPassPanel->CreatePassPanel(m_pPass);
}

void MaterialPanel::_enableDelete()
{
    // The last pass is never deleted.
    m_pDeleteButton->Enable(m_pMaterial->GetNbPasses() >= 2);
}

void MaterialPanel::OnDeletePass(wxCommandEvent&)
{
    // Repeats the rule of _enableDelete and adds the null pass, which is the state after a
    // deletion until another pass is chosen.
    if (m_pMaterial.null() || m_pPass.null() || m_pMaterial->GetNbPasses() < 2)
    {
        return;
    }
    // The pass shown is the one deleted, wherever it stands now.
    {
        const FrameLock l_lock;
        // The pass is found by pointer in a local array, and its position there is the index to
        // destroy: with B shown among A, B and C, index 1 goes.
        const Velmor3D::Material::PassPtrArray l_passes = m_pMaterial->GetPasses();
        const auto l_it = std::find(l_passes.begin(), l_passes.end(), m_pPass);
        if (l_it != l_passes.end())
        {
            m_pMaterial->DestroyPass(static_cast<unsigned int>(l_it - l_passes.begin()));
        }
    }
    MaterialManager::SetToInitialise(m_pMaterial);
    // The passes after the deleted one move down, so the numbers are listed anew: 0, 1, 2 becomes
    // 0, 1.
    _fillPasses();
    // This selects the last entry, "New...". No event follows from SetSelection, so no pass is
    // created by it.
    m_pPasses->SetSelection(static_cast<int>(m_pPasses->GetCount()) - 1);
    m_pPasses->Refresh();
    m_pPasses->Update();
    // Nothing is shown until a pass is chosen again, so that a second "Supprimer" deletes nothing.
    _showPass(SharedPtr<Pass>());
    MainFrame::UpdateMainView();
    // Needed after each change of the count: going from two passes to one disables the button.
    _enableDelete();
}

// Runs when Enter is pressed in the name field; a name typed but not entered is not applied.
void MaterialPanel::OnMaterialName(wxCommandEvent&)
{
    if (m_pMaterial.null())
    {
        return;
    }
    const wxString l_name = m_pName->GetValue();
    if (l_name.empty())
    {
        // A material is never nameless: the field shows the name in force again.
        m_pName->ChangeValue(StringConverter::ToWx(m_pMaterial->GetName()));
        return;
    }
    {
        const FrameLock l_lock;
        m_pMaterial->SetName(StringConverter::ToVelmor(l_name));
    }
    MaterialManager::SetToInitialise(m_pMaterial);
    MainFrame::UpdateMainView();
}

void MaterialPanel::OnPassSelect(wxCommandEvent&)
{
    // _selectPass uses the material and the controls unchecked, so the test has to be made here.
    if (!m_pMaterial.null())
    {
        _selectPass(GetPassIndex());
    }
}
