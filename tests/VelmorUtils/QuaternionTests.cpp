/*
 * Pins down the quaternion conventions: components are stored x, y, z, w, some operations
 * normalise and others keep the length, and rotations convert to and from axis and angle,
 * matrices, Euler angles and files. Results are compared component by component within a
 * tolerance, or up to sign where both signs mean the same rotation. Seeded supplies further inputs
 * to the matrix and interpolation tests, which check properties instead of listed values. The last
 * test covers spherical coordinates, which use the same tolerance helpers' constant.
 */
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Matrix.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/SphericalVertex.h>
#include <VelmorUtils/TransformationMatrix.h>

#include <TemporaryFolder.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using Velmor::Math::Angle;
using Velmor::Math::IdentityQuaternion;
using Velmor::Math::Matrix;
using Velmor::Math::Pi;
using Velmor::Math::PiDiv2;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Math::SphericalVertex;
using Velmor::Math::TransformationMatrix;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace
{
using Point3 = Point<float, 3>;
using Point4 = Point<float, 4>;

constexpr float g_tolerance = 1e-6f;

// Quaternions are passed here as four-component points, so the comparison is sensitive to sign: q
// and -q differ. Use ExpectSameRotation where either sign will do.
void ExpectNear(const Point4& p_actual, const Point4& p_expected, float p_tolerance = g_tolerance)
{
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], p_tolerance) << "component " << i;
    }
}

void ExpectNear(const Point3& p_actual, const Point3& p_expected, float p_tolerance = g_tolerance)
{
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], p_tolerance) << "component " << i;
    }
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& p_actual, const Quaternion& p_expected)
{
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations, up to sign, so an absolute value of 1 means they coincide.
    EXPECT_NEAR(std::abs(p_actual.DotProduct(p_expected)), 1.0f, 1e-5f)
        << "(" << p_actual[0] << ", " << p_actual[1] << ", " << p_actual[2] << ", " << p_actual[3] << ")";
}

bool IsFinite(const Point4& p_point)
{
    return std::isfinite(p_point[0]) && std::isfinite(p_point[1]) && std::isfinite(p_point[2]) &&
           std::isfinite(p_point[3]);
}

// Unit quaternions and vectors from a fixed seed.
class Seeded
{
public:
    // The axis is not of unit length and relies on the constructor to normalise it; the angle lies
    // between -Pi and Pi. The compiler may evaluate the arguments in any order, so tests must hold
    // for any draw and not expect particular values.
    Quaternion NextQuaternion() { return Quaternion(Point3(Next(), Next(), Next()), Angle(Next() * Pi)); }

    Point3 NextVector() { return Point3(Next() * 5.0f, Next() * 5.0f, Next() * 5.0f); }

private:
    float Next() { return m_distribution(m_generator); }

    // The generator advances with each draw, so a test gets different values from one Seeded,
    // while a new Seeded starts the same sequence again.
    std::mt19937 m_generator{20240521u};
    std::uniform_real_distribution<float> m_distribution{-1.0f, 1.0f};
};

// The axis has length 2 on purpose for the checks below: the stored result must still be a unit
// quaternion, (0, 0, sin 45°, cos 45°).
const Quaternion g_quarterTurnAboutZ(Point3(0, 0, 2), Angle(PiDiv2));

class QuaternionFile : public TemporaryFolder
{
};
} // namespace

