#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Face.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>

#include <vector>

namespace Velmor3D
{
// A numbered list of faces of one submesh over which the vertex normals are averaged; every face of a
// submesh is in exactly one of its groups.
class VELMOR3D_API SmoothingGroup
{
public:
    using FacePtr = Velmor::Templates::SharedPtr<Face>;
    using FacePtrArray = std::vector<FacePtr>;
    using Point3Ptr = Velmor::Templates::SharedPtr<Velmor::Math::Point<float, 3>>;
    using Point3PtrArray = std::vector<Point3Ptr>;

    explicit SmoothingGroup(unsigned int p_uiNumber = 1) : number(p_uiNumber) {}

    // The normal and tangent of each vertex of these faces, the sum of the flat ones of its faces here
    // weighted by the corner angles, normalised, written into the submesh's per-vertex objects
    // (p_normals and p_tangents, by vertex index), which the corners then share. Only this group's
    // faces count; the vertices outside it keep their values.
    void SetNormals(unsigned int p_uiNbVertex, const Point3PtrArray& p_normals,
                    const Point3PtrArray& p_tangents);

    // 1-based by convention.
    unsigned int number;
    FacePtrArray faces;
};
} // namespace Velmor3D
