/*
 * Checks the fixed-size points and the colour, vertex and angle types used beside them, by
 * building small values and comparing them with results worked out by hand. Whole points are
 * compared through their own equality operator, so the test of its tolerance underpins the others.
 * The file round trip ends its writing File before the same path is read again. The vertex tests
 * share one static live count and therefore measure changes from the value it had at the start.
 */
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Vertex.h>

#include <TemporaryFolder.h>

#include <cmath>

using Velmor::Math::Colour;
using Velmor::Math::Point;
using Velmor::Math::Vertex;
using Velmor::Utils::File;
using Point3 = Point<float, 3>;

TEST(Point, ConstructionFillsMissingComponentsWithZero)
{
    EXPECT_EQ(Point3(), Point3(0, 0, 0));
    // The cast picks the pointer constructor; a null array is accepted and gives zeros instead of
    // being read.
    EXPECT_EQ(Point3(static_cast<const float*>(nullptr)), Point3(0, 0, 0));
    const float l_values[] = {1, 2, 3};
    EXPECT_EQ(Point3(l_values), Point3(1, 2, 3));
    const Point<float, 4> l_partial(1.0f, 2.0f);
    EXPECT_EQ(l_partial, (Point<float, 4>(1, 2, 0, 0)));
    const Point<int, 3> l_ints(4, 5);
    EXPECT_EQ(l_ints[2], 0);
    float l_x = 0, l_y = 0, l_z = 0;
    Point3(7, 8, 9).GetValues(&l_x, &l_y, &l_z);
    // The weights 1, 10 and 100 give 987 only if the three outputs arrive in order; swapping two
    // of them changes the sum.
    EXPECT_EQ(l_x + l_y * 10 + l_z * 100, 7 + 80 + 900);
}

TEST(Point, EqualityUsesAnAbsoluteTolerance)
{
    EXPECT_TRUE(Point3(0, 0, 0) == Point3(0, 0, 1e-8f));
    // The tolerance lies between 1e-8 and 1e-6 and does not grow with the values. Near 1000
    // neighbouring floats are about 6e-5 apart, so there even one rounding step makes two points
    // unequal.
    EXPECT_FALSE(Point3(0, 0, 0) == Point3(0, 0, 1e-6f));
    EXPECT_FALSE(Point3(1000, 0, 0) == Point3(std::nextafter(1000.0f, 2000.0f), 0, 0));
    EXPECT_TRUE((Point<int, 2>(1, 2) == Point<int, 2>(1, 2)));
    EXPECT_TRUE((Point<int, 2>(1, 2) != Point<int, 2>(1, 3)));
}

TEST(Point, ArithmeticIsPerComponent)
{
    const Point3 l_p(1, 2, 3);
    const Point3 l_q(4, -5, 6);
    EXPECT_EQ(l_p + l_q, Point3(5, -3, 9));
    EXPECT_EQ(l_p - l_q, Point3(-3, 7, -3));
    EXPECT_EQ(l_p * l_q, Point3(4, -10, 18));
    EXPECT_EQ(l_p * 2.0f, Point3(2, 4, 6));
    EXPECT_EQ(Point3(2, 4, 6) / 2.0f, Point3(1, 2, 3));
    Point3 l_r = l_p;
    l_r += l_q;
    l_r -= l_p;
    l_r *= 0.5f;
    // Adding l_q and taking l_p away leaves l_q, (4, -5, 6), which is then halved.
    EXPECT_EQ(l_r, Point3(2, -2.5f, 3));
    EXPECT_FLOAT_EQ(l_p.DotProduct(l_q), 12.0f);
    EXPECT_EQ(Point3(1, 0, 0).CrossProduct(Point3(0, 1, 0)), Point3(0, 0, 1));
    // The raw product is (0, 15, 0), so this checks both the operand order and the scaling to unit
    // length.
    EXPECT_EQ(Point3(0, 0, 5).GetNormalisedCrossProduct(Point3(3, 0, 0)), Point3(0, 1, 0));
}

