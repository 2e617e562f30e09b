#pragma once

#include <wx/image.h>
#include <wx/string.h>

// A picture file made the size a button or a list shows it at.
class ScaledImage
{
public:
    // The picture at p_path, whatever its format, rescaled to p_iWidth x p_iHeight; an image that is not
    // ok when the toolkit cannot read the file. The toolkit's own error box is never shown: the caller
    // says what a failure means.
    static wxImage Load(const wxString& p_path, int p_iWidth, int p_iHeight);
};
