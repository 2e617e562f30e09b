#pragma once

#include <Velmor3D/scene/MovableObject.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Movable objects hung on no node, for the animations to move, and the comparisons of where they went.
namespace AnimationTesting
{
using Point3 = Velmor::Math::Point<float, 3>;
using Quaternion = Velmor::Math::Quaternion;
using ObjectPtr = Velmor::Templates::SharedPtr<Velmor3D::MovableObject>;

inline ObjectPtr LooseObject(const std::string& p_name)
{
    return ObjectPtr(
        new Velmor3D::MovableObject(Velmor::Templates::SharedPtr<Velmor3D::SceneNode>(), p_name));
}

inline Quaternion Turn(const Point3& p_axis, float p_degrees)
{
    return Quaternion(p_axis, Velmor::Math::Angle(p_degrees * Velmor::Math::DegreeToRadian));
}

inline Quaternion TurnAboutZ(float p_degrees)
{
    return Turn(Point3(0.0f, 0.0f, 1.0f), p_degrees);
}

inline Quaternion TurnAboutX(float p_degrees)
{
    return Turn(Point3(1.0f, 0.0f, 0.0f), p_degrees);
}

inline void ExpectNear(const Point3& p_actual, const Point3& p_expected)
{
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-5f) << "component " << i;
    }
}

// q and -q are the same rotation; a null or non-finite quaternion is none.
inline void ExpectSameRotation(const Quaternion& p_actual, const Quaternion& p_expected)
{
    EXPECT_NEAR(std::abs(p_actual.DotProduct(p_expected)), 1.0f, 1e-5f)
        << "(" << p_actual[0] << ", " << p_actual[1] << ", " << p_actual[2] << ", " << p_actual[3] << ")";
}
} // namespace AnimationTesting
