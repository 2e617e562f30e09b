/*
 * Owns the vertex data of a submesh and draws it once per call to Draw. Draw first reduces the
 * pass to a Layout, then _arrays checks which buffers hold enough data for it. With vertex array
 * objects, _bindVertexArray finds or builds one for the context and layout, and _activate runs
 * only on a build; without them, _activate and _deactivate bracket each draw. The seven buffers
 * share a revision counter, which tells when a stored vertex array no longer matches them.
 * Initialise must have uploaded the data before anything is drawn.
 */
#include "GlSubmeshRenderer.h"
#include "GlNormalsBuffer.h"
#include "GlPrimitive.h"
#include "GlRenderSystem.h"
#include "GlShaderProgram.h"
#include "GlStatistics.h"
#include "GlTextureBuffer.h"
#include "GlVertexAttribsBuffer.h"
#include "GlVertexBuffer.h"

#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/scene/Pass.h>

#include <algorithm>

using Velmor::Templates::SharedPtr;

namespace Lumen
{
GlSubmeshRenderer::GlSubmeshRenderer(GlRenderSystem& p_system)
    : m_system(p_system), m_pRevision(std::make_shared<std::atomic<unsigned int>>(0))
{
    // Each buffer gets the same revision pointer, so one comparison in _bindVertexArray covers all
    // seven.
    m_triangles.reset(new GlVertexBuffer(p_system, m_pRevision));
    m_trianglesNormals.reset(new GlNormalsBuffer(p_system, m_pRevision));
    m_trianglesTangents.reset(new GlVertexAttribsBuffer(p_system, m_pRevision));
    m_trianglesTexCoords.reset(new GlTextureBuffer(p_system, m_pRevision));
    m_lines.reset(new GlVertexBuffer(p_system, m_pRevision));
    m_linesNormals.reset(new GlNormalsBuffer(p_system, m_pRevision));
    m_linesTexCoords.reset(new GlTextureBuffer(p_system, m_pRevision));
    for (const SharedPtr<Velmor3D::Buffer3D<float>>& l_pBuffer : _buffers())
    {
        Velmor3D::BufferManager::AddBuffer<float>(l_pBuffer);
    }
}

GlSubmeshRenderer::~GlSubmeshRenderer()
{
    // Vertex array names belong to the context that made them and are not shared between contexts,
    // so each is handed over with its context.
    for (const VertexArray& l_array : m_vertexArrays)
    {
        m_system.DeleteVertexArray(l_array.m_uiContext, l_array.m_uiName);
    }
    Cleanup();
    // The lambda captures its own shared pointers and not this renderer, which is gone by the time
    // the queue runs it.
    m_system.GetQueue().Push(
        [l_buffers = _buffers()]()
        {
            for (const SharedPtr<Velmor3D::Buffer3D<float>>& l_pBuffer : l_buffers)
            {
                Velmor3D::BufferManager::DeleteBuffer<float>(l_pBuffer);
            }
        });
}

GlSubmeshRenderer::Buffers GlSubmeshRenderer::_buffers() const
{
    return {SharedPtr<Velmor3D::Buffer3D<float>>(m_triangles),
            SharedPtr<Velmor3D::Buffer3D<float>>(m_trianglesNormals),
            SharedPtr<Velmor3D::Buffer3D<float>>(m_trianglesTangents),
            SharedPtr<Velmor3D::Buffer3D<float>>(m_trianglesTexCoords),
            SharedPtr<Velmor3D::Buffer3D<float>>(m_lines),
            SharedPtr<Velmor3D::Buffer3D<float>>(m_linesNormals),
            SharedPtr<Velmor3D::Buffer3D<float>>(m_linesTexCoords)};
}

std::array<GlBufferObject*, 7> GlSubmeshRenderer::_objects() const
{
    // The static casts rely on the concrete types made in the constructor; a member given another
    // type there must change here and in the draw methods too.
    return {&static_cast<GlVertexBuffer&>(*m_triangles).GetObject(),
            &static_cast<GlNormalsBuffer&>(*m_trianglesNormals).GetObject(),
            &static_cast<GlVertexAttribsBuffer&>(*m_trianglesTangents).GetObject(),
            &static_cast<GlTextureBuffer&>(*m_trianglesTexCoords).GetObject(),
            &static_cast<GlVertexBuffer&>(*m_lines).GetObject(),
            &static_cast<GlNormalsBuffer&>(*m_linesNormals).GetObject(),
            &static_cast<GlTextureBuffer&>(*m_linesTexCoords).GetObject()};
}

void GlSubmeshRenderer::Cleanup()
{
    for (GlBufferObject* l_pObject : _objects())
    {
        l_pObject->Release();
    }
}

void GlSubmeshRenderer::Initialise()
{
    for (const SharedPtr<Velmor3D::Buffer3D<float>>& l_pBuffer : _buffers())
    {
        l_pBuffer->Initialise();
    }
}

void GlSubmeshRenderer::Draw(Velmor3D::eDRAW_TYPE p_eDisplayMode, SharedPtr<Velmor3D::Pass> p_pPass)
{
    if (!m_system.HasContext() || p_pPass.null())
    {
        return;
    }
    const SharedPtr<Velmor3D::ShaderProgram> l_pProgram = p_pPass->GetShader();
    // A program that is not in use counts as none: the draw then takes the fixed-function path,
    // with no tangents and no forced texture unit.
    const bool l_bProgram = !l_pProgram.null() && static_cast<GlShaderProgram&>(*l_pProgram).IsInUse();
    // The layout is also the search key for vertex arrays, so it holds just what alters the array
    // setup. Its units are capped by the context, then raised to one for a program: a pass with 10
    // units where 8 exist gives 8, and a pass with none gives 1 with a program and 0 without.
    Layout l_layout;
    l_layout.m_bLines = p_eDisplayMode == Velmor3D::eLines || p_eDisplayMode == Velmor3D::eLineStrip;
    // A program reads the first unit's coordinates whether the pass has texture units or not.
    l_layout.m_uiUnits =
        std::max(std::min(p_pPass->GetNbTexUnits(), static_cast<unsigned int>(m_system.GetTextureUnits())),
                 l_bProgram ? 1u : 0u);
    // Only the triangles have a tangent buffer, so line draws pass -1 even when the program has
    // the attribute.
    l_layout.m_iTangent = l_bProgram && !l_layout.m_bLines ? l_pProgram->GetTangentAttribLocation() : -1;
    const bool l_bVertexArray = m_system.HasVertexArrays();
    // The arrays are copied out of the entry, so they do not depend on the vector staying in
    // place.
    const Arrays l_arrays = l_bVertexArray ? _bindVertexArray(l_layout).m_arrays : _arrays(l_layout);
    // An empty submesh draws nothing and is not counted, but the vertex array bound above is still
    // unbound below.
    if (l_arrays.m_iVertices > 0)
    {
        if (!l_bVertexArray)
        {
            // Here the arrays are set in the context's own state, so they must be disabled again
            // after the draw or the next one would read them.
            _activate(l_layout, l_arrays);
        }
        // The line normals are never filled: edges are lit as if they faced the camera.
        if (!l_arrays.m_bNormals)
        {
            glNormal3f(0.0f, 0.0f, 1.0f);
        }
        if (l_bProgram)
        {
            Velmor3D::Pipeline::Apply(l_pProgram);
        }
        glDrawArrays(GlPrimitive(p_eDisplayMode), 0, l_arrays.m_iVertices);
        GlStatistics::CountDrawCall();
        if (!l_bVertexArray)
        {
            _deactivate(l_layout, l_arrays);
        }
    }
    if (l_bVertexArray)
    {
        // Unbinding keeps later array calls from being recorded in the stored object.
        glBindVertexArray(0);
    }
}

GlSubmeshRenderer::Arrays GlSubmeshRenderer::_arrays(const Layout& p_layout)
{
    const bool l_bLines = p_layout.m_bLines;
    auto& l_positions = static_cast<GlVertexBuffer&>(l_bLines ? *m_lines : *m_triangles);
    auto& l_normals = static_cast<GlNormalsBuffer&>(l_bLines ? *m_linesNormals : *m_trianglesNormals);
    auto& l_texCoords = static_cast<GlTextureBuffer&>(l_bLines ? *m_linesTexCoords : *m_trianglesTexCoords);
    auto& l_tangents = static_cast<GlVertexAttribsBuffer&>(*m_trianglesTangents);
    // GetCount is in floats, three to a position: 36 floats make 12 vertices.
    const unsigned int l_uiVertices = l_positions.GetObject().GetCount() / 3;
    Arrays l_arrays;
    l_arrays.m_iVertices = GLsizei(l_uiVertices);
    // An optional array is used only if it covers every vertex, since glDrawArrays would otherwise
    // read past its end. For 12 vertices that takes 36 floats of normals, 24 of texture
    // coordinates and 36 of tangents; a shorter buffer is left out of the draw.
    l_arrays.m_bNormals = l_normals.GetObject().GetCount() >= l_uiVertices * 3;
    l_arrays.m_bTexCoords = p_layout.m_uiUnits > 0 && l_texCoords.GetObject().GetCount() >= l_uiVertices * 2;
    l_arrays.m_bTangents = p_layout.m_iTangent >= 0 && l_tangents.GetObject().GetCount() >= l_uiVertices * 3;
    return l_arrays;
}

void GlSubmeshRenderer::_activate(const Layout& p_layout, const Arrays& p_arrays)
{
    const bool l_bLines = p_layout.m_bLines;
    static_cast<GlVertexBuffer&>(l_bLines ? *m_lines : *m_triangles).Activate();
    if (p_arrays.m_bNormals)
    {
        static_cast<GlNormalsBuffer&>(l_bLines ? *m_linesNormals : *m_trianglesNormals).Activate();
    }
    if (p_arrays.m_bTexCoords)
    {
        auto& l_texCoords =
            static_cast<GlTextureBuffer&>(l_bLines ? *m_linesTexCoords : *m_trianglesTexCoords);
        // The units, like the tangent location below, must be set before Activate, which reads
        // them.
        l_texCoords.SetUnits(p_layout.m_uiUnits);
        l_texCoords.Activate();
    }
    if (p_arrays.m_bTangents)
    {
        auto& l_tangents = static_cast<GlVertexAttribsBuffer&>(*m_trianglesTangents);
        l_tangents.SetLocation(unsigned(p_layout.m_iTangent));
        l_tangents.Activate();
    }
    // The array pointers keep the buffer that was bound when they were set, so unbinding it here
    // does not detach them.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Needs the same layout and arrays as the _activate before it, so that exactly the arrays enabled
// there are disabled.
void GlSubmeshRenderer::_deactivate(const Layout& p_layout, const Arrays& p_arrays)
{
    const bool l_bLines = p_layout.m_bLines;
    if (p_arrays.m_bTangents)
    {
        static_cast<GlVertexAttribsBuffer&>(*m_trianglesTangents).Deactivate();
    }
    if (p_arrays.m_bTexCoords)
    {
        static_cast<GlTextureBuffer&>(l_bLines ? *m_linesTexCoords : *m_trianglesTexCoords).Deactivate();
    }
    if (p_arrays.m_bNormals)
    {
        static_cast<GlNormalsBuffer&>(l_bLines ? *m_linesNormals : *m_trianglesNormals).Deactivate();
    }
    static_cast<GlVertexBuffer&>(l_bLines ? *m_lines : *m_triangles).Deactivate();
}

// The returned reference is valid only until the next insertion into m_vertexArrays, which may
// move the entries.
const GlSubmeshRenderer::VertexArray& GlSubmeshRenderer::_bindVertexArray(const Layout& p_layout)
{
    const unsigned int l_uiContext = m_system.GetContext();
    const unsigned int l_uiRevision = m_pRevision->load(std::memory_order_relaxed);
    // The revision is left out of the search, so an outdated entry is found and rebuilt in place
    // instead of a second one being added beside it.
    auto l_it = std::find_if(m_vertexArrays.begin(), m_vertexArrays.end(),
                             [l_uiContext, &p_layout](const VertexArray& p_array)
                             { return p_array.m_uiContext == l_uiContext && p_array.m_layout == p_layout; });
    if (l_it != m_vertexArrays.end() && l_it->m_uiRevision == l_uiRevision)
    {
        glBindVertexArray(l_it->m_uiName);
        return *l_it;
    }
    if (l_it == m_vertexArrays.end())
    {
        // The name and revision are placeholders here; both are filled in below, as for a rebuilt
        // entry.
        l_it = m_vertexArrays.insert(m_vertexArrays.end(), VertexArray{l_uiContext, p_layout, 0, 0, {}});
    }
    else
    {
        // A new object starts with every array disabled, whatever the buffer objects held before.
        glDeleteVertexArrays(1, &l_it->m_uiName);
    }
    glGenVertexArrays(1, &l_it->m_uiName);
    // It must be bound before _activate, because the pointers and enabled arrays are recorded in
    // the bound object.
    glBindVertexArray(l_it->m_uiName);
    l_it->m_uiRevision = l_uiRevision;
    l_it->m_arrays = _arrays(p_layout);
    // An entry without vertices is kept as well, so an empty submesh is not examined again until
    // the revision changes.
    if (l_it->m_arrays.m_iVertices > 0)
    {
        _activate(p_layout, l_it->m_arrays);
    }
    return *l_it;
}
} // namespace Lumen