TEST(Quaternion, Construction)
{
    ExpectNear(Quaternion(), Point4(0, 0, 0, 1));
    ExpectNear(IdentityQuaternion, Point4(0, 0, 0, 1));
    // Four separate numbers are taken as w, x, y, z and normalised: (2, 0, 0, 0) is a doubled
    // identity, and (0, 0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8, 0).
    ExpectNear(Quaternion(2, 0, 0, 0), Point4(0, 0, 0, 1));
    ExpectNear(Quaternion(0, 0, 3, 4), Point4(0, 0.6f, 0.8f, 0));
    // A Point4 is taken in storage order, x, y, z, w, and keeps its length. Later tests depend on
    // this to build quaternions that are not of unit length.
    ExpectNear(Quaternion(Point4(0, 0, 0, 2)), Point4(0, 0, 0, 2));
    const Quaternion l_unnormalised(Point4(0, 0, 0, 2));
    ExpectNear(Quaternion(l_unnormalised), Point4(0, 0, 0, 2));
    Quaternion l_assigned;
    // Copy construction keeps the length of 2 but assignment normalises, so the two are not
    // interchangeable.
    l_assigned = l_unnormalised;
    ExpectNear(l_assigned, Point4(0, 0, 0, 1));
}

TEST(Quaternion, AxisAngleBothWays)
{
    ExpectNear(g_quarterTurnAboutZ, Point4(0, 0, 0.7071068f, 0.7071068f));
    Quaternion l_quaternion(g_quarterTurnAboutZ);
    Point3 l_axis;
    Angle l_angle;
    l_quaternion.ToAxisAngle(l_axis, l_angle);
    ExpectNear(l_axis, Point3(0, 0, 1));
    EXPECT_NEAR(l_angle.GetValue(), PiDiv2, g_tolerance);

    Quaternion l_unnormalised(Point4(0, 0, 3, 4));
    // The conversion normalises the quaternion it is called on, so it changes its object: (0, 0,
    // 3, 4) becomes (0, 0, 0.6, 0.8), and the angle is twice the arc cosine of 0.8, about 1.287.
    l_unnormalised.ToAxisAngle(l_axis, l_angle);
    ExpectNear(l_unnormalised, Point4(0, 0, 0.6f, 0.8f));
    ExpectNear(l_axis, Point3(0, 0, 1));
    EXPECT_NEAR(l_angle.GetValue(), 2.0f * std::acos(0.8f), g_tolerance);
}

TEST(Quaternion, NullAxesAndNullQuaternionsGiveNoNaN)
{
    // A null axis leaves only w, cos 0.5 or about 0.88, which normalising turns into the identity.
    // With an angle of Pi, w is itself almost zero, so the next check asks just for finite
    // numbers.
    ExpectNear(Quaternion(Point3(0, 0, 0), Angle(1.0f)), Point4(0, 0, 0, 1));
    EXPECT_TRUE(IsFinite(Quaternion(Point3(0, 0, 0), Angle(Pi))));

    Quaternion l_zero(Point4(0, 0, 0, 0));
    // Starting from 7s shows that the axis is really written, as zero, and not left alone when
    // there is no direction to report.
    Point3 l_axis(7, 7, 7);
    Angle l_angle;
    l_zero.ToAxisAngle(l_axis, l_angle);
    ExpectNear(l_zero, Point4(0, 0, 0, 0));
    ExpectNear(l_axis, Point3(0, 0, 0));
    EXPECT_TRUE(std::isfinite(l_angle.GetValue()));

    ExpectNear(l_zero - l_zero, Point4(0, 0, 0, 0));
    ExpectNear(l_zero * 3.0f, Point4(0, 0, 0, 0));
    // The null start contributes nothing, and the result is brought back to unit length, so half
    // way already gives the whole end rotation.
    ExpectNear(l_zero.Slerp(g_quarterTurnAboutZ, 0.5f, true), g_quarterTurnAboutZ);
}

