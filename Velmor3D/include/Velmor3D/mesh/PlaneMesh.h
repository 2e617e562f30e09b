#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A grid in the xz plane from the origin to (width, 0, length), facing +y, its cells split
// subDivisionsX times along x and subDivisionsY times along z.
class VELMOR3D_API PlaneMesh : public Mesh
{
    friend class MeshManager;

public:
    // Builds the plane again from these parameters.
    void Modify(float p_width, float p_length, unsigned int p_uiSubDivisionsX,
                unsigned int p_uiSubDivisionsY);
    void GeneratePoints() override;

    // The absolute values of the sizes given.
    float GetWidth() const { return m_width; }
    float GetLength() const { return m_length; }
    unsigned int GetSubDivisionsX() const { return m_subDivisionsX; }
    unsigned int GetSubDivisionsY() const { return m_subDivisionsY; }

private:
    PlaneMesh(float p_width = 0.0f, float p_length = 0.0f, unsigned int p_uiSubDivisionsY = 1,
              unsigned int p_uiSubDivisionsX = 1, const Velmor::String& p_name = "");

    float m_length;
    float m_width;
    unsigned int m_subDivisionsX;
    unsigned int m_subDivisionsY;
};
} // namespace Velmor3D
