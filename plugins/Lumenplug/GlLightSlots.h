#pragma once

#include <array>

namespace Lumen
{
// The eight lights of the graphics interface, given for one frame to the lights the scene enables in it;
// the scene may hold more lights than there are slots.
class GlLightSlots
{
public:
    static constexpr int sm_iCount = 8;

    // A new frame: every slot is free.
    void Reset() { m_taken.fill(false); }
    // A free slot, or -1 when all are taken.
    int Acquire();
    void Release(int p_iSlot);

private:
    std::array<bool, sm_iCount> m_taken{};
};
} // namespace Lumen
