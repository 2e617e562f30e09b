#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/render_system/Serialisable.h>
#include <VelmorUtils/LiveCount.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPool.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Vertex.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace Velmor3D
{
// One triangle of a submesh: three corners over vertices of that submesh, and the flat normal and
// tangent of the whole triangle. Seen from the side of its normal, its corners run clockwise.
class VELMOR3D_API Face : public Serialisable
{
public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using Point3Ptr = Velmor::Templates::SharedPtr<Point3>;
    using VertexPtr = Velmor::Templates::SharedPtr<Velmor::Math::Vertex>;

    struct Corner
    {
        VertexPtr vertex;
        // Null until the face's smoothing group computes its normals; from then on the submesh's normal
        // of that vertex, shared with every other corner at it.
        Point3Ptr smoothNormal;
        // u, v, and a third component that stays 0 unless a caller sets it.
        Point3 texCoord;
        // Like smoothNormal, for the vertex's tangent.
        Point3Ptr smoothTangent;
    };

    // faceNormal, three smooth normals and three texture coordinates, three floats each.
    static constexpr uint32_t sm_recordSize = 7 * 3 * sizeof(float);

    explicit Face(VertexPtr p_pVertex1 = VertexPtr(), VertexPtr p_pVertex2 = VertexPtr(),
                  VertexPtr p_pVertex3 = VertexPtr());
    // The copy shares the corners' vertices, smooth normals and smooth tangents.
    Face(const Face& p_other);
    Face& operator=(const Face& p_other) = default;
    ~Face() override;

    // Components 0 and 1 of the corner's texture coordinate; component 2 is kept.
    void SetTexCoordV1(float p_u, float p_v);
    void SetTexCoordV2(float p_u, float p_v);
    void SetTexCoordV3(float p_u, float p_v);
    void SetTexCoordV1(const Velmor::Math::Point<float, 2>& p_uv) { SetTexCoordV1(p_uv[0], p_uv[1]); }
    void SetTexCoordV2(const Velmor::Math::Point<float, 2>& p_uv) { SetTexCoordV2(p_uv[0], p_uv[1]); }
    void SetTexCoordV3(const Velmor::Math::Point<float, 2>& p_uv) { SetTexCoordV3(p_uv[0], p_uv[1]); }

    // The mean of the three corner positions.
    Point3 GetFaceCenter() const;

    // faceNormal and faceTangent from the corner positions and texture coordinates. Edges without a
    // cross product (a corner twice, corners on a line) give a null normal; texture coordinates that give
    // no tangent direction keep the tangent.
    void SetFlatNormal();

    // The record of the mesh file: faceNormal, the smooth normals, the texture coordinates. A smooth
    // normal never computed is written as (0, 0, 0).
    bool Write(Velmor::Utils::File& p_file) const override;
    // Every corner gets a smooth normal of its own, no longer the submesh's; the tangents are not stored.
    bool Read(Velmor::Utils::File& p_file) override;

    std::array<Corner, 3> corners;
    Point3 faceNormal;
    Point3 faceTangent;

    // The number of live faces.
    static Velmor::MultiThreading::LiveCount<unsigned long> s_faceNumber;

private:
    friend class Submesh;

    // Read from the first p_size bytes of a record: the fields they hold whole, the corners' new smooth
    // normals made by the pool, or one by one without one. True for a whole record.
    bool _readRecord(const unsigned char* p_record, size_t p_size,
                     Velmor::Templates::SharedPool<Point3>* p_pPool);
};
} // namespace Velmor3D
