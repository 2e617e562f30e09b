#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Renderable.h>
#include <VelmorUtils/Point.h>

namespace Velmor3D
{
// The projection settings of a camera: perspective by field of view, or orthographic by its bounds.
class VELMOR3D_API Viewport : public Renderable<Viewport, ViewportRenderer>
{
public:
    enum eTYPE
    {
        e3DView = 0,
        e2DView = 1,
    };

    Viewport(int p_iWindowWidth, int p_iWindowHeight, eTYPE p_eType);
    Viewport(const Viewport&) = default;
    Viewport& operator=(const Viewport&) = default;
    ~Viewport() override;

    // The draw type is not used: the renderer receives the viewport's own kind.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;
    // The direction, in the scene, of the picking ray through a window point.
    Velmor::Math::Point<float, 3> GetDirection(const Velmor::Math::Point<int, 2>& p_point);

    // The kind, the distances, then the field of view (3D) or the four bounds (2D).
    bool Write(Velmor::Utils::File& p_file) const override;
    // The layout follows the kind read; a value not read whole stops it, the later fields kept.
    bool Read(Velmor::Utils::File& p_file) override;

    float GetLeft() const { return m_left; }
    float GetRight() const { return m_right; }
    float GetTop() const { return m_top; }
    float GetBottom() const { return m_bottom; }
    float GetFarView() const { return m_farView; }
    float GetNearView() const { return m_nearView; }
    float GetFOVY() const { return m_fovy; }
    eTYPE GetType() const { return m_eType; }
    int GetWindowWidth() const { return m_iWindowWidth; }
    int GetWindowHeight() const { return m_iWindowHeight; }
    float GetRatio() const { return m_ratio; }

    void SetLeft(float p_value) { m_left = p_value; }
    void SetRight(float p_value) { m_right = p_value; }
    void SetTop(float p_value) { m_top = p_value; }
    void SetBottom(float p_value) { m_bottom = p_value; }
    void SetFarView(float p_value) { m_farView = p_value; }
    void SetNearView(float p_value) { m_nearView = p_value; }
    void SetFOVY(float p_value) { m_fovy = p_value; }
    void SetType(eTYPE p_eType) { m_eType = p_eType; }
    void SetWindowWidth(int p_value) { m_iWindowWidth = p_value; }
    void SetWindowHeight(int p_value) { m_iWindowHeight = p_value; }
    void SetRatio(float p_value) { m_ratio = p_value; }

private:
    float m_left = -2.0f;
    float m_right = 2.0f;
    float m_top = 2.0f;
    float m_bottom = -2.0f;
    float m_farView = 2000.0f;
    float m_nearView;
    float m_fovy = 45.0f;
    eTYPE m_eType;
    int m_iWindowWidth;
    int m_iWindowHeight;
    float m_ratio = 1.0f;
};
} // namespace Velmor3D
