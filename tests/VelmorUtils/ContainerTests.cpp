#include <VelmorUtils/ComboBox.h>
#include <VelmorUtils/Sphere.h>

#include <gtest/gtest.h>

using Velmor::Math::ComboBox;
using Velmor::Math::Sphere;
using Point3 = Velmor::Math::Point<float, 3>;

TEST(ComboBox, CentreWithinAndLimits)
{
    const ComboBox l_box(Point3(0, 0, 0), Point3(2, 4, 6));
    EXPECT_EQ(l_box.GetCenter(), Point3(1, 2, 3));
    EXPECT_EQ(l_box.GetMin(), Point3(0, 0, 0));
    EXPECT_EQ(l_box.GetMax(), Point3(2, 4, 6));
    EXPECT_TRUE(l_box.IsWithin(Point3(1, 2, 3)));
    EXPECT_FALSE(l_box.IsOnLimits(Point3(1, 2, 3)));
    EXPECT_FALSE(l_box.IsWithin(Point3(0, 2, 3)));
    EXPECT_TRUE(l_box.IsOnLimits(Point3(0, 2, 3)));
    EXPECT_TRUE(l_box.IsOnLimits(Point3(0, 100, 100)));
    EXPECT_TRUE(l_box.IsOnLimits(Point3(100, 100, 6)));
    EXPECT_FALSE(l_box.IsOnLimits(Point3(-1, 100, 100)));
}

TEST(ComboBox, InvertedBoxHoldsNothing)
{
    const ComboBox l_box(Point3(2, 0, 0), Point3(0, 4, 6));
    EXPECT_FALSE(l_box.IsWithin(Point3(1, 2, 3)));
    EXPECT_FALSE(l_box.IsWithin(l_box.GetCenter()));
}

TEST(Sphere, AroundABoxAndItsLimits)
{
    const Sphere l_around(ComboBox(Point3(0, 0, 0), Point3(2, 4, 6)));
    EXPECT_EQ(l_around.GetCenter(), Point3(1, 2, 3));
    EXPECT_FLOAT_EQ(l_around.GetRadius(), 3.7416575f);

    const Sphere l_unit(Point3(0, 0, 0), 1.0f);
    EXPECT_FALSE(l_unit.IsWithin(Point3(1, 0, 0)));
    EXPECT_TRUE(l_unit.IsOnLimits(Point3(1, 0, 0)));
    EXPECT_TRUE(l_unit.IsWithin(Point3(0.5f, 0, 0)));
    EXPECT_FALSE(l_unit.IsOnLimits(Point3(0.5f, 0, 0)));
    EXPECT_FALSE(l_unit.IsWithin(Point3(0, 2, 0)));
}
