#pragma once

#include <wx/colour.h>

// The engine's colours are floats, the toolkit's bytes: a float outside [0, 1] (or not a number) is
// clamped before it becomes a byte, never wrapped.
class ColourConverter
{
public:
    // The value times 255, truncated.
    static unsigned char ToByte(float p_value);
    // Red, green and blue of p_rgb, opaque.
    static wxColour ToWx(const float* p_rgb);
};
