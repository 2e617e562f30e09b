/*
 * Defines renderers and buffers that answer the engine by recording its calls instead of drawing.
 * A renderer's override passes its name and arguments to Recorder::_record, which puts the address
 * of the target in front and sends the text to CallRecorder, but only while recording is on.
 * Buffers have no target here and call the recorder directly. SubmeshRenderer and WindowRenderer
 * also hold a reference to the render system, which must outlive them: the first gives its buffers
 * back to it, the second has it delete them when a frame starts.
 */
#pragma once

#include <CallRecorder.h>

#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/CameraRenderer.h>
#include <Velmor3D/render_system/LightRenderer.h>
#include <Velmor3D/render_system/Overlay.h>
#include <Velmor3D/render_system/OverlayRenderer.h>
#include <Velmor3D/render_system/PassRenderer.h>
#include <Velmor3D/render_system/SceneNodeRenderer.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <Velmor3D/render_system/TextureEnvironmentRenderer.h>
#include <Velmor3D/render_system/TextureRenderer.h>
#include <Velmor3D/render_system/ViewportRenderer.h>
#include <Velmor3D/render_system/WindowRenderer.h>

#include <sstream>
#include <string>
#include <vector>

namespace Recording
{
// A forward declaration is enough, since the classes below hold only references to it; the bodies
// that call it are in the .cpp.
class RenderSystem;

// The arguments of a call as text, each followed by a space: "1 0.5 name ".
template <typename... Args>
std::string Arguments(const Args&... p_args)
{
    std::ostringstream l_stream;
    ((l_stream << p_args << ' '), ...);
    return l_stream.str();
}

std::string Floats(const float* p_values, int p_count);
std::string Address(const void* p_address);

// Floats formatted only when a call is recorded.
struct FloatArray
{
    // Borrowed, not copied: the array has to stay valid until _record returns, by which time the
    // text is built.
    const float* m_values;
    int m_count;
};

// As a plain function, this overload is preferred to the template below for a FloatArray, which
// has no stream operator here.
inline std::string Piece(const FloatArray& p_array)
{
    return Floats(p_array.m_values, p_array.m_count);
}

template <typename T>
std::string Piece(const T& p_value)
{
    return Arguments(p_value);
}

// The arguments of a call as the recorder stores them: each value followed by a space.
template <typename... Args>
std::string Text(const Args&... p_args)
{
    // The empty string starts the fold, so no arguments give an empty text. Text(2, FloatArray{v,
    // 2}) with v = {1, 0.5} joins "2 " and "1 0.5 " into "2 1 0.5 ".
    return (std::string() + ... + Piece(p_args));
}

// Every renderer records its calls with the address of its target, so that a test can tell objects apart.
template <class Base>
class Recorder : public Base
{
protected:
    // GetTarget is reached through this-> because the base class depends on the template
    // parameter.
    template <typename... Args>
    void _record(const char* p_function, const Args&... p_arguments) const
    {
        // Tested before anything is formatted, so a call costs little while recording is off.
        if (CallRecorder::Instance().IsRecording())
        {
            // A target printed as 0x10 with the arguments 640 and 480 gives "0x10 640 480 ";
            // without arguments only the address and its space remain.
            CallRecorder::Instance().Record(p_function,
                                            Address(this->GetTarget()) + " " + Text(p_arguments...));
        }
    }
};

// Turns the three overridden steps of a buffer class into log entries; the contents stay in the
// base class and go to no device.
template <class Base>
class RecordingBuffer : public Base
{
public:
    void Initialise() override
    {
        // The entry holds what GetFilled returns at this moment, so later changes do not show in
        // it.
        CallRecorder::Instance().Record("Buffer3D::Initialise", Arguments(this->GetFilled()));
    }
    void Activate() override { CallRecorder::Instance().Record("Buffer3D::Activate"); }
    void Deactivate() override { CallRecorder::Instance().Record("Buffer3D::Deactivate"); }
};

// Its seven buffers are entered in the buffer manager at once and given back to the render system when it
// goes.
class SubmeshRenderer : public Recorder<Velmor3D::SubmeshRenderer>
{
public:
    explicit SubmeshRenderer(RenderSystem& p_system);
    ~SubmeshRenderer() override;
    void Cleanup() override { _record("SubmeshRenderer::Cleanup"); }
    void Initialise() override { _record("SubmeshRenderer::Initialise"); }
    void Draw(Velmor3D::eDRAW_TYPE p_eDisplayMode,
              Velmor::Templates::SharedPtr<Velmor3D::Pass> p_pPass) override
    {
        // The pass is recorded by address, after the draw type, and is not read, so a null pass is
        // accepted.
        _record("SubmeshRenderer::Draw", p_eDisplayMode, static_cast<const void*>(p_pPass.get()));
    }

private:
    RenderSystem& m_system;
    // The same buffers as the typed members, kept in one list so that the destructor can hand them
    // back in a single call.
    std::vector<Velmor::Templates::SharedPtr<Velmor3D::Buffer3D<float>>> m_registered;
};

class TextureEnvironmentRenderer : public Recorder<Velmor3D::TextureEnvironmentRenderer>
{
public:
    void Apply() override { _record("TextureEnvironmentRenderer::Apply"); }
};

class TextureRenderer : public Recorder<Velmor3D::TextureRenderer>
{
public:
    void Cleanup() override { _record("TextureRenderer::Cleanup"); }
    void Initialise() override { _record("TextureRenderer::Initialise"); }
    void Apply() override { _record("TextureRenderer::Apply"); }
    void Remove() override { _record("TextureRenderer::Remove"); }
};

class PassRenderer : public Recorder<Velmor3D::PassRenderer>
{
public:
    void Cleanup() override { _record("PassRenderer::Cleanup"); }
    void Initialise() override { _record("PassRenderer::Initialise"); }
    void Apply(Velmor3D::eDRAW_TYPE p_eDisplayMode) override
    {
        _record("PassRenderer::Apply", p_eDisplayMode);
    }
    void Apply2D(Velmor3D::eDRAW_TYPE p_eDisplayMode) override
    {
        _record("PassRenderer::Apply2D", p_eDisplayMode);
    }
    void Remove() override { _record("PassRenderer::Remove"); }
};

class LightRenderer : public Recorder<Velmor3D::LightRenderer>
{
public:
    void Enable() override { _record("LightRenderer::Enable"); }
    void Disable() override { _record("LightRenderer::Disable"); }
    void Cleanup() override { _record("LightRenderer::Cleanup"); }
    void ApplyAmbient(const float* p_colour) override
    {
        // Four floats are read from the pointer while recording is on and none otherwise; diffuse,
        // specular and position work the same way.
        _record("LightRenderer::ApplyAmbient", FloatArray{p_colour, 4});
    }
    void ApplyDiffuse(const float* p_colour) override
    {
        _record("LightRenderer::ApplyDiffuse", FloatArray{p_colour, 4});
    }
    void ApplySpecular(const float* p_colour) override
    {
        _record("LightRenderer::ApplySpecular", FloatArray{p_colour, 4});
    }
    void ApplyPosition(const float* p_position) override
    {
        _record("LightRenderer::ApplyPosition", FloatArray{p_position, 4});
    }
    void ApplyOrientation(const float* p_matrix) override
    {
        // A whole matrix is read here: sixteen floats.
        _record("LightRenderer::ApplyOrientation", FloatArray{p_matrix, 16});
    }
    void ApplyConstantAtt(float p_value) override { _record("LightRenderer::ApplyConstantAtt", p_value); }
    void ApplyLinearAtt(float p_value) override { _record("LightRenderer::ApplyLinearAtt", p_value); }
    void ApplyQuadraticAtt(float p_value) override { _record("LightRenderer::ApplyQuadraticAtt", p_value); }
    void ApplyExponent(float p_value) override { _record("LightRenderer::ApplyExponent", p_value); }
    void ApplyCutOff(float p_value) override { _record("LightRenderer::ApplyCutOff", p_value); }
};

class CameraRenderer : public Recorder<Velmor3D::CameraRenderer>
{
public:
    void ApplyTransformations(const Velmor::Math::Point<float, 3>& p_position, const float* p_matrix) override
    {
        _record("CameraRenderer::ApplyTransformations", FloatArray{p_position.GetConstPtr(), 3},
                FloatArray{p_matrix, 16});
    }
    void RemoveTransformations() override { _record("CameraRenderer::RemoveTransformations"); }
    bool Select(Velmor::Templates::SharedPtr<Velmor3D::Scene> p_scene,
                Velmor3D::Camera::eSELECTION_MODE p_mode, void** p_found, int p_x, int p_y) override
    {
        _record("CameraRenderer::Select", static_cast<const void*>(p_scene.get()), p_mode, p_x, p_y);
        // Nothing is ever found: the result is false and the output is cleared, so a caller does
        // not pick up an old value. A null p_found is allowed.
        if (p_found)
        {
            *p_found = nullptr;
        }
        return false;
    }
};

class ViewportRenderer : public Recorder<Velmor3D::ViewportRenderer>
{
public:
    void Apply(Velmor3D::Viewport::eTYPE p_type) override { _record("ViewportRenderer::Apply", p_type); }
    Velmor::Math::Point<float, 3> GetDirection(const Velmor::Math::Point<int, 2>& p_point) override
    {
        _record("ViewportRenderer::GetDirection", p_point[0], p_point[1]);
        // The same direction, along negative z, whatever the point, so the result does not depend
        // on a viewport's size.
        return Velmor::Math::Point<float, 3>(0.0f, 0.0f, -1.0f);
    }
};

// A frame starts by handing the buffers released since the last one to the buffer manager.
class WindowRenderer : public Recorder<Velmor3D::WindowRenderer>
{
public:
    explicit WindowRenderer(RenderSystem& p_system) : m_system(p_system) {}
    void Cleanup() override { _record("WindowRenderer::Cleanup"); }
    void Initialise() override { _record("WindowRenderer::Initialise"); }
    void StartRender() override;
    void EndRender() override { _record("WindowRenderer::EndRender"); }
    void Resize(int p_width, int p_height) override { _record("WindowRenderer::Resize", p_width, p_height); }

private:
    RenderSystem& m_system;
};

class SceneNodeRenderer : public Recorder<Velmor3D::SceneNodeRenderer>
{
public:
    void ApplyTransformations() override { _record("SceneNodeRenderer::ApplyTransformations"); }
    void RemoveTransformations() override { _record("SceneNodeRenderer::RemoveTransformations"); }
};

// With the overlay's name and its rectangle in pixels: left, top, width, height.
class OverlayRenderer : public Recorder<Velmor3D::OverlayRenderer>
{
public:
    void DrawPanel() override { _recordOverlay("OverlayRenderer::DrawPanel"); }
    void DrawBorderPanel() override { _recordOverlay("OverlayRenderer::DrawBorderPanel"); }

private:
    void _recordOverlay(const char* p_function) const
    {
        // The overlay is read before _record tests whether recording is on, so a target must be
        // set even when nothing is recorded.
        const Velmor3D::Overlay* l_pOverlay = GetTarget();
        const Velmor3D::Overlay::Point2 l_position = l_pOverlay->GetPosition();
        const Velmor3D::Overlay::Point2 l_size = l_pOverlay->GetSize();
        // An overlay named hud at (10, 20), 300 wide and 40 high, gives its address and then "hud
        // 10 20 300 40 ".
        _record(p_function, l_pOverlay->GetName(), l_position[0], l_position[1], l_size[0], l_size[1]);
    }
};
} // namespace Recording
