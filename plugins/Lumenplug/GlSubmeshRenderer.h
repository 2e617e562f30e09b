#pragma once

#include <Velmor3D/render_system/Buffer3D.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>

#include <array>

namespace Lumen
{
class GlBufferObject;
class GlRenderSystem;

// Draws a submesh from its seven buffers, uploaded into vertex buffer objects when the submesh is built:
// one draw call per pass, triangles for the triangle draw types (points from the triangles' corners),
// the triangles' edges for the line ones. The tangents feed the program's "tangent" attribute when the
// pass's program has one.
class GlSubmeshRenderer : public Velmor3D::SubmeshRenderer
{
public:
    // Makes the seven buffers and enters them in the buffer manager.
    explicit GlSubmeshRenderer(GlRenderSystem& p_system);
    // The buffer objects go at once; the buffers leave the buffer manager in the next frame, the only place
    // where the manager is used, and their floats go with them.
    ~GlSubmeshRenderer() override;

    // The buffer objects go until the next build.
    void Cleanup() override;
    // Uploads the seven buffers.
    void Initialise() override;
    void Draw(Velmor3D::eDRAW_TYPE p_eDisplayMode,
              Velmor::Templates::SharedPtr<Velmor3D::Pass> p_pPass) override;

private:
    using Buffers = std::array<Velmor::Templates::SharedPtr<Velmor3D::Buffer3D<float>>, 7>;

    Buffers _buffers() const;
    std::array<GlBufferObject*, 7> _objects() const;

    GlRenderSystem& m_system;
};
} // namespace Lumen
