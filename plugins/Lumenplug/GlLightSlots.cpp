/*
 * Hands out the lowest free slot: with 0 and 2 taken, Acquire gives 1.
 */
#include "GlLightSlots.h"

namespace Lumen
{
int GlLightSlots::Acquire()
{
    for (int l_iSlot = 0; l_iSlot < sm_iCount; ++l_iSlot)
    {
        if (!m_taken[l_iSlot])
        {
            m_taken[l_iSlot] = true;
            return l_iSlot;
        }
    }
    return -1;
}

void GlLightSlots::Release(int p_iSlot)
{
    // The -1 of a failed Acquire is ignored.
    if (p_iSlot >= 0 && p_iSlot < sm_iCount)
    {
        m_taken[p_iSlot] = false;
    }
}
} // namespace Lumen
