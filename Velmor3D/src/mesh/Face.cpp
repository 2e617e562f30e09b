/*
 * Keeps a triangle's three corners with its normal and tangent, derives these two from the
 * corners, and stores the face as a fixed run of points. Write and _readRecord share one order:
 * face normal, three smooth normals, three texture coordinates. A change to one needs the same
 * change in the other. Vertices are not part of the record, so they have to be set by other means.
 */
#include <Velmor3D/mesh/Face.h>

#include <VelmorUtils/NumericPolicy.h>

#include <cstring>

using Velmor::Math::NumericPolicy;
using Velmor::Utils::File;

namespace Velmor3D
{
Velmor::MultiThreading::LiveCount<unsigned long> Face::s_faceNumber;

Face::Face(VertexPtr p_pVertex1, VertexPtr p_pVertex2, VertexPtr p_pVertex3)
{
    // The pointers came in by value, so swapping hands them over without another copy.
    corners[0].vertex.swap(p_pVertex1);
    corners[1].vertex.swap(p_pVertex2);
    corners[2].vertex.swap(p_pVertex3);
    ++s_faceNumber;
}

Face::Face(const Face& p_other)
    : Serialisable(p_other), corners(p_other.corners), faceNormal(p_other.faceNormal),
      faceTangent(p_other.faceTangent)
{
    // A copy is counted too, because the destructor takes one off for copies as well.
    ++s_faceNumber;
}

Face::~Face()
{
    --s_faceNumber;
}

void Face::SetTexCoordV1(float p_u, float p_v)
{
    corners[0].texCoord[0] = p_u;
    corners[0].texCoord[1] = p_v;
}

void Face::SetTexCoordV2(float p_u, float p_v)
{
    corners[1].texCoord[0] = p_u;
    corners[1].texCoord[1] = p_v;
}

void Face::SetTexCoordV3(float p_u, float p_v)
{
    corners[2].texCoord[0] = p_u;
    corners[2].texCoord[1] = p_v;
}

Face::Point3 Face::GetFaceCenter() const
{
    return (*corners[0].vertex + *corners[1].vertex + *corners[2].vertex) / 3.0f;
}

// Needs three non-null vertices, and texture coordinates that are already set, since the tangent
// depends on them.
void Face::SetFlatNormal()
{
    const Point3& l_p1 = *corners[0].vertex;
    const Point3 l_e1 = *corners[1].vertex - l_p1;
    const Point3 l_e2 = *corners[2].vertex - l_p1;
    const Point3& l_t1 = corners[0].texCoord;
    const Point3 l_d1 = corners[1].texCoord - l_t1;
    const Point3 l_d2 = corners[2].texCoord - l_t1;
    // The order of the two edges decides which side the normal points to; exchanging them, or two
    // corners, turns it round.
    faceNormal = l_e2.GetNormalisedCrossProduct(l_e1);
    // A determinant within the float epsilon of 0 would blow the tangent up to an infinite or NaN value.
    const float l_det = l_d1[1] * l_d2[0] - l_d1[0] * l_d2[1];
    if (!NumericPolicy<float>::IsNull(l_det))
    {
        // The tangent is the direction in which u grows. With texture edges (1, 0) and (0, 1) the
        // determinant is -1 and the result is the first edge, normalised. If the determinant is
        // null, the previous tangent stays.
        faceTangent = ((l_e1 * -l_d2[1] + l_e2 * l_d1[1]) * (1.0f / l_det)).GetNormalised();
    }
}

bool Face::Write(File& p_file) const
{
    bool l_ok = faceNormal.Write(p_file);
    for (const Corner& l_corner : corners)
    {
        // A missing smooth normal is written as a default point, so that the record keeps its
        // length and the points after it their places.
        l_ok = l_ok && (l_corner.smoothNormal.null() ? Point3() : *l_corner.smoothNormal).Write(p_file);
    }
    for (const Corner& l_corner : corners)
    {
        l_ok = l_ok && l_corner.texCoord.Write(p_file);
    }
    return l_ok;
}

bool Face::Read(File& p_file)
{
    unsigned char l_record[sm_recordSize];
    // The number of elements really read is passed on, so a short read fails in _readRecord
    // instead of using unread bytes.
    return _readRecord(l_record, p_file.ReadArray(l_record, sm_recordSize), nullptr);
}

bool Face::_readRecord(const unsigned char* p_record, size_t p_size,
                       Velmor::Templates::SharedPool<Point3>* p_pPool)
{
    constexpr size_t l_pointSize = 3 * sizeof(float);
    size_t l_offset = 0;
    // A point is taken whole or not at all, as Point::Read takes it.
    const auto l_read = [&](Point3& p_point)
    {
        // The offset grows only after this test has passed, so the unsigned subtraction can't wrap
        // round.
        if (p_size - l_offset < l_pointSize)
        {
            return false;
        }
        float l_values[3];
        // Copying the bytes avoids reading floats through a pointer that may not be aligned for
        // them.
        std::memcpy(l_values, p_record + l_offset, l_pointSize);
        p_point = Point3(l_values);
        l_offset += l_pointSize;
        return true;
    };
    if (!l_read(faceNormal))
    {
        return false;
    }
    for (Corner& l_corner : corners)
    {
        // All three corners get a new normal before any is read, so the reads below never write
        // into a normal shared with another face. After a failure further on, the corners still
        // hold non-null normals.
        l_corner.smoothNormal = p_pPool ? p_pPool->Make() : Velmor::Templates::MakeShared<Point3>();
    }
    bool l_ok = true;
    for (Corner& l_corner : corners)
    {
        l_ok = l_ok && l_read(*l_corner.smoothNormal);
    }
    for (Corner& l_corner : corners)
    {
        l_ok = l_ok && l_read(l_corner.texCoord);
    }
    return l_ok;
}
} // namespace Velmor3D
