#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A sphere turned about the x axis in nbFaces slices from a half-circle profile. An odd count ends the
// solid at -x in a flat disc rather than a pole.
class VELMOR3D_API SphericMesh : public Mesh
{
    friend class MeshManager;

public:
    // Builds the sphere again from these parameters.
    void Modify(float p_radius, unsigned int p_uiNbFaces);
    void GeneratePoints() override;

    // Always the absolute value.
    float GetRadius() const { return m_radius; }
    unsigned int GetNbFaces() const { return m_nbFaces; }

private:
    SphericMesh(float p_radius = 0.0f, unsigned int p_uiNbFaces = 0, const Velmor::String& p_name = "");

    void _evenFaces(unsigned int p_uiRing) const;
    void _oddFaces(unsigned int p_uiRing) const;

    float m_radius;
    unsigned int m_nbFaces;
};
} // namespace Velmor3D