TEST(Quaternion, ArithmeticIsNormalisedExceptTheProduct)
{
    const Quaternion l_quaternion(Point3(1, 2, 3), Angle(0.7f));
    // Scaling is followed by normalising, so a positive factor has no effect and a negative one
    // leaves just its sign.
    ExpectNear(l_quaternion * 3.0f, l_quaternion);
    ExpectNear(3.0f * l_quaternion, l_quaternion);
    ExpectNear(l_quaternion * -3.0f, -l_quaternion);
    ExpectNear(-l_quaternion, Point4(-l_quaternion[0], -l_quaternion[1], -l_quaternion[2], -l_quaternion[3]));
    ExpectNear(IdentityQuaternion + IdentityQuaternion, Point4(0, 0, 0, 1));
    // This is i - j, stored as (1, -1, 0, 0) before its length of √2 is divided out.
    ExpectNear(Quaternion(0, 1, 0, 0) - Quaternion(0, 0, 1, 0), Point4(0.7071068f, -0.7071068f, 0, 0));

    Quaternion l_negated(l_quaternion);
    l_negated.Negate();
    ExpectNear(l_negated, -l_quaternion);

    // i × j = k, j × i = -k; the product of non-unit quaternions keeps its length.
    const Quaternion l_i(0, 1, 0, 0), l_j(0, 0, 1, 0);
    ExpectNear(l_i * l_j, Point4(0, 0, 1, 0));
    ExpectNear(l_j * l_i, Point4(0, 0, -1, 0));
    const Quaternion l_twiceI(Point4(2, 0, 0, 0));
    ExpectNear(l_twiceI * l_j, Point4(0, 0, 2, 0));
    Quaternion l_accumulated(l_twiceI);
    // Unlike the plain product, which keeps the length of 2 just above, the compound form ends
    // with a unit quaternion.
    l_accumulated *= l_j;
    ExpectNear(l_accumulated, Point4(0, 0, 1, 0));

    Quaternion l_halfTurn(g_quarterTurnAboutZ);
    l_halfTurn *= g_quarterTurnAboutZ;
    // Two quarter turns make a half turn, whose w is cos 90° = 0.
    ExpectNear(l_halfTurn, Point4(0, 0, 1, 0));
}

TEST(Quaternion, ConjugateIsSharedAndUndoesTheRotation)
{
    Quaternion l_quaternion(Point4(0, 0, 3, 4));
    // Taking the conjugate first normalises the source in place, so it cannot be called on a const
    // quaternion. The product below gives the identity because both factors then have unit length.
    const SharedPtr<Quaternion> l_conjugate = l_quaternion.GetConjugate();
    ASSERT_FALSE(l_conjugate.null());
    ExpectNear(l_quaternion, Point4(0, 0, 0.6f, 0.8f));
    ExpectNear(*l_conjugate, Point4(0, 0, -0.6f, 0.8f));
    ExpectNear(l_quaternion * *l_conjugate, Point4(0, 0, 0, 1));
}

TEST(Quaternion, RotatesVectors)
{
    // Positive angles follow the right-hand rule: a quarter turn about z takes x to y, and one
    // about x takes y to z.
    ExpectNear(g_quarterTurnAboutZ * Point3(1, 0, 0), Point3(0, 1, 0));
    ExpectNear(Quaternion(Point3(1, 0, 0), Angle(PiDiv2)) * Point3(0, 1, 0), Point3(0, 0, 1));
    ExpectNear(IdentityQuaternion * Point3(1, 2, 3), Point3(1, 2, 3));
}

