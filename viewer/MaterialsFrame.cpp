/*
 * Ties a list of material names to the editor of the selected one. A selection goes from
 * OnSelected through _selectMaterial to the panel; a deselection empties the panel and queues a
 * fresh list. m_bRebuilding is raised around the changes this class itself makes to the list, so
 * that the events they cause do not reach the editor.
 */
#include "MaterialsFrame.h"

#include "MaterialPanel.h"
#include "MaterialsListView.h"
#include "StringConverter.h"

#include <Velmor3D/scene/MaterialManager.h>

// clang-format off
wxBEGIN_EVENT_TABLE(MaterialsFrame, wxFrame)
    EVT_SHOW(MaterialsFrame::OnShow)
    EVT_CLOSE(MaterialsFrame::OnClose)
    EVT_LIST_ITEM_SELECTED(eMaterialsList, MaterialsFrame::OnSelected)
    EVT_LIST_ITEM_DESELECTED(eMaterialsList, MaterialsFrame::OnDeselected)
wxEND_EVENT_TABLE()
// clang-format on

MaterialsFrame::MaterialsFrame(wxWindow* p_pParent, const wxString& p_title, const wxPoint& p_position,
                               const wxSize& p_size)
    : wxFrame(p_pParent, wxID_ANY, p_title, p_position, p_size, wxDEFAULT_FRAME_STYLE, "frame")
{
    // The list takes the right-hand strip and the editor the rest: a client area 500 wide puts the
    // list at x = 380 and leaves the editor 380.
    const wxSize l_size = GetClientSize();
    m_pMaterialsList =
        new MaterialsListView(this, eMaterialsList, wxPoint(l_size.GetWidth() - m_iListWidth, 0),
                              wxSize(m_iListWidth, l_size.GetHeight()));
    m_pMaterialPanel = new MaterialPanel(this, wxPoint(0, 25),
                                         wxSize(l_size.GetWidth() - m_iListWidth, l_size.GetHeight() - 25));
    m_pMaterialsList->Show();
}

void MaterialsFrame::ListMaterials()
{
    m_bRebuilding = true;
    m_pMaterialsList->CreateList();
    m_bRebuilding = false;
    // The empty name selects nothing. On the way the panel queues the material it was editing, so
    // its edits are still applied.
    _selectMaterial(Velmor::String());
}

void MaterialsFrame::ReleaseMaterials()
{
    m_pSelectedMaterial.reset();
    // Called directly because _selectMaterial would first queue the edited material for
    // initialisation.
    m_pMaterialPanel->ReleaseMaterial();
    m_bRebuilding = true;
    m_pMaterialsList->ClearAll();
    m_bRebuilding = false;
}

void MaterialsFrame::_selectMaterial(const Velmor::String& p_name)
{
    m_pSelectedMaterial = Velmor3D::MaterialManager::GetElementByName(p_name);
    m_pMaterialPanel->CreateMaterialPanel(p_name);
}

void MaterialsFrame::OnShow(wxShowEvent& p_event)
{
    if (p_event.IsShown())
    {
        ListMaterials();
    }
    p_event.Skip();
}

void MaterialsFrame::OnClose(wxCloseEvent&)
{
    // The event is not skipped and the window is not destroyed, so the main frame's pointer to it
    // stays valid.
    Hide();
}

void MaterialsFrame::_rebuildListLater()
{
    // However many deselections come before the queued call runs, the list is rebuilt once.
    if (!m_bRebuildQueued)
    {
        m_bRebuildQueued = true;
        CallAfter(&MaterialsFrame::_rebuildList);
    }
}

void MaterialsFrame::_rebuildList()
{
    m_bRebuildQueued = false;
    m_bRebuilding = true;
    m_pMaterialsList->CreateList();
    if (!m_pSelectedMaterial.null())
    {
        // Searched by the name the material has now, so one renamed in the editor is found again
        // under its new label. The result is -1 when no item has that name.
        const long l_lIndex =
            m_pMaterialsList->FindItem(-1, StringConverter::ToWx(m_pSelectedMaterial->GetName()));
        if (l_lIndex != -1)
        {
            // Selecting the item sends a selection event. The flag is still up, so the editor is
            // not rebuilt and keeps the pass it shows.
            m_pMaterialsList->SetItemState(l_lIndex, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
    }
    m_bRebuilding = false;
}

void MaterialsFrame::OnSelected(wxListEvent& p_event)
{
    if (m_bRebuilding)
    {
        return;
    }
    // On GTK the event carries the item's index but not always its label: the label is the list's.
    const long l_lIndex = p_event.GetIndex();
    if (l_lIndex >= 0 && l_lIndex < m_pMaterialsList->GetItemCount())
    {
        _selectMaterial(StringConverter::ToVelmor(m_pMaterialsList->GetItemText(l_lIndex)));
    }
}

void MaterialsFrame::OnDeselected(wxListEvent&)
{
    if (m_bRebuilding)
    {
        return;
    }
    // When the deselection of A is followed by the selection of B, the editor is emptied, then
    // filled with B, and the queued rebuild runs last and selects B again. With no material
    // selected there is nothing to refresh the list for.
    if (!m_pSelectedMaterial.null())
    {
        // The list that sends the event cannot be emptied under it: a click goes on with the items it had.
        m_pSelectedMaterial.reset();
        _rebuildListLater();
    }
    _selectMaterial(Velmor::String());
}
