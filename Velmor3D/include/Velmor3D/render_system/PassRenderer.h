#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>

namespace Velmor3D
{
// Sets the colours and states of one pass of a material.
class VELMOR3D_API PassRenderer : public Renderer<Pass, PassRenderer>
{
public:
    virtual void Cleanup() {}
    // After the pass's texture units.
    virtual void Initialise() = 0;
    virtual void Apply(eDRAW_TYPE p_eDisplayMode) = 0;
    virtual void Apply2D(eDRAW_TYPE p_eDisplayMode) = 0;
    virtual void Remove() = 0;

protected:
    PassRenderer() = default;
};
} // namespace Velmor3D
