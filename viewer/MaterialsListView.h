#pragma once

#include <VelmorUtils/String.h>

#include <wx/image.h>
#include <wx/listctrl.h>

// The material manager's materials as icons, each with a 40 x 40 thumbnail: the image of its first
// pass's first texture unit or, without one, a square of that pass's ambient colour.
class MaterialsListView : public wxListCtrl
{
public:
    MaterialsListView(wxWindow* p_pParent, wxWindowID p_id, const wxPoint& p_position, const wxSize& p_size);

    // Refills the list from the material manager, every thumbnail made again.
    void CreateList();
    void AddItem(const Velmor::String& p_name);

private:
    // The image of texture unit p_uiUnit of the material's first pass, scaled; not ok when there is none
    // or it cannot be read.
    static wxImage _getMaterialImage(const Velmor::String& p_name, unsigned int p_uiUnit, int p_iWidth,
                                     int p_iHeight);
};
