/*
 * Pins how the two interpolators read the number they are given. For vertices it is a place on the
 * segment, so each call stands alone and values outside 0 to 1 stop at an end. For quaternions it
 * is a step added to where the last call stopped, so the order and number of calls matter and the
 * turn can go past the destination.
 */
#include "AnimationTesting.h"

#include <Velmor3D/scene/QuaternionLinearInterpolator.h>
#include <Velmor3D/scene/VertexLinearInterpolator.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace AnimationTesting;
using Velmor3D::QuaternionLinearInterpolator;
using Velmor3D::VertexLinearInterpolator;

namespace
{
struct VertexCase
{
    std::string m_name;
    // A fraction of the segment, with 1 for the whole of it, not a number out of 100.
    float m_percent;
    Point3 m_expected;
};

void PrintTo(const VertexCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class VertexInterpolation : public ::testing::TestWithParam<VertexCase>
{
};
} // namespace

TEST_P(VertexInterpolation, GoesAlongTheSegmentFromTheSourceToTheDestination)
{
    VertexLinearInterpolator l_interpolator(Point3(1.0f, 2.0f, 3.0f), Point3(5.0f, 10.0f, 3.0f));
    ExpectNear(l_interpolator.Interpolate(GetParam().m_percent), GetParam().m_expected);
}

// At 0.25 the result is (1 + 0.25 * 4, 2 + 0.25 * 8, 3) = (2, 4, 3); z stays because both ends
// share it. -1 and 2 give the source and the destination.
INSTANTIATE_TEST_SUITE_P(VertexLinearInterpolator, VertexInterpolation,
                         ::testing::Values(VertexCase{"BeforeTheStart", -1.0f, Point3(1.0f, 2.0f, 3.0f)},
                                           VertexCase{"AtTheStart", 0.0f, Point3(1.0f, 2.0f, 3.0f)},
                                           VertexCase{"AQuarter", 0.25f, Point3(2.0f, 4.0f, 3.0f)},
                                           VertexCase{"Halfway", 0.5f, Point3(3.0f, 6.0f, 3.0f)},
                                           VertexCase{"AtTheEnd", 1.0f, Point3(5.0f, 10.0f, 3.0f)},
                                           VertexCase{"PastTheEnd", 2.0f, Point3(5.0f, 10.0f, 3.0f)}),
                         [](const ::testing::TestParamInfo<VertexCase>& p_info)
                         { return p_info.param.m_name; });

TEST(QuaternionLinearInterpolator, OneWholeStepReachesTheDestination)
{
    // The first step of 0 leaves the rotation at the source, so the step of 1 after it covers the
    // whole turn.
    QuaternionLinearInterpolator l_interpolator(TurnAboutX(30.0f), TurnAboutZ(90.0f));
    ExpectSameRotation(l_interpolator.Interpolate(0.0f), TurnAboutX(30.0f));
    ExpectSameRotation(l_interpolator.Interpolate(1.0f), TurnAboutZ(90.0f));
}

TEST(QuaternionLinearInterpolator, StepsAccumulate)
{
    QuaternionLinearInterpolator l_interpolator(Quaternion(), TurnAboutZ(90.0f));
    ExpectSameRotation(l_interpolator.Interpolate(0.5f), TurnAboutZ(45.0f));
    // A copy goes on from where the original is.
    QuaternionLinearInterpolator l_copy(l_interpolator);
    ExpectSameRotation(l_interpolator.Interpolate(0.5f), TurnAboutZ(90.0f));
    ExpectSameRotation(l_copy.Interpolate(0.5f), TurnAboutZ(90.0f));
    // A third half step goes beyond the destination: 45 + 45 + 45 = 135 degrees, with no stop at
    // 90.
    ExpectSameRotation(l_interpolator.Interpolate(0.5f), TurnAboutZ(135.0f));
}

// Neither pair of ends defines a turn, so a whole step, even repeated, must leave the source
// rotation as it is.
TEST(QuaternionLinearInterpolator, EqualOrNullEndsGiveNoTurn)
{
    QuaternionLinearInterpolator l_equal(TurnAboutX(30.0f), TurnAboutX(30.0f));
    ExpectSameRotation(l_equal.Interpolate(1.0f), TurnAboutX(30.0f));
    ExpectSameRotation(l_equal.Interpolate(1.0f), TurnAboutX(30.0f));
    // The destination is a quaternion of four zeros, which is no rotation at all; the interpolator
    // must keep to the source.
    QuaternionLinearInterpolator l_null(TurnAboutX(30.0f), Quaternion(Velmor::Math::Point<float, 4>()));
    ExpectSameRotation(l_null.Interpolate(1.0f), TurnAboutX(30.0f));
}
