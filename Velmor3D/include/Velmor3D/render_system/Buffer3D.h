#pragma once

#include <Velmor3D/Export.h>
#include <VelmorUtils/Buffer.h>

namespace Velmor3D
{
// A typed buffer the render system uploads to the graphics card. The plug-in derives from it, sets the
// flags and does the uploading and activation.
template <typename T>
class VELMOR3D_API Buffer3D : public Velmor::Resource::Buffer<T>
{
public:
    Buffer3D() = default;
    Buffer3D(const Buffer3D&) = default;
    Buffer3D& operator=(const Buffer3D&) = default;
    ~Buffer3D() override = default;

    // Uploads the filled elements.
    virtual void Initialise() {}
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool IsToDelete() const { return m_bToDelete; }
    virtual bool IsAssigned() const { return m_bAssigned; }

protected:
    bool m_bToDelete = false;
    // The buffer holds an identifier of the graphics interface.
    bool m_bAssigned = false;
};

// Vertex positions, of triangles or of lines.
class VELMOR3D_API VertexBuffer : public Buffer3D<float>
{
public:
    void Activate() override {}
    void Deactivate() override {}
};

class VELMOR3D_API NormalsBuffer : public Buffer3D<float>
{
public:
    void Activate() override {}
    void Deactivate() override {}
};

// Texture coordinates.
class VELMOR3D_API TextureBuffer : public Buffer3D<float>
{
public:
    void Activate() override {}
};

// Per-vertex attributes of a shader program (the tangents).
template <typename T>
class VELMOR3D_API VertexAttribsBuffer : public Buffer3D<T>
{
};
} // namespace Velmor3D
