/*
 * Gives frame events an out-of-line destructor with the default behaviour.
 */
#include <Velmor3D/render_system/FrameEvent.h>

namespace Velmor3D
{
FrameEvent::~FrameEvent() = default;
} // namespace Velmor3D
