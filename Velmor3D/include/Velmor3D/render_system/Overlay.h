#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/OverlayRenderer.h>
#include <Velmor3D/render_system/Renderable.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor3D
{
// A 2D element drawn over the scene, in window pixels from the top left. A child is placed and sized in
// fractions of its parent's rectangle, turned into pixels when they are set; children are drawn after
// their parent, in ascending key order.
class VELMOR3D_API Overlay : public Renderable<Overlay, OverlayRenderer>
{
public:
    using OverlayPtr = Velmor::Templates::SharedPtr<Overlay>;
    using OverlayPtrMap = std::map<int, OverlayPtr>;
    using Point2 = Velmor::Math::Point<float, 2>;

    // The key the first child added without one receives, and the step between such keys.
    static constexpr int sm_iChildKeyStep = 100;

    // The parent is only remembered: the new overlay is not among its children until AddChild.
    Overlay(const Velmor::String& p_name, OverlayPtr p_pParent);
    ~Overlay() override;
    Overlay(const Overlay&) = default;
    Overlay& operator=(const Overlay&) = default;

    // Overlays are not stored: nothing is written or read.
    bool Write(Velmor::Utils::File& p_file) const override;
    bool Read(Velmor::Utils::File& p_file) override;

    // Without a parent, in pixels; with one, in fractions of its size from its position.
    void SetPosition(const Point2& p_position);
    void SetSize(const Point2& p_size);
    // Under p_iKey unless it is taken; under the next free child key when p_iKey is 0. False when
    // nothing was added.
    bool AddChild(OverlayPtr p_pChild, int p_iKey);

    const Velmor::String& GetName() const { return m_name; }
    Point2 GetPosition() const { return m_position; }
    Point2 GetSize() const { return m_size; }
    bool IsVisible() const { return m_bVisible; }
    // Null for a top-level overlay, and once the parent is gone.
    OverlayPtr GetParent() const { return m_pParent.lock(); }
    const OverlayPtrMap& GetChildren() const { return m_children; }

protected:
    void _applyChildren(eDRAW_TYPE p_eDisplayMode);

    Point2 m_position;
    Point2 m_size;
    Velmor::String m_name;
    bool m_bVisible = true;
    // Weak: the parent holds its children, and a child holding its parent too would keep both alive.
    Velmor::Templates::WeakPtr<Overlay> m_pParent;
    OverlayPtrMap m_children;
    int m_iNextChildKey = sm_iChildKeyStep;
};
} // namespace Velmor3D
