/*
 * Shows a scene's geometries as a two-level tree under a hidden root: each geometry, and beneath
 * it its visibility and one entry per submesh. Every item below the root carries data that holds
 * its geometry, so the handlers get from an item to the engine object without looking up a name.
 * ListScene rebuilds the tree for a scene, OnDeleteGeometry takes geometries out of both scene and
 * tree, and OnActivateItem toggles visibility or fills the material combo. The tree, the combo and
 * the pictures must exist before ListScene first runs.
 */
#include "GeometriesListFrame.h"

#include "FrameLock.h"
#include "GeometryTreeItemData.h"
#include "StringConverter.h"

#include <Velmor3D/scene/MaterialManager.h>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/utils.h>

#include <functional>
#include <set>
#include <vector>

using Velmor::Templates::SharedPtr;
using Velmor3D::Geometry;

namespace
{
// These texts also carry state: OnActivateItem compares an item's text with them to recognise the
// visibility item and to choose the new visibility.
const wxString c_visible = wxString::FromUTF8("Visible");
const wxString c_hidden = wxString::FromUTF8("Caché");

// A 32 x 32 picture of one colour where p_inside holds, transparent elsewhere, as the tree shows it.
wxImage Picture(const wxColour& p_colour, const std::function<bool(int, int)>& p_inside)
{
    // Marks the transparent pixels; a p_colour of exactly these values would vanish as well.
    const unsigned char l_mask[3] = {255, 0, 255};
    wxImage l_image(32, 32);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            if (p_inside(x, y))
            {
                l_image.SetRGB(x, y, p_colour.Red(), p_colour.Green(), p_colour.Blue());
            }
            else
            {
                l_image.SetRGB(x, y, l_mask[0], l_mask[1], l_mask[2]);
            }
        }
    }
    l_image.SetMaskColour(l_mask[0], l_mask[1], l_mask[2]);
    // This quality picks existing pixels instead of blending them, so no edge pixel becomes a
    // mixture with the mask colour.
    return l_image.Rescale(16, 16, wxIMAGE_QUALITY_NORMAL);
}

bool Disc(int p_x, int p_y)
{
    // Radius 10 about (16, 16): (26, 16) gives 100 and is inside, (27, 16) gives 121 and is
    // outside.
    return (p_x - 16) * (p_x - 16) + (p_y - 16) * (p_y - 16) <= 100;
}

bool Square(int p_x, int p_y)
{
    return p_x >= 4 && p_x < 28 && p_y >= 4 && p_y < 28;
}

