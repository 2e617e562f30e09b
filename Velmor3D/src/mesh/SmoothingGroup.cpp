#include <Velmor3D/mesh/SmoothingGroup.h>

#include <algorithm>
#include <cmath>

using Velmor::Math::Point;

namespace Velmor3D
{
namespace
{
using Point3 = Point<float, 3>;

// The interior angle at the corner p between the edges to q and r; a null edge gives 0 (no weight).
float CornerAngle(const Point3& p_p, const Point3& p_q, const Point3& p_r)
{
    return std::abs(std::acos((p_r - p_p).GetCosTheta(p_q - p_p)));
}

// A face counts when its three corners are vertices the per-vertex lists cover.
bool IsCovered(const Face& p_face, size_t p_count)
{
    return std::all_of(p_face.corners.begin(), p_face.corners.end(),
                       [p_count](const Face::Corner& p_corner)
                       {
                           return !p_corner.vertex.null() && p_corner.vertex->index >= 0 &&
                                  size_t(p_corner.vertex->index) < p_count;
                       });
}
} // namespace

void SmoothingGroup::SetNormals(unsigned int p_uiNbVertex, const Point3PtrArray& p_normals,
                                const Point3PtrArray& p_tangents)
{
    const size_t l_count = std::min({size_t(p_uiNbVertex), p_normals.size(), p_tangents.size()});
    // The sums build up in the submesh's own per-vertex objects, each emptied when this group first
    // reaches it: a group costs its faces and one bit per vertex, so that many small groups over many
    // vertices stay cheap.
    std::vector<bool> l_reached(l_count, false);
    std::vector<size_t> l_vertices;
    for (const FacePtr& l_pFace : faces)
    {
        if (!IsCovered(*l_pFace, l_count))
        {
            continue;
        }
        const Point3& l_p = *l_pFace->corners[0].vertex;
        const Point3& l_q = *l_pFace->corners[1].vertex;
        const Point3& l_r = *l_pFace->corners[2].vertex;
        const float l_angles[3] = {CornerAngle(l_p, l_q, l_r), CornerAngle(l_q, l_r, l_p),
                                   CornerAngle(l_r, l_q, l_p)};
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            const size_t l_index = size_t(l_pFace->corners[l_corner].vertex->index);
            Point3& l_normal = *p_normals[l_index];
            Point3& l_tangent = *p_tangents[l_index];
            if (!l_reached[l_index])
            {
                l_reached[l_index] = true;
                l_vertices.push_back(l_index);
                l_normal = Point3();
                l_tangent = Point3();
            }
            l_normal += l_pFace->faceNormal * l_angles[l_corner];
            l_tangent += l_pFace->faceTangent * l_angles[l_corner];
        }
    }
    for (size_t l_index : l_vertices)
    {
        p_normals[l_index]->Normalise();
        p_tangents[l_index]->Normalise();
    }
    for (const FacePtr& l_pFace : faces)
    {
        if (IsCovered(*l_pFace, l_count))
        {
            for (Face::Corner& l_corner : l_pFace->corners)
            {
                // Taken again after a first pass, the same objects cost no change of count.
                const size_t l_index = size_t(l_corner.vertex->index);
                if (l_corner.smoothNormal != p_normals[l_index])
                {
                    l_corner.smoothNormal = p_normals[l_index];
                }
                if (l_corner.smoothTangent != p_tangents[l_index])
                {
                    l_corner.smoothTangent = p_tangents[l_index];
                }
            }
        }
    }
}
} // namespace Velmor3D
