#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A ring about the y axis: a circle of internalRadius, internalNbFaces sides, at externalRadius from the
// axis, turned in externalNbFaces slices.
class VELMOR3D_API TorusMesh : public Mesh
{
    friend class MeshManager;

public:
    // Builds the torus again from these parameters.
    void Modify(float p_internalRadius, float p_externalRadius, unsigned int p_uiInternalNbFaces,
                unsigned int p_uiExternalNbFaces);
    void GeneratePoints() override;

    // The radii are always the absolute values.
    float GetInternalRadius() const { return m_internalRadius; }
    float GetExternalRadius() const { return m_externalRadius; }
    unsigned int GetInternalNbFaces() const { return m_internalNbFaces; }
    unsigned int GetExternalNbFaces() const { return m_externalNbFaces; }

private:
    TorusMesh(float p_internalRadius = 0.0f, float p_externalRadius = 0.0f,
              unsigned int p_uiInternalNbFaces = 1, unsigned int p_uiExternalNbFaces = 1,
              const Velmor::String& p_name = "");

    float m_internalRadius;
    float m_externalRadius;
    unsigned int m_internalNbFaces;
    unsigned int m_externalNbFaces;
};
} // namespace Velmor3D
