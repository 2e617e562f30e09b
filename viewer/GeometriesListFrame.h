#pragma once

#include <Velmor3D/scene/Scene.h>
#include <VelmorUtils/SharedPtr.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

// The geometries of the main scene in a tree: under each geometry an item that shows and toggles its
// visibility and one item per submesh of its mesh, which shows the material names. "Supprimer" removes
// the selected items' geometries from the scene. Closing the window only hides it.
class GeometriesListFrame : public wxFrame
{
public:
    // The title is always "Geometries list".
    GeometriesListFrame(wxWindow* p_pParent, const wxString& p_title,
                        Velmor::Templates::SharedPtr<Velmor3D::Scene> p_pScene, const wxPoint& p_position,
                        const wxSize& p_size);

    // Rebuilds the tree for the scene's geometries as they are now; a null scene empties it, so that the
    // window holds no engine object.
    void ListScene(Velmor::Templates::SharedPtr<Velmor3D::Scene> p_pScene);

    enum
    {
        eGeometriesTree = 0,
        eSubmeshMaterial = 1,
        eDeleteGeometry = 2,
    };

    // Pictures of the tree's image list.
    enum
    {
        eItemPicture = 0,
        eSelectedItemPicture = 1,
        eGeometryPicture = 2,
        eSelectedGeometryPicture = 3,
        eExpandedGeometryPicture = 4,
    };

private:
    void _createImageList();
    bool _isGeometryItem(const wxTreeItemId& p_item) const;
    Velmor::Templates::SharedPtr<Velmor3D::Geometry> _getGeometry(const wxTreeItemId& p_item) const;

    void OnDeleteGeometry(wxCommandEvent& p_event);
    void OnExpandItem(wxTreeEvent& p_event);
    void OnCollapseItem(wxTreeEvent& p_event);
    void OnActivateItem(wxTreeEvent& p_event);
    void OnClose(wxCloseEvent& p_event);

    Velmor::Templates::SharedPtr<Velmor3D::Scene> m_pScene;
    wxTreeCtrl* m_pTree = nullptr;
    wxComboBox* m_pMaterials = nullptr;

    wxDECLARE_EVENT_TABLE();
};
