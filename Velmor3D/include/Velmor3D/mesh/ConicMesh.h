#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A cone standing on a circular base of nbFaces sides in the xz plane, its apex at (0, height, 0).
class VELMOR3D_API ConicMesh : public Mesh
{
    friend class MeshManager;

public:
    // Builds the cone again from these parameters.
    void Modify(float p_radius, float p_height, unsigned int p_uiNbFaces);
    void GeneratePoints() override;

    unsigned int GetNbFaces() const { return m_nbFaces; }
    // Always the absolute value: a negative height builds the apex below the base.
    float GetHeight() const { return m_height; }
    float GetRadius() const { return m_radius; }

private:
    ConicMesh(float p_height = 0.0f, float p_radius = 0.0f, unsigned int p_uiNbFaces = 1,
              const Velmor::String& p_name = "");

    unsigned int m_nbFaces;
    float m_height;
    float m_radius;
};
} // namespace Velmor3D
