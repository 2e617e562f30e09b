/*
 * A named overlay that leaves its setup to Overlay and draws nothing in Apply.
 */
#include <Velmor3D/render_system/TextOverlay.h>

using Velmor::String;

namespace Velmor3D
{
TextOverlay::TextOverlay(const String& p_name, OverlayPtr p_pParent) : Overlay(p_name, p_pParent) {}

TextOverlay::~TextOverlay() = default;

void TextOverlay::Apply(eDRAW_TYPE) {}
} // namespace Velmor3D