TEST(Point, NullDivisorsAndLengthsLeaveThePointUnchanged)
{
    EXPECT_EQ(Point3(2, 4, 6) / 0.0f, Point3(2, 4, 6));
    Point3 l_p(2, 4, 6);
    // A divisor need not be exactly zero to count as null: 1e-9 is ignored as well, where a real
    // division would give components in the billions.
    l_p /= 1e-9f;
    EXPECT_EQ(l_p, Point3(2, 4, 6));
    Point3 l_zero;
    l_zero.Normalise();
    EXPECT_EQ(l_zero, Point3(0, 0, 0));
    EXPECT_EQ(Point3(3, 0, 4).GetNormalised(), Point3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(Point3(3, 0, 4).GetLength(), 5.0f);
    EXPECT_FLOAT_EQ(Point3(3, 0, 4).GetSquaredLength(), 25.0f);
}

TEST(Point, CosThetaIsAlwaysAValidCosine)
{
    EXPECT_FLOAT_EQ(Point3(1, 0, 0).GetCosTheta(Point3(0, 2, 0)), 0.0f);
    EXPECT_FLOAT_EQ(Point3(1, 1, 0).GetCosTheta(Point3(-3, -3, 0)), -1.0f);
    // Parallel vectors whose rounded cosine lands above 1.
    const Point3 l_a(0.1f, 0.2f, 0.3f);
    // Rounding can push the quotient of dot product and lengths just past 1, and std::acos returns
    // NaN there, so the result has to be held within the cosine's range.
    const float l_cos = l_a.GetCosTheta(l_a * 3.0f);
    EXPECT_LE(l_cos, 1.0f);
    EXPECT_FALSE(std::isnan(std::acos(l_cos)));
    // A null vector has no direction; its cosine is defined as 1, an angle of 0, whichever side it
    // stands on.
    EXPECT_FLOAT_EQ(Point3().GetCosTheta(Point3(1, 0, 0)), 1.0f);
    EXPECT_FLOAT_EQ(std::acos(Point3(1, 0, 0).GetCosTheta(Point3())), 0.0f);
}

class PointFile : public TemporaryFolder
{
};

TEST_F(PointFile, ComponentsAreWrittenAndReadExactly)
{
    const std::string l_path = PathOf("points.bin");
    {
        // The block ends the writer's life before the bytes are read back.
        File l_file(l_path, File::eWrite | File::eBinary);
        EXPECT_TRUE(Point3(1.5f, -2, 3).Write(l_file));
        EXPECT_TRUE((Point<int, 2>(-1, 7).Write(l_file)));
    }
    const std::string l_bytes = ReadBytes(l_path);
    // Three floats and two ints of 4 bytes each, with no header or padding between the two points.
    ASSERT_EQ(l_bytes.size(), 20u);
    // The ints start at offset 12, low byte first. The explicit length keeps the zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(l_bytes.substr(12), std::string("\xFF\xFF\xFF\xFF\x07\x00\x00\x00", 8));

    File l_file(l_path, File::eRead | File::eBinary);
    Point3 l_point;
    Point<int, 2> l_ints;
    EXPECT_TRUE(l_point.Read(l_file));
    EXPECT_TRUE(l_ints.Read(l_file));
    EXPECT_EQ(l_point, Point3(1.5f, -2, 3));
    EXPECT_EQ(l_ints, (Point<int, 2>(-1, 7)));
}

TEST_F(PointFile, ShortReadFailsAndKeepsThePoint)
{
    const std::string l_path = PathOf("short.bin");
    // Eight bytes hold two of the three floats, so a reader that stored components as they came
    // would already have overwritten 1 and 2.
    WriteBytes(l_path, std::string(8, '\0'));
    File l_file(l_path, File::eRead | File::eBinary);
    Point3 l_point(1, 2, 3);
    EXPECT_FALSE(l_point.Read(l_file));
    EXPECT_EQ(l_point, Point3(1, 2, 3));

    File l_reader(l_path, File::eRead);
    EXPECT_FALSE(l_point.Write(l_reader));
}

TEST(Colour, IsAFourFloatPoint)
{
    const Colour l_colour(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(l_colour.GetConstPtr()[2], 0.75f);
    EXPECT_EQ(Colour(), Colour(0, 0, 0, 0));
    Colour l_copy;
    l_copy = l_colour;
    EXPECT_EQ(l_copy, l_colour);
}

TEST(Vertex, CopiesKeepTheIndexAndAreCounted)
{
    const int32_t l_before = Vertex::s_count;
    {
        Vertex l_vertex(1, 2, 3, 7);
        Vertex l_copy(l_vertex);
        EXPECT_EQ(l_copy.index, 7);
        EXPECT_EQ(l_copy, Point3(1, 2, 3));
        EXPECT_EQ(Vertex::s_count, l_before + 2);
        Vertex l_assigned;
        l_assigned = l_vertex;
        EXPECT_EQ(l_assigned.index, 7);
        // Assignment copies the index but creates no object, so the third count comes from
        // l_assigned's default construction.
        EXPECT_EQ(Vertex::s_count, l_before + 3);
    }
    EXPECT_EQ(Vertex::s_count, l_before);
    EXPECT_EQ(Velmor::Math::ZeroVertex, Point3(0, 0, 0));
    EXPECT_EQ(Velmor::Math::ZeroVertex.index, 0);
}

TEST(Vertex, SharedAsAPointItIsDestroyedAsAVertex)
{
    const int32_t l_before = Vertex::s_count;
    Velmor::Templates::SharedPtr<Point3> l_point;
    {
        Velmor::Templates::SharedPtr<Vertex> l_vertex(new Vertex(1, 1, 1, 3));
        l_point = l_vertex;
        EXPECT_EQ(l_point.use_count(), 2);
    }
    // The vertex is still alive through the point pointer alone. Its count drops only if the last
    // release runs Vertex's destructor, although the pointer's type is Point3.
    EXPECT_EQ(Vertex::s_count, l_before + 1);
    l_point.reset();
    EXPECT_EQ(Vertex::s_count, l_before);
}

TEST(Angle, ConstantsAndRadians)
{
    EXPECT_EQ(Velmor::Math::Pi, 3.14159274f);
    EXPECT_EQ(Velmor::Math::PiMult2, 6.28318548f);
    EXPECT_EQ(Velmor::Math::PiDiv2, 1.57079637f);
    EXPECT_FLOAT_EQ(Velmor::Math::RadianToDegree, 57.2957764f);
    EXPECT_FLOAT_EQ(Velmor::Math::DegreeToRadian * 180.0f, Velmor::Math::Pi);
    Velmor::Math::Angle l_angle(1.5f);
    EXPECT_EQ(l_angle.GetValue(), 1.5f);
    l_angle.SetValue(-0.25f);
    // Negative angles are kept as given, not wrapped into a positive range.
    EXPECT_EQ(l_angle.GetValue(), -0.25f);
}
