#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/Pattern.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// A pattern swept along an axis in equal steps, each copy of it joined to the next by quads: the
// pattern's own vertices first, then one ring of vertices per step.
class VELMOR3D_API ProjectionMesh : public Mesh
{
    friend class MeshManager;

public:
    ~ProjectionMesh() override;

    // A closed outline that starts and ends on two vertex objects first gets its last vertex again in
    // front, in the pattern it shares with its maker.
    void GeneratePoints() override;

private:
    // The step is the axis at unit length, times depth, over nbSteps.
    ProjectionMesh(Velmor::Templates::SharedPtr<Pattern> p_pPattern,
                   const Velmor::Math::Point<float, 3>& p_axis, bool p_bClosed, float p_depth,
                   unsigned int p_uiNbSteps, const Velmor::String& p_name);

    Velmor::Templates::SharedPtr<Pattern> m_pPattern;
    // The step vector.
    Velmor::Math::Point<float, 3> m_axis;
    float m_depth;
    bool m_bClosed;
    unsigned int m_nbSteps;
};
} // namespace Velmor3D
