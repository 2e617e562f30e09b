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
GlSubmeshRenderer::GlSubmeshRenderer(GlRenderSystem& p_system) : m_system(p_system)
{
    m_triangles.reset(new GlVertexBuffer(p_system));
    m_trianglesNormals.reset(new GlNormalsBuffer(p_system));
    m_trianglesTangents.reset(new GlVertexAttribsBuffer(p_system));
    m_trianglesTexCoords.reset(new GlTextureBuffer(p_system));
    m_lines.reset(new GlVertexBuffer(p_system));
    m_linesNormals.reset(new GlNormalsBuffer(p_system));
    m_linesTexCoords.reset(new GlTextureBuffer(p_system));
    for (const SharedPtr<Velmor3D::Buffer3D<float>>& l_pBuffer : _buffers())
    {
        Velmor3D::BufferManager::AddBuffer<float>(l_pBuffer);
    }
}

GlSubmeshRenderer::~GlSubmeshRenderer()
{
    Cleanup();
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
    const bool l_bLines = p_eDisplayMode == Velmor3D::eLines || p_eDisplayMode == Velmor3D::eLineStrip;
    auto& l_positions = static_cast<GlVertexBuffer&>(l_bLines ? *m_lines : *m_triangles);
    auto& l_normals = static_cast<GlNormalsBuffer&>(l_bLines ? *m_linesNormals : *m_trianglesNormals);
    auto& l_texCoords = static_cast<GlTextureBuffer&>(l_bLines ? *m_linesTexCoords : *m_trianglesTexCoords);
    auto& l_tangents = static_cast<GlVertexAttribsBuffer&>(*m_trianglesTangents);
    const unsigned int l_uiVertices = l_positions.GetObject().GetCount() / 3;
    if (l_uiVertices == 0)
    {
        return;
    }
    l_positions.Activate();
    // The line normals are never filled: edges are lit as if they faced the camera.
    const bool l_bNormals = l_normals.GetObject().GetCount() >= l_uiVertices * 3;
    if (l_bNormals)
    {
        l_normals.Activate();
    }
    else
    {
        glNormal3f(0.0f, 0.0f, 1.0f);
    }
    const SharedPtr<Velmor3D::ShaderProgram> l_pProgram = p_pPass->GetShader();
    const bool l_bProgram = !l_pProgram.null() && static_cast<GlShaderProgram&>(*l_pProgram).IsInUse();
    // A program reads the first unit's coordinates whether the pass has texture units or not.
    const unsigned int l_uiUnits =
        std::max(std::min(p_pPass->GetNbTexUnits(), static_cast<unsigned int>(m_system.GetTextureUnits())),
                 l_bProgram ? 1u : 0u);
    const bool l_bTexCoords = l_uiUnits > 0 && l_texCoords.GetObject().GetCount() >= l_uiVertices * 2;
    if (l_bTexCoords)
    {
        l_texCoords.SetUnits(l_uiUnits);
        l_texCoords.Activate();
    }
    const bool l_bTangents = l_bProgram && !l_bLines && l_pProgram->GetTangentAttribLocation() >= 0 &&
                             l_tangents.GetObject().GetCount() >= l_uiVertices * 3;
    if (l_bTangents)
    {
        l_tangents.SetLocation(unsigned(l_pProgram->GetTangentAttribLocation()));
        l_tangents.Activate();
    }
    if (l_bProgram)
    {
        Velmor3D::Pipeline::Apply(l_pProgram);
    }
    glDrawArrays(GlPrimitive(p_eDisplayMode), 0, GLsizei(l_uiVertices));
    GlStatistics::CountDrawCall();
    if (l_bTangents)
    {
        l_tangents.Deactivate();
    }
    if (l_bTexCoords)
    {
        l_texCoords.Deactivate();
    }
    if (l_bNormals)
    {
        l_normals.Deactivate();
    }
    l_positions.Deactivate();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
} // namespace Lumen
