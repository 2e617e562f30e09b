#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Renderer.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
// Draws a submesh from the seven GPU-side buffers the plug-in made for it.
class VELMOR3D_API SubmeshRenderer : public Renderer<Submesh, SubmeshRenderer>
{
public:
    // Before a subdivision rebuilds the submesh.
    virtual void Cleanup() {}
    virtual void Initialise() = 0;
    // Once per pass of the material, between the pass's Apply and Remove.
    virtual void Draw(eDRAW_TYPE p_eDisplayMode, Velmor::Templates::SharedPtr<Pass> p_pPass) = 0;

    Velmor::Templates::SharedPtr<VertexBuffer> GetTriangles() const { return m_triangles; }
    Velmor::Templates::SharedPtr<NormalsBuffer> GetTrianglesNormals() const { return m_trianglesNormals; }
    Velmor::Templates::SharedPtr<VertexAttribsBuffer<float>> GetTrianglesTangents() const
    {
        return m_trianglesTangents;
    }
    Velmor::Templates::SharedPtr<TextureBuffer> GetTrianglesTexCoords() const { return m_trianglesTexCoords; }
    Velmor::Templates::SharedPtr<VertexBuffer> GetLines() const { return m_lines; }
    Velmor::Templates::SharedPtr<NormalsBuffer> GetLinesNormals() const { return m_linesNormals; }
    Velmor::Templates::SharedPtr<TextureBuffer> GetLinesTexCoords() const { return m_linesTexCoords; }

protected:
    SubmeshRenderer() = default;

    Velmor::Templates::SharedPtr<VertexBuffer> m_triangles;
    Velmor::Templates::SharedPtr<NormalsBuffer> m_trianglesNormals;
    Velmor::Templates::SharedPtr<VertexAttribsBuffer<float>> m_trianglesTangents;
    Velmor::Templates::SharedPtr<TextureBuffer> m_trianglesTexCoords;
    Velmor::Templates::SharedPtr<VertexBuffer> m_lines;
    Velmor::Templates::SharedPtr<NormalsBuffer> m_linesNormals;
    Velmor::Templates::SharedPtr<TextureBuffer> m_linesTexCoords;
};
} // namespace Velmor3D