// The rotation matrix is row-major: element (r, c) at m[r × 4 + c], applied here to a column vector,
// equals the quaternion applied to that vector. Read column by column, as the plug-in reads its
// arrays, the same 16 floats are the inverse rotation.
TEST(Quaternion, RotationMatrixIsRowMajorAndAgreesWithTheQuaternion)
{
    float l_matrix[16];
    g_quarterTurnAboutZ.ToRotationMatrix(l_matrix);
    // Index 1 is row 0, column 1, which holds -sin 90°. A transposed matrix would swap the signs
    // of entries 1 and 4.
    EXPECT_NEAR(l_matrix[1], -1.0f, g_tolerance);
    EXPECT_NEAR(l_matrix[4], 1.0f, g_tolerance);
    for (const size_t l_index : {3, 7, 11, 12, 13, 14})
    {
        // The last row and column are compared exactly, since they must be plain constants and not
        // results of rounding.
        EXPECT_EQ(l_matrix[l_index], 0.0f) << "flat index " << l_index;
    }
    EXPECT_EQ(l_matrix[15], 1.0f);

    Seeded l_seeded;
    for (int l_run = 0; l_run < 20; ++l_run)
    {
        const Quaternion l_quaternion = l_seeded.NextQuaternion();
        const Point3 l_vector = l_seeded.NextVector();
        l_quaternion.ToRotationMatrix(l_matrix);
        // Both sums rely on the default constructor's zeros, as the loops only add to them.
        Point3 l_byRows;
        Point3 l_byColumns;
        for (size_t r = 0; r < 3; ++r)
        {
            for (size_t c = 0; c < 3; ++c)
            {
                l_byRows[r] += l_matrix[r * 4 + c] * l_vector[c];
                // Swapping the two indices reads the transpose, and the transpose of a rotation is
                // its inverse.
                l_byColumns[r] += l_matrix[c * 4 + r] * l_vector[c];
            }
        }
        ExpectNear(l_byRows, l_quaternion * l_vector, 1e-5f);
        // The conjugate is taken from a copy, because the call modifies its object and
        // l_quaternion is const.
        ExpectNear(l_byColumns, *Quaternion(l_quaternion).GetConjugate() * l_vector, 1e-5f);
    }
}

TEST(Quaternion, FromRotationMatrixInvertsToRotationMatrix)
{
    // At a half turn the matrix trace is -1 and w is 0, so a conversion cannot divide by w and
    // must start from another component. The axes make x, y and z the largest in turn, then add
    // ties and opposite signs. At 0.999 Pi, w is about 0.0016: not zero, but too small to divide
    // by accurately.
    std::vector<Quaternion> l_cases = {
        IdentityQuaternion,
        g_quarterTurnAboutZ,
        Quaternion(Point3(1, 0, 0), Angle(Pi)),
        Quaternion(Point3(0, 1, 0), Angle(Pi)),
        Quaternion(Point3(0, 0, 1), Angle(Pi)),
        Quaternion(Point3(1, 1, 1), Angle(Pi)),
        Quaternion(Point3(1, -1, 0), Angle(Pi)),
        Quaternion(Point3(1, 2, 3), Angle(Pi * 0.999f)),
    };
    Seeded l_seeded;
    for (int l_run = 0; l_run < 20; ++l_run)
    {
        l_cases.push_back(l_seeded.NextQuaternion());
    }
    for (const Quaternion& l_expected : l_cases)
    {
        float l_matrix[16];
        l_expected.ToRotationMatrix(l_matrix);
        // The 9s would show up in the result if any component were left unset.
        Quaternion l_fromFloats(Point4(9, 9, 9, 9));
        l_fromFloats.FromRotationMatrix(l_matrix);
        ExpectSameRotation(l_fromFloats, l_expected);

        Quaternion l_fromShared;
        // The second overload takes a shared matrix. Building it from the quaternion also checks
        // that TransformationMatrix uses the element order this conversion reads.
        l_fromShared.FromRotationMatrix(SharedPtr<Matrix<float, 4, 4>>(new TransformationMatrix(l_expected)));
        ExpectSameRotation(l_fromShared, l_expected);
    }
}

TEST(Quaternion, EulerAngles)
{
    // The columns run pitch, roll, yaw, while the rows run x, y, z: roll turns about x, pitch
    // about y and yaw about z. A turn about one axis must leave the other two angles at zero.
    struct Case
    {
        const char* m_name;
        Point3 m_axis;
        float m_pitch;
        float m_roll;
        float m_yaw;
    };
    const Case l_cases[] = {
        {"AboutX", Point3(1, 0, 0), 0.0f, 0.3f, 0.0f},
        {"AboutY", Point3(0, 1, 0), 0.3f, 0.0f, 0.0f},
        {"AboutZ", Point3(0, 0, 1), 0.0f, 0.0f, 0.3f},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const Quaternion l_quaternion(l_case.m_axis, Angle(0.3f));
        EXPECT_NEAR(l_quaternion.GetPitch().GetValue(), l_case.m_pitch, g_tolerance);
        EXPECT_NEAR(l_quaternion.GetRoll().GetValue(), l_case.m_roll, g_tolerance);
        EXPECT_NEAR(l_quaternion.GetYaw().GetValue(), l_case.m_yaw, g_tolerance);
    }
}

