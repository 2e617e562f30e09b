#pragma once

#include "GlBufferObject.h"

#include <Velmor3D/render_system/Buffer3D.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>

#include <epoxy/gl.h>

#include <array>
#include <vector>

namespace Lumen
{
class GlRenderSystem;

// Draws a submesh from its seven buffers, uploaded into vertex buffer objects when the submesh is built:
// one draw call per pass, triangles for the triangle draw types (points from the triangles' corners),
// the triangles' edges for the line ones. The tangents feed the program's "tangent" attribute when the
// pass's program has one. Where the context has vertex array objects, the arrays a draw reads are set
// once per context and kind of draw, and again only when a buffer object changes.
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

    // What a draw reads: the triangles' buffers or the lines', the texture units given coordinates and
    // the program's tangent attribute (-1 for none).
    struct Layout
    {
        bool m_bLines;
        unsigned int m_uiUnits;
        GLint m_iTangent;

        bool operator==(const Layout& p_other) const
        {
            return m_bLines == p_other.m_bLines && m_uiUnits == p_other.m_uiUnits &&
                   m_iTangent == p_other.m_iTangent;
        }
    };

    // The buffers a layout draws from, with what they hold.
    struct Arrays
    {
        GLsizei m_iVertices;
        bool m_bNormals;
        bool m_bTexCoords;
        bool m_bTangents;
    };

    // A vertex array object of one context, set for one layout from the buffer objects of one revision.
    struct VertexArray
    {
        unsigned int m_uiContext;
        Layout m_layout;
        GLuint m_uiName;
        unsigned int m_uiRevision;
        Arrays m_arrays;
    };

    Buffers _buffers() const;
    std::array<GlBufferObject*, 7> _objects() const;
    Arrays _arrays(const Layout& p_layout);
    // Points the arrays of the layout at the buffer objects and enables them, in the bound vertex array
    // object or in the context's own arrays; the array buffer is unbound after.
    void _activate(const Layout& p_layout, const Arrays& p_arrays);
    void _deactivate(const Layout& p_layout, const Arrays& p_arrays);
    // The vertex array object of the current context for the layout, bound, set from the current buffer
    // objects.
    const VertexArray& _bindVertexArray(const Layout& p_layout);

    GlRenderSystem& m_system;
    GlBufferObject::Revision m_pRevision;
    std::vector<VertexArray> m_vertexArrays;
};
} // namespace Lumen