bool Frame(int p_x, int p_y)
{
    return Square(p_x, p_y) && !(p_x >= 10 && p_x < 22 && p_y >= 10 && p_y < 22);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(GeometriesListFrame, wxFrame)
    EVT_BUTTON(eDeleteGeometry, GeometriesListFrame::OnDeleteGeometry)
    EVT_TREE_ITEM_EXPANDED(wxID_ANY, GeometriesListFrame::OnExpandItem)
    EVT_TREE_ITEM_COLLAPSED(wxID_ANY, GeometriesListFrame::OnCollapseItem)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, GeometriesListFrame::OnActivateItem)
    EVT_CLOSE(GeometriesListFrame::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

GeometriesListFrame::GeometriesListFrame(wxWindow* p_pParent, const wxString&,
                                         SharedPtr<Velmor3D::Scene> p_pScene, const wxPoint& p_position,
                                         const wxSize& p_size)
    : wxFrame(p_pParent, wxID_ANY, wxString::FromUTF8("Geometries list"), p_position, p_size,
              wxDEFAULT_FRAME_STYLE, "frame")
{
    // With a client height of 300, the tree covers 0 to 250, the combo 255 to 275 and the button
    // 280 to 300.
    const wxSize l_size = GetClientSize();
    // Multiple selection is wxTR_MULTIPLE alone on GTK: wxTR_EXTENDED is a Windows style.
    m_pTree = new wxTreeCtrl(
        this, eGeometriesTree, wxDefaultPosition, wxSize(l_size.GetWidth(), l_size.GetHeight() - 50),
        wxTR_HAS_BUTTONS | wxTR_MULTIPLE | wxTR_HIDE_ROOT, wxDefaultValidator, "treeCtrl");
    m_pMaterials =
        new wxComboBox(this, eSubmeshMaterial, wxEmptyString, wxPoint(0, l_size.GetHeight() - 45),
                       wxSize(l_size.GetWidth(), 20), 0, nullptr, 0, wxDefaultValidator, "comboBox");
    m_pMaterials->Hide();
    new wxButton(this, eDeleteGeometry, wxString::FromUTF8("Supprimer"), wxPoint(0, l_size.GetHeight() - 20),
                 wxSize(l_size.GetWidth(), 20), 0, wxDefaultValidator, "button");
    _createImageList();
    ListScene(p_pScene);
}

void GeometriesListFrame::ListScene(SharedPtr<Velmor3D::Scene> p_pScene)
{
    m_pMaterials->Hide();
    // The items' data go with the items, and with them the window's hold on the old geometries.
    m_pTree->DeleteAllItems();
    m_pScene = p_pScene;
    const wxTreeItemId l_root = m_pTree->AddRoot(wxString::FromUTF8("Géométries"));
    // A null scene leaves only the hidden root, so the tree looks empty, and OnDeleteGeometry does
    // nothing.
    if (m_pScene.null())
    {
        return;
    }
    const wxBusyCursor l_busy;
    for (auto l_it = m_pScene->GetGeometriesIterator(); l_it != m_pScene->GetGeometriesEnd(); ++l_it)
    {
        const SharedPtr<Geometry>& l_pGeometry = l_it->second;
        const wxTreeItemId l_item =
            m_pTree->AppendItem(l_root, StringConverter::ToWx(l_pGeometry->GetName()), eGeometryPicture,
                                eSelectedGeometryPicture, new GeometryTreeItemData(l_pGeometry));
        // Each item gets a data object of its own because the tree deletes the data with the item;
        // a shared one would be deleted twice.
        m_pTree->AppendItem(l_item, l_pGeometry->IsVisible() ? c_visible : c_hidden, eItemPicture,
                            eSelectedItemPicture, new GeometryTreeItemData(l_pGeometry));
        // A geometry may have no mesh at all: it then has no submesh to list.
        const Geometry::MeshPtr l_pMesh = l_pGeometry->GetMesh();
        const unsigned int l_uiSubmeshes = l_pMesh.null() ? 0 : l_pMesh->GetNbSubmeshes();
        for (unsigned int i = 0; i < l_uiSubmeshes; ++i)
        {
            m_pTree->AppendItem(l_item, wxString::Format("%u", i), eItemPicture, eSelectedItemPicture,
                                new GeometryTreeItemData(l_pGeometry));
        }
    }
}

void GeometriesListFrame::_createImageList()
{
    wxImageList* l_pImages = new wxImageList(16, 16, true);
    const wxColour l_item(150, 150, 150);
    const wxColour l_geometry(230, 140, 40);
    const wxColour l_selected(60, 110, 220);
    // The order of these calls sets the indices 0 to 4 and must agree with the picture constants
    // given to AppendItem and SetItemImage: item, selected item, geometry, selected geometry,
    // expanded geometry.
    l_pImages->Add(wxBitmap(Picture(l_item, Disc)));
    l_pImages->Add(wxBitmap(Picture(l_selected, Disc)));
    l_pImages->Add(wxBitmap(Picture(l_geometry, Square)));
    l_pImages->Add(wxBitmap(Picture(l_selected, Square)));
    l_pImages->Add(wxBitmap(Picture(l_geometry, Frame)));
    // AssignImageList, unlike SetImageList, makes the tree the owner of the list, so it is not
    // deleted here.
    m_pTree->AssignImageList(l_pImages);
}

bool GeometriesListFrame::_isGeometryItem(const wxTreeItemId& p_item) const
{
    return m_pTree->GetItemParent(p_item) == m_pTree->GetRootItem();
}

SharedPtr<Geometry> GeometriesListFrame::_getGeometry(const wxTreeItemId& p_item) const
{
    // The cast relies on ListScene giving this type of data to every item but the root. The root,
    // like an invalid item, yields a null pointer.
    const GeometryTreeItemData* l_pData =
        p_item.IsOk() ? static_cast<const GeometryTreeItemData*>(m_pTree->GetItemData(p_item)) : nullptr;
    return l_pData ? l_pData->GetGeometry() : SharedPtr<Geometry>();
}

void GeometriesListFrame::OnDeleteGeometry(wxCommandEvent&)
{
    if (m_pScene.null())
    {
        return;
    }
    // Each selected item stands for its own geometry, whatever geometry bears its name now; a geometry
    // selected through several of its items goes once.
    wxArrayTreeItemIds l_selection;
    m_pTree->GetSelections(l_selection);
    // Items are collected first and deleted afterwards: deleting one takes its children along, and
    // their ids in the selection would no longer be valid. Geometry items are siblings, so
    // deleting one leaves the others usable.
    std::vector<wxTreeItemId> l_geometryItems;
    std::set<Geometry*> l_geometries;
    for (const wxTreeItemId l_item : l_selection)
    {
        // One step up is enough in a tree of two levels. With "Visible" and "0" selected under one
        // geometry, both lead to the same geometry item; the set refuses the second, and one entry
        // is kept.
        const wxTreeItemId l_geometryItem = _isGeometryItem(l_item) ? l_item : m_pTree->GetItemParent(l_item);
        const SharedPtr<Geometry> l_pGeometry = _getGeometry(l_geometryItem);
        if (!l_pGeometry.null() && l_geometries.insert(l_pGeometry.get()).second)
        {
            l_geometryItems.push_back(l_geometryItem);
        }
    }
    m_pMaterials->Hide();
    for (const wxTreeItemId& l_item : l_geometryItems)
    {
        // The scene keeps the geometry until its next frame releases it on the engine thread; the items,
        // and their hold on it, go at once.
        m_pScene->RemoveGeometry(_getGeometry(l_item));
        m_pTree->Delete(l_item);
    }
}

void GeometriesListFrame::OnExpandItem(wxTreeEvent& p_event)
{
    // Among the items in view only geometries have children, so the item's kind is not tested.
    // Both icons are set, or a selected item would keep its closed picture while open.
    m_pTree->SetItemImage(p_event.GetItem(), eExpandedGeometryPicture, wxTreeItemIcon_Normal);
    m_pTree->SetItemImage(p_event.GetItem(), eExpandedGeometryPicture, wxTreeItemIcon_Selected);
}

void GeometriesListFrame::OnCollapseItem(wxTreeEvent& p_event)
{
    m_pTree->SetItemImage(p_event.GetItem(), eGeometryPicture, wxTreeItemIcon_Normal);
    m_pTree->SetItemImage(p_event.GetItem(), eSelectedGeometryPicture, wxTreeItemIcon_Selected);
}

void GeometriesListFrame::OnActivateItem(wxTreeEvent& p_event)
{
    // The event's own label is empty on GTK: the item's text is read from the tree.
    const wxTreeItemId l_item = p_event.GetItem();
    const SharedPtr<Geometry> l_pGeometry = _getGeometry(l_item);
    if (l_pGeometry.null())
    {
        return;
    }
    const wxString l_text = m_pTree->GetItemText(l_item);
    // A geometry item is told apart by its place, so that a geometry named "Visible" is no toggle.
    if (_isGeometryItem(l_item))
    {
        m_pMaterials->Hide();
    }
    else if (l_text == c_visible || l_text == c_hidden)
    {
        m_pMaterials->Hide();
        const bool l_bVisible = l_text == c_hidden;
        {
            // The inner block releases the lock before the tree is updated, so the engine does not
            // wait for the toolkit.
            const FrameLock l_lock;
            l_pGeometry->SetVisible(l_bVisible);
        }
        m_pTree->SetItemText(l_item, l_bVisible ? c_visible : c_hidden);
    }
    else
    {
        std::vector<Velmor::String> l_names;
        Velmor3D::MaterialManager::GetMaterialNames(l_names);
        // Emptied first, or each activation would append the whole list again.
        m_pMaterials->Clear();
        for (const Velmor::String& l_name : l_names)
        {
            m_pMaterials->Append(StringConverter::ToWx(l_name));
        }
        m_pMaterials->Show();
    }
}

void GeometriesListFrame::OnClose(wxCloseEvent&)
{
    // The default handling would destroy the window. Here it only disappears: the tree stays
    // filled and keeps its hold on the scene and the geometries.
    Hide();
}
