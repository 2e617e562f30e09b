#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A closed cylinder of nbFaces sides around the y axis, from y = 0 to y = height.
class VELMOR3D_API CylindricMesh : public Mesh
{
    friend class MeshManager;

public:
    // Builds the cylinder again from these parameters.
    void Modify(float p_radius, float p_height, unsigned int p_uiNbFaces);
    void GeneratePoints() override;

    unsigned int GetNbFaces() const { return m_nbFaces; }
    // Always the absolute value: a negative height builds the cylinder downwards.
    float GetHeight() const { return m_height; }
    float GetRadius() const { return m_radius; }

private:
    CylindricMesh(float p_height = 0.0f, float p_radius = 0.0f, unsigned int p_uiNbFaces = 1,
                  const Velmor::String& p_name = "");

    float m_height;
    float m_radius;
    unsigned int m_nbFaces;
};
} // namespace Velmor3D
