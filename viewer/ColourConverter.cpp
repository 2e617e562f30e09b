#include "ColourConverter.h"

unsigned char ColourConverter::ToByte(float p_value)
{
    // Not a number goes to 0 with the negative values.
    if (!(p_value > 0.0f))
    {
        return 0;
    }
    return p_value >= 1.0f ? 255 : static_cast<unsigned char>(p_value * 255.0f);
}

wxColour ColourConverter::ToWx(const float* p_rgb)
{
    return wxColour(ToByte(p_rgb[0]), ToByte(p_rgb[1]), ToByte(p_rgb[2]), wxALPHA_OPAQUE);
}
