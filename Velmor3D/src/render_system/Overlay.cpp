/*
 * Places overlays relative to their parents and keeps the keyed children that derived overlays
 * draw after themselves.
 */
#include <Velmor3D/render_system/Overlay.h>

using Velmor::String;

namespace Velmor3D
{
Overlay::Overlay(const String& p_name, OverlayPtr p_pParent) : m_name(p_name), m_pParent(p_pParent) {}

Overlay::~Overlay() = default;

bool Overlay::Write(Velmor::Utils::File&) const
{
    return true;
}

bool Overlay::Read(Velmor::Utils::File&)
{
    return true;
}

// The parent's values are folded in now and not followed later, so the parent is placed and sized
// first. On one axis, 0.5 in a parent at 0.5 of size 0.5 gives 0.75.
void Overlay::SetPosition(const Point2& p_position)
{
    const OverlayPtr l_pParent = GetParent();
    m_position = l_pParent.null() ? p_position : l_pParent->GetPosition() + p_position * l_pParent->GetSize();
}

void Overlay::SetSize(const Point2& p_size)
{
    const OverlayPtr l_pParent = GetParent();
    m_size = l_pParent.null() ? p_size : p_size * l_pParent->GetSize();
}

// Key 0 asks for an automatic key; a taken explicit key returns false and keeps the existing
// child.
bool Overlay::AddChild(OverlayPtr p_pChild, int p_iKey)
{
    bool l_bAdded = false;
    if (p_iKey != 0)
    {
        l_bAdded = m_children.emplace(p_iKey, p_pChild).second;
    }
    else
    {
        l_bAdded = m_children.emplace(m_iNextChildKey, p_pChild).second;
        m_iNextChildKey += sm_iChildKeyStep;
    }
    // An explicit key may occupy the next automatic one, so it moves on until free.
    while (m_children.find(m_iNextChildKey) != m_children.end())
    {
        m_iNextChildKey += sm_iChildKeyStep;
    }
    return l_bAdded;
}

void Overlay::_applyChildren(eDRAW_TYPE p_eDisplayMode)
{
    for (const auto& l_child : m_children)
    {
        l_child.second->Apply(p_eDisplayMode);
    }
}
} // namespace Velmor3D
