#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A regular icosahedron about the origin, refined into a geodesic sphere by nbFaces - 1 PN-triangle
// passes.
class VELMOR3D_API IcosaedricMesh : public Mesh
{
    friend class MeshManager;

public:
    // The most nbFaces taken: 8 passes, 1,310,720 faces. More is refused.
    static constexpr unsigned int sm_maxNbFaces = 9;

    // Builds the icosahedron again from these parameters.
    void Modify(float p_radius, unsigned int p_uiNbFaces);
    void GeneratePoints() override;
    // Then every corner of the first submesh gets the texture coordinate (phi, theta, 0) of its smooth
    // normal's direction.
    void SetNormals(bool p_bFlag = false) override;

    // Always the absolute value.
    float GetRadius() const { return m_radius; }
    unsigned int GetNbFaces() const { return m_nbFaces; }

private:
    IcosaedricMesh(float p_radius = 0.0f, unsigned int p_uiNbFaces = 0, const Velmor::String& p_name = "");

    float m_radius;
    unsigned int m_nbFaces;
};
} // namespace Velmor3D
