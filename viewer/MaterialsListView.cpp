/*
 * Fills an icon list with an item for each material name. The thumbnail is the first texture of
 * the material's first pass, failing that a square of the pass's ambient colour, failing that
 * black. CreateList discards items and images together, then AddItem appends an image and inserts
 * the item that refers to it. Materials are looked up by name each time and no reference to them
 * is kept.
 */
#include "MaterialsListView.h"

#include "ColourConverter.h"
#include "ScaledImage.h"
#include "StringConverter.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <wx/imaglist.h>

#include <vector>

using Velmor3D::MaterialManager;

namespace
{
// The image list and the pictures put in it share this size, because an image list holds bitmaps
// of one size only.
constexpr int c_iThumbnailSize = 40;
}

MaterialsListView::MaterialsListView(wxWindow* p_pParent, wxWindowID p_id, const wxPoint& p_position,
                                     const wxSize& p_size)
    : wxListCtrl(p_pParent, p_id, p_position, p_size,
                 wxLC_ICON | wxLC_SINGLE_SEL | wxLC_SORT_ASCENDING | wxBORDER_SIMPLE, wxDefaultValidator,
                 "listCtrl")
{
    // No column width is set: an icon list has no column, and wxWidgets 3.2 asserts on one; the icons'
    // spacing is the toolkit's.
    CreateList();
}

void MaterialsListView::CreateList()
{
    // The items go before their image list is replaced, so none is left with an index into the
    // deleted one.
    ClearAll();
    // The control owns the list and deletes the previous one.
    AssignImageList(new wxImageList(c_iThumbnailSize, c_iThumbnailSize, false, 1), wxIMAGE_LIST_NORMAL);
    std::vector<Velmor::String> l_names;
    MaterialManager::GetMaterialNames(l_names);
    for (const Velmor::String& l_name : l_names)
    {
        AddItem(l_name);
    }
}

void MaterialsListView::AddItem(const Velmor::String& p_name)
{
    // An invalid image is the signal that there is no usable texture, whatever the cause, and
    // leads to the colour square.
    wxImage l_image = _getMaterialImage(p_name, 0, c_iThumbnailSize, c_iThumbnailSize);
    if (!l_image.IsOk())
    {
        // A material without any pass has no colour to show: its square stays black.
        l_image = wxImage(c_iThumbnailSize, c_iThumbnailSize);
        const MaterialManager::MaterialPtr l_pMaterial = MaterialManager::GetElementByName(p_name);
        const Velmor3D::Material::PassPtr l_pPass =
            l_pMaterial.null() ? Velmor3D::Material::PassPtr() : l_pMaterial->GetPass(0);
        if (!l_pPass.null())
        {
            const wxColour l_ambient = ColourConverter::ToWx(l_pPass->GetAmbient());
            l_image.SetRGB(wxRect(0, 0, c_iThumbnailSize, c_iThumbnailSize), l_ambient.Red(),
                           l_ambient.Green(), l_ambient.Blue());
        }
    }
    wxImageList* l_pImages = GetImageList(wxIMAGE_LIST_NORMAL);
    // The count before the addition is the new image's index: with images 0 to 2 present, the next
    // is 3. It also serves as the requested item position, but the list sorts by label, so only
    // the image index ties an item to its picture.
    const int l_iIndex = l_pImages->GetImageCount();
    l_pImages->Add(wxBitmap(l_image));
    // If the insertion fails, the image stays behind unused. Later items still match their
    // pictures, as their index comes from the image count and not from the item count.
    if (InsertItem(l_iIndex, StringConverter::ToWx(p_name), l_iIndex) == -1)
    {
        Velmor3D::Log::LogMessage("MaterialsListView :: AddItem - Item not inserted");
    }
}

wxImage MaterialsListView::_getMaterialImage(const Velmor::String& p_name, unsigned int p_uiUnit,
                                             int p_iWidth, int p_iHeight)
{
    const MaterialManager::MaterialPtr l_pMaterial = MaterialManager::GetElementByName(p_name);
    const Velmor3D::Material::PassPtr l_pPass =
        l_pMaterial.null() ? Velmor3D::Material::PassPtr() : l_pMaterial->GetPass(0);
    // The null test must come first, as the count is read from the pass. Units run from 0 to the
    // count less one, so a pass without texture units fails even for unit 0.
    if (l_pPass.null() || p_uiUnit >= l_pPass->GetNbTexUnits())
    {
        return wxImage();
    }
    const Velmor::String l_path = l_pPass->GetTexturePath(p_uiUnit);
    // An image that cannot be read gives the colour square.
    return l_path.empty() ? wxImage() : ScaledImage::Load(StringConverter::ToWx(l_path), p_iWidth, p_iHeight);
}
