/*
 * Decodes a picture file, logging muted only for the read, then stretches it without keeping its
 * proportions.
 */
#include "ScaledImage.h"

#include <wx/log.h>

wxImage ScaledImage::Load(const wxString& p_path, int p_iWidth, int p_iHeight)
{
    wxImage l_image;
    {
        const wxLogNull l_quiet;
        if (!l_image.LoadFile(p_path, wxBITMAP_TYPE_ANY, -1))
        {
            return wxImage();
        }
    }
    return l_image.Rescale(p_iWidth, p_iHeight, wxIMAGE_QUALITY_HIGH);
}