TEST(Quaternion, PitchAtThePoleGivesNoNaN)
{
    // 2 (w y - x z) rounds to 1.00000012 here.
    const Quaternion l_quaternion(Point4(0, 0.70710683f, 0, 0.70710683f));
    EXPECT_NEAR(l_quaternion.GetPitch().GetValue(), PiDiv2, g_tolerance);
}

// Interpolation is even in angle: a quarter of the way along a 90° turn is 22.5°, or Pi / 8. In
// the last check the end is negated and the short path is off, so the turn runs from 0° to -270°,
// the same end rotation as 90°, and its middle is -135°.
TEST(Quaternion, Slerp)
{
    ExpectNear(IdentityQuaternion.Slerp(g_quarterTurnAboutZ, 0.25f, true),
               Quaternion(Point3(0, 0, 1), Angle(Pi / 8)));
    ExpectNear(IdentityQuaternion.Slerp(g_quarterTurnAboutZ, 0.0f, true), IdentityQuaternion);
    ExpectNear(IdentityQuaternion.Slerp(g_quarterTurnAboutZ, 1.0f, true), g_quarterTurnAboutZ);

    // These are the two cases where the arc's sine, a usual divisor, is close to zero. The negated
    // identity is the same rotation as the start, so the short path must not move at all; the turn
    // of 0.01 must still advance evenly.
    const Quaternion l_negatedIdentity(Point4(0, 0, 0, -1));
    const Quaternion l_nearlyIdentity(Point3(0, 0, 1), Angle(0.01f));
    // Steps of 0.125 are exact in binary, so the loop reaches 1.0 itself and covers both ends.
    for (float l_t = 0.0f; l_t <= 1.0f; l_t += 0.125f)
    {
        SCOPED_TRACE(l_t);
        ExpectNear(IdentityQuaternion.Slerp(l_negatedIdentity, l_t, true), IdentityQuaternion);
        ExpectNear(IdentityQuaternion.Slerp(l_nearlyIdentity, l_t, false),
                   Quaternion(Point3(0, 0, 1), Angle(0.01f * l_t)), 1e-5f);
    }
    // The long way round, from the identity to a quarter turn given as its negative.
    ExpectNear(IdentityQuaternion.Slerp(-g_quarterTurnAboutZ, 0.5f, false),
               Quaternion(Point3(0, 0, 1), Angle(-3 * Pi / 4)), 1e-5f);
}

TEST(Quaternion, SlerpStaysUnitLength)
{
    Seeded l_seeded;
    for (int l_run = 0; l_run < 10; ++l_run)
    {
        const Quaternion l_from = l_seeded.NextQuaternion();
        const Quaternion l_to = l_seeded.NextQuaternion();
        for (const bool l_shortestPath : {true, false})
        {
            for (float l_t = 0.0f; l_t <= 1.0f; l_t += 0.0625f)
            {
                const Quaternion l_result = l_from.Slerp(l_to, l_t, l_shortestPath);
                // Asserted, not just expected, so a NaN stops the test at once instead of
                // repeating the failure for the remaining steps.
                ASSERT_TRUE(IsFinite(l_result));
                EXPECT_NEAR(l_result.GetLength(), 1.0f, g_tolerance) << "t " << l_t;
            }
        }
    }
}

