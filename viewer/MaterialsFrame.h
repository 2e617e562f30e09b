#pragma once

#include <Velmor3D/scene/Material.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

class MaterialPanel;
class MaterialsListView;

// Every material of the material manager in a list, and the editor of the one selected. Showing the
// window lists the materials again; closing it only hides it.
class MaterialsFrame : public wxFrame
{
public:
    MaterialsFrame(wxWindow* p_pParent, const wxString& p_title, const wxPoint& p_position,
                   const wxSize& p_size);

    // Lists the materials as they are now, none selected, as showing the window does.
    void ListMaterials();
    // Lets go of every material at once, nothing queued: the list and the editor are emptied.
    void ReleaseMaterials();

    enum
    {
        eMaterialsList = 0,
    };

private:
    void _selectMaterial(const Velmor::String& p_name);
    // Lists the materials again once the list's own event is over, the selection kept.
    void _rebuildListLater();
    void _rebuildList();

    void OnShow(wxShowEvent& p_event);
    void OnClose(wxCloseEvent& p_event);
    void OnSelected(wxListEvent& p_event);
    void OnDeselected(wxListEvent& p_event);

    MaterialsListView* m_pMaterialsList = nullptr;
    int m_iListWidth = 120;
    Velmor::Templates::SharedPtr<Velmor3D::Material> m_pSelectedMaterial;
    MaterialPanel* m_pMaterialPanel = nullptr;
    bool m_bRebuildQueued = false;
    // While the list is emptied or rebuilt, its selection events are the rebuild's, not the user's.
    bool m_bRebuilding = false;

    wxDECLARE_EVENT_TABLE();
};
