#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A box centred on the origin, one smoothing group per side; negative sizes mirror it.
class VELMOR3D_API CubicMesh : public Mesh
{
    friend class MeshManager;

public:
    // Builds the box again from these sizes.
    void Modify(float p_width, float p_height, float p_depth);
    void GeneratePoints() override;

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetDepth() const { return m_depth; }

private:
    CubicMesh(float p_width = 0.0f, float p_height = 0.0f, float p_depth = 0.0f,
              const Velmor::String& p_name = "");

    float m_height;
    float m_width;
    float m_depth;
};
} // namespace Velmor3D