TEST_F(QuaternionFile, WritesFourFloatsAndReadsThemBack)
{
    const std::string l_path = PathOf("orientation.bin");
    const Quaternion l_written(Point3(1, 2, 3), Angle(0.7f));
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        EXPECT_TRUE(l_written.Write(l_file));
    }
    const std::string l_bytes = ReadBytes(l_path);
    ASSERT_EQ(l_bytes.size(), 16u);
    float l_values[4];
    // Copying the bytes avoids reading a char buffer through a float pointer. The values must be
    // the components in storage order, with nothing in front.
    std::memcpy(l_values, l_bytes.data(), sizeof(l_values));
    EXPECT_EQ(Point4(l_values), l_written);

    File l_file(l_path, File::eRead | File::eBinary);
    Quaternion l_read;
    EXPECT_TRUE(l_read.Read(l_file));
    EXPECT_EQ(l_read, l_written);
    // The file holds one record, so a second read meets its end; it must fail and leave the value
    // from the first.
    EXPECT_FALSE(l_read.Read(l_file));
    EXPECT_EQ(l_read, l_written);
}

TEST_F(QuaternionFile, ReadNormalisesAndAShortRecordChangesNothing)
{
    const float l_record[4] = {0, 0, 0, 2};
    const std::string l_whole(reinterpret_cast<const char*>(l_record), sizeof(l_record));
    WriteBytes(PathOf("whole.bin"), l_whole);
    // Fourteen bytes are three whole floats and half of the fourth, so the failure comes late,
    // after most components could have been taken over.
    WriteBytes(PathOf("short.bin"), l_whole.substr(0, 14));

    Quaternion l_quaternion(g_quarterTurnAboutZ);
    {
        File l_file(PathOf("short.bin"), File::eRead | File::eBinary);
        EXPECT_FALSE(l_quaternion.Read(l_file));
        EXPECT_EQ(l_quaternion, g_quarterTurnAboutZ);
    }
    File l_file(PathOf("whole.bin"), File::eRead | File::eBinary);
    EXPECT_TRUE(l_quaternion.Read(l_file));
    // The stored (0, 0, 0, 2) has length 2 and is normalised on reading.
    EXPECT_EQ(l_quaternion, IdentityQuaternion);
}

TEST(SphericalVertex, FromCartesian)
{
    // Phi is measured from the positive z axis, 0 to Pi; theta turns about z from the x axis and
    // takes the sign of y. On the z axis and at the origin theta has no geometric meaning and is
    // expected to be 0.
    struct Case
    {
        const char* m_name;
        Point3 m_point;
        float m_radius;
        float m_phi;
        float m_theta;
    };
    const Case l_cases[] = {
        {"InTheXYPlane", Point3(1, 1, 0), 1.4142135f, PiDiv2, Pi / 4},
        {"OnTheY", Point3(0, -1, 0), 1.0f, PiDiv2, -PiDiv2},
        {"OnTheX", Point3(1, 0, 0), 1.0f, PiDiv2, 0.0f},
        {"OnTheZ", Point3(0, 0, 2), 2.0f, 0.0f, 0.0f},
        {"OnTheNegativeZ", Point3(0, 0, -2), 2.0f, Pi, 0.0f},
        {"Origin", Point3(0, 0, 0), 0.0f, 0.0f, 0.0f},
        // y over the distance from the z axis rounds past 1.
        {"NearlyOnTheY", Point3(0, 0.3f, 1e-4f), 0.3f, PiDiv2, PiDiv2},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        const SphericalVertex l_vertex(l_case.m_point);
        EXPECT_NEAR(l_vertex.GetRadius(), l_case.m_radius, g_tolerance);
        // The wider tolerance is needed by the last case, whose true phi is about 0.0003 short of
        // PiDiv2.
        EXPECT_NEAR(l_vertex.GetPhi(), l_case.m_phi, 1e-3f);
        EXPECT_NEAR(l_vertex.GetTheta(), l_case.m_theta, 1e-3f);
    }

    // Three numbers are stored as radius, phi, theta without conversion.
    const SphericalVertex l_stored(1.0f, 2.0f, 3.0f);
    const SphericalVertex l_copy(l_stored);
    EXPECT_EQ(l_copy.GetRadius(), 1.0f);
    EXPECT_EQ(l_copy.GetPhi(), 2.0f);
    EXPECT_EQ(l_copy.GetTheta(), 3.0f);
}
