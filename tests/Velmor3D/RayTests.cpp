/*
 * Checks where a ray meets spheres, triangles, boxes, points, faces and geometry placed in a
 * scene. The first tests run tables of cases through Ray::Intersects, then cover projection,
 * copying and the ray built from a camera's pixel. The later ones place a cube of side 1 on scene
 * nodes and compare the geometry search, the search of the node tree and the vertex picker with
 * the place where the cube is drawn. Distances are multiples of the ray's direction, not lengths,
 * and a miss is expected as -1.
 */
#include "SceneEngine.h"
#include "TestCamera.h"

#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/GeometryRay.h>
#include <Velmor3D/scene/Ray.h>
#include <Velmor3D/scene/SceneNode.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/ComboBox.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/Sphere.h>
#include <VelmorUtils/Vertex.h>

#include <RecordingEngine.h>

#include <sstream>

using Velmor::Math::Angle;
using Velmor::Math::ComboBox;
using Velmor::Math::PiDiv2;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Math::Sphere;
using Velmor::Math::Vertex;
using Velmor::Templates::SharedPtr;
using Velmor3D::Face;
using Velmor3D::Ray;
using Velmor3D::Submesh;
using Velmor3D::Viewport;

namespace
{
using Point3 = Point<float, 3>;

// Compares component by component, for results that rounding keeps from being exactly equal.
void ExpectNear(const Point3& p_actual, const Point3& p_expected)
{
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-5f) << "component " << i;
    }
}

// A ray against one target, and the distance expected.
template <typename Target>
struct RayCase
{
    const char* m_name;
    Point3 m_origin;
    Point3 m_direction;
    Target m_target;
    // Counted in lengths of m_direction: a target 5 away is at 2.5 along (0, 0, -2). A miss is -1,
    // but the triangle test also gives a signed distance for a plane behind the origin.
    float m_expected;
};

// One template prints the cases of every target type, so a failure names its case instead of
// dumping bytes.
template <typename Target>
void PrintTo(const RayCase<Target>& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// GoogleTest needs names that are unique within a suite and made of letters, digits and
// underscores, so the m_name of a case must keep to that.
template <typename Target>
std::string CaseName(const ::testing::TestParamInfo<RayCase<Target>>& p_info)
{
    return p_info.param.m_name;
}

struct Triangle
{
    Point3 m_a;
    Point3 m_b;
    Point3 m_c;
};

// A right triangle in the plane z = 0. A point of that plane is inside while x and y are not
// negative and x + y is at most 1.
const Triangle g_triangle{Point3(0.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f)};
// A cube of side 2 about the origin, with its faces at -1 and 1.
const ComboBox g_box(Point3(-1.0f, -1.0f, -1.0f), Point3(1.0f, 1.0f, 1.0f));
const Point3 g_down(0.0f, 0.0f, -1.0f);

using SphereCase = RayCase<Sphere>;
using TriangleCase = RayCase<Triangle>;
using BoxCase = RayCase<ComboBox>;
using PointCase = RayCase<Point3>;

class RaySphere : public ::testing::TestWithParam<SphereCase>
{
};

class RayTriangle : public ::testing::TestWithParam<TriangleCase>
{
};

class RayBox : public ::testing::TestWithParam<BoxCase>
{
};

class RayPoint : public ::testing::TestWithParam<PointCase>
{
};
} // namespace

// Both crossings are worked out and the nearest one past a small threshold counts.
TEST_P(RaySphere, MeetsTheSphereBeyondTheThreshold)
{
    const Ray l_ray(GetParam().m_origin, GetParam().m_direction);
    EXPECT_NEAR(l_ray.Intersects(GetParam().m_target), GetParam().m_expected, 1e-5f);
}

// From outside, the centre at 10 less the radius 2 gives 8. From inside, the near side is behind
// the ray and the far one is at 1 + 3 = 4. The small sphere is crossed at 0.01 and 0.09, both too
// close to the origin to count. A null direction gives a miss rather than a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Ray, RaySphere,
    ::testing::Values(SphereCase{"Outside", Point3(), g_down, Sphere(Point3(0.0f, 0.0f, -10.0f), 2.0f), 8.0f},
                      SphereCase{"InsideMeetsTheFarSide", Point3(), g_down,
                                 Sphere(Point3(0.0f, 0.0f, -1.0f), 3.0f), 4.0f},
                      SphereCase{"BothWithinTheThreshold", Point3(), g_down,
                                 Sphere(Point3(0.0f, 0.0f, -0.05f), 0.04f), -1.0f},
                      SphereCase{"Behind", Point3(), g_down, Sphere(Point3(0.0f, 0.0f, 10.0f), 2.0f), -1.0f},
                      SphereCase{"Beside", Point3(), g_down, Sphere(Point3(5.0f, 0.0f, -10.0f), 2.0f), -1.0f},
                      SphereCase{"InUnitsOfALongDirection", Point3(), Point3(0.0f, 0.0f, -2.0f),
                                 Sphere(Point3(0.0f, 0.0f, -10.0f), 2.0f), 4.0f},
                      SphereCase{"NullDirection", Point3(), Point3(), Sphere(Point3(), 2.0f), -1.0f}),
    CaseName<Sphere>);

// Edges and vertices belong to the triangle.
TEST_P(RayTriangle, FollowsTheTriangleTest)
{
    const Ray l_ray(GetParam().m_origin, GetParam().m_direction);
    const Triangle& l_triangle = GetParam().m_target;
    EXPECT_FLOAT_EQ(l_ray.Intersects(l_triangle.m_a, l_triangle.m_b, l_triangle.m_c), GetParam().m_expected);
}

// At (1, 1) the sum of x and y is 2, outside; at (0.5, 0.5) it is 1, on the edge, and still a hit.
// A triangle behind the origin gives -5 and not -1, so a caller that wants only hits ahead has to
// test the sign and not compare with -1. A ray that starts in the plane itself gets -1.
INSTANTIATE_TEST_SUITE_P(
    Ray, RayTriangle,
    ::testing::Values(
        TriangleCase{"Inside", Point3(0.25f, 0.25f, 5.0f), g_down, g_triangle, 5.0f},
        TriangleCase{"Beside", Point3(1.0f, 1.0f, 5.0f), g_down, g_triangle, -1.0f},
        TriangleCase{"Parallel", Point3(0.25f, 0.25f, 5.0f), Point3(1.0f, 0.0f, 0.0f), g_triangle, -1.0f},
        TriangleCase{"ThroughTheFirstVertex", Point3(0.0f, 0.0f, 5.0f), g_down, g_triangle, 5.0f},
        TriangleCase{"ThroughTheSecondVertex", Point3(1.0f, 0.0f, 5.0f), g_down, g_triangle, 5.0f},
        TriangleCase{"ThroughAnEdge", Point3(0.5f, 0.5f, 5.0f), g_down, g_triangle, 5.0f},
        TriangleCase{"Behind", Point3(0.25f, 0.25f, -5.0f), g_down, g_triangle, -5.0f},
        TriangleCase{"FromItsPlane", Point3(0.25f, 0.25f, 0.0f), g_down, g_triangle, -1.0f},
        TriangleCase{"InUnitsOfALongDirection", Point3(0.25f, 0.25f, 5.0f), Point3(0.0f, 0.0f, -2.0f),
                     g_triangle, 2.5f}),
    CaseName<Triangle>);

// Faces behind the origin do not count, so a ray that starts inside meets the face it leaves
// through.
TEST_P(RayBox, MeetsTheNearestFaceAhead)
{
    const Ray l_ray(GetParam().m_origin, GetParam().m_direction);
    EXPECT_NEAR(l_ray.Intersects(GetParam().m_target), GetParam().m_expected, 1e-4f);
}

// From inside, z goes from 0.5 down to -1, which is 1.5. The diagonal case strikes the centre of a
// face, where its diagonals cross. In the far case floats are 0.25 apart, so the tolerance of 1e-4
// lets only exactly 3000000 pass.
INSTANTIATE_TEST_SUITE_P(
    Ray, RayBox,
    ::testing::Values(BoxCase{"FromOutside", Point3(0.5f, 0.25f, 5.0f), g_down, g_box, 4.0f},
                      BoxCase{"AlongAFaceDiagonal", Point3(0.0f, 0.0f, 5.0f), g_down, g_box, 4.0f},
                      BoxCase{"FromTheSide", Point3(-6.0f, 0.5f, 0.5f), Point3(1.0f, 0.0f, 0.0f), g_box,
                              5.0f},
                      BoxCase{"FromInside", Point3(0.0f, 0.25f, 0.5f), g_down, g_box, 1.5f},
                      BoxCase{"Beside", Point3(3.0f, 0.0f, 5.0f), g_down, g_box, -1.0f},
                      BoxCase{"Behind", Point3(0.0f, 0.0f, 5.0f), Point3(0.0f, 0.0f, 1.0f), g_box, -1.0f},
                      BoxCase{"FarAway", Point3(0.0f, 0.0f, 3000001.0f), g_down, g_box, 3000000.0f}),
    CaseName<ComboBox>);

TEST_P(RayPoint, MeetsAPointAheadOnTheRay)
{
    const Ray l_ray(GetParam().m_origin, GetParam().m_direction);
    EXPECT_NEAR(l_ray.Intersects(GetParam().m_target), GetParam().m_expected, 1e-5f);
}

// A point counts as on the ray within a small margin: 0.0005 to the side is accepted, 0.002 is
// not. The ray's own origin is met at 0, so 0 is a hit, but with a null direction even that point
// is a miss.
INSTANTIATE_TEST_SUITE_P(
    Ray, RayPoint,
    ::testing::Values(
        PointCase{"Ahead", Point3(1.0f, 2.0f, 3.0f), g_down, Point3(1.0f, 2.0f, -2.0f), 5.0f},
        PointCase{"AlmostOnTheRay", Point3(1.0f, 2.0f, 3.0f), g_down, Point3(1.0005f, 2.0f, -2.0f), 5.0f},
        PointCase{"OffTheRay", Point3(1.0f, 2.0f, 3.0f), g_down, Point3(1.002f, 2.0f, -2.0f), -1.0f},
        PointCase{"Behind", Point3(1.0f, 2.0f, 3.0f), g_down, Point3(1.0f, 2.0f, 8.0f), -1.0f},
        PointCase{"AtTheOrigin", Point3(1.0f, 2.0f, 3.0f), g_down, Point3(1.0f, 2.0f, 3.0f), 0.0f},
        PointCase{"InUnitsOfALongDirection", Point3(1.0f, 2.0f, 3.0f), Point3(0.0f, 0.0f, -2.0f),
                  Point3(1.0f, 2.0f, -2.0f), 2.5f},
        PointCase{"NullDirection", Point3(1.0f, 2.0f, 3.0f), Point3(), Point3(1.0f, 2.0f, 3.0f), -1.0f}),
    CaseName<Point3>);

TEST(Ray, FacesAreTestedOnTheTriangleOfTheirVertices)
{
    const Ray l_ray(Point3(0.25f, 0.25f, 5.0f), g_down);
    const SharedPtr<Vertex> l_a(new Vertex(0.0f, 0.0f, 0.0f));
    const SharedPtr<Vertex> l_b(new Vertex(1.0f, 0.0f, 0.0f));
    const SharedPtr<Vertex> l_c(new Vertex(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(l_ray.Intersects(Face(l_a, l_b, l_c)), 5.0f);
    // Swapping two vertices turns the face round, and the distance stays the same: faces are met
    // from both sides.
    EXPECT_FLOAT_EQ(l_ray.Intersects(Face(l_a, l_c, l_b)), 5.0f) << "seen from its back";
    // Here x + y is 1.5, beyond the slanted edge.
    EXPECT_FLOAT_EQ(Ray(Point3(0.75f, 0.75f, 5.0f), g_down).Intersects(Face(l_a, l_b, l_c)), -1.0f);
    // With only two vertices there is no triangle to test, and the answer is a miss.
    EXPECT_FLOAT_EQ(l_ray.Intersects(Face(l_a, l_b)), -1.0f) << "a face missing a vertex";
}

TEST(Ray, ProjectionIsOntoTheDirectionAndOnlyForwards)
{
    // The origin is far from the axis on purpose: it plays no part in the projection.
    const Ray l_ray(Point3(5.0f, 5.0f, 5.0f), Point3(0.0f, 0.0f, 2.0f));
    Point3 l_result(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(l_ray.ProjectVertex(Point3(1.0f, 0.0f, 4.0f), l_result));
    // The dot product 8 over the squared length 4 gives 2, and twice (0, 0, 2) is (0, 0, 4). The
    // length of the direction cancels out.
    ExpectNear(l_result, Point3(0.0f, 0.0f, 4.0f));

    l_result = Point3(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(l_ray.ProjectVertex(Point3(1.0f, 0.0f, -4.0f), l_result));
    EXPECT_FALSE(Ray(Point3(), Point3()).ProjectVertex(Point3(1.0f, 0.0f, 4.0f), l_result));
    // Both refusals, for a point on the backward side and for a null direction, leave the result
    // as it was.
    EXPECT_EQ(l_result, Point3(9.0f, 9.0f, 9.0f));
}

TEST(Ray, CopiesNormaliseTheDirectionAssignmentsDoNot)
{
    const Ray l_ray(Point3(1.0f, 2.0f, 3.0f), Point3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(l_ray.GetDirection(), Point3(0.0f, 3.0f, 4.0f));

    // The copy constructor divides the direction by its length, here 5. A distance of 2 along the
    // original is therefore 10 along the copy, so a ray passed by value does not measure in the
    // units of its source.
    const Ray l_copy(l_ray);
    EXPECT_EQ(l_copy.GetOrigin(), Point3(1.0f, 2.0f, 3.0f));
    ExpectNear(l_copy.GetDirection(), Point3(0.0f, 0.6f, 0.8f));

    Ray l_assigned(Point3(), Point3(1.0f, 0.0f, 0.0f));
    // Assignment keeps the direction as it is, and with it the units of the distances.
    l_assigned = l_ray;
    EXPECT_EQ(l_assigned.GetOrigin(), Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(l_assigned.GetDirection(), Point3(0.0f, 3.0f, 4.0f));
}

namespace
{
class RayThroughPixel : public RecordingEngine
{
};
} // namespace

TEST_F(RayThroughPixel, StartsAtTheEyeTheCameraIsDrawnFromAlongTheViewportDirection)
{
    TestCamera l_camera("Eye", 640, 480, Viewport::e3DView);
    l_camera.Translate(1.0f, 2.0f, 3.0f);
    l_camera.Yaw(Angle(PiDiv2));
    // A near distance other than 0 shows that the ray starts at the eye and not on the near plane.
    l_camera.GetViewport()->SetNearView(0.5f);
    // Cleared after the camera is set up, so that only the calls made by the two rays are counted.
    CallRecorder::Instance().Clear();

    const Ray l_ray(10, 20, l_camera);
    const Ray l_fromPoint(Point<int, 2>(7, 9), l_camera);

    // The camera moves the scene by (1, 2, 3) once it turned it a quarter back about y: the eye is
    // (-1, -2, -3) turned a quarter about y, which takes (x, y, z) to (z, y, -x).
    for (const Ray* l_pRay : {&l_ray, &l_fromPoint})
    {
        ExpectNear(l_pRay->GetOrigin(), Point3(-3.0f, -2.0f, 1.0f));
        // The recording viewport gives -z, and the ray takes that as it stands: the camera's yaw
        // is not applied to it a second time.
        ExpectNear(l_pRay->GetDirection(), Point3(0.0f, 0.0f, -1.0f));
    }
    const std::vector<RecordedCall> l_calls =
        CallRecorder::Instance().CallsTo("ViewportRenderer::GetDirection");
    ASSERT_EQ(l_calls.size(), 2u);
    // The address shows which viewport was asked; the pixel follows it, x before y.
    std::ostringstream l_viewport;
    l_viewport << static_cast<const void*>(l_camera.GetViewport().get());
    EXPECT_EQ(l_calls[0].m_arguments, l_viewport.str() + " 10 20 ");
    EXPECT_EQ(l_calls[1].m_arguments, l_viewport.str() + " 7 9 ");
}

namespace
{
// A node's position, orientation and scale.
struct Placement
{
    // The defaults leave a node where it is. The scale has to default to 1, as a scale of 0
    // flattens the geometry and no ray meets it.
    Placement(const Point3& p_position = Point3(), const Quaternion& p_orientation = Quaternion(),
              const Point3& p_scale = Point3(1.0f, 1.0f, 1.0f))
        : m_position(p_position), m_orientation(p_orientation), m_scale(p_scale)
    {
    }

    Point3 m_position;
    Quaternion m_orientation;
    Point3 m_scale;
};

// A cube of side 1, centred on m_centre, on the node "Child" placed by m_child under the node
// "Parent" placed by m_parent, and a ray from m_origin along m_direction.
struct PlacedCubeCase
{
    const char* m_name;
    // The parent acts on the child's position as well as on its shape. Scaled by 3 along x, a
    // child at x = 1 is drawn about x = 3 and spans 1.5 to 4.5, so the ray at x = 4 meets it.
    Placement m_parent;
    Placement m_child;
    // Turned and scaled with the nodes: a centre at x = 1 under a scale of 2 is drawn at x = 2,
    // and the cube spans 1 to 3.
    Point3 m_centre;
    Point3 m_origin;
    Point3 m_direction;
    // In lengths of m_direction, and negative for a miss; the test picks its checks by that sign.
    float m_distance;
};

void PrintTo(const PlacedCubeCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

// Builds the two nodes from the case before each test, so a test body only has to cast the ray.
class PlacedCube : public SceneEngine, public ::testing::WithParamInterface<PlacedCubeCase>
{
protected:
    static void Place(Velmor3D::SceneNode& p_node, const Placement& p_placement)
    {
        p_node.SetPosition(p_placement.m_position);
        p_node.SetOrientation(p_placement.m_orientation);
        p_node.SetScale(p_placement.m_scale);
    }

    void SetUp() override
    {
        // The base set-up comes first: the scene that the nodes are created in is used right after
        // it.
        SceneEngine::SetUp();
        m_pCube = BuiltCube();
        const NodePtr l_pParent = m_pScene->CreateSceneNode("Parent");
        Place(*l_pParent, GetParam().m_parent);
        const NodePtr l_pChild = m_pScene->CreateSceneNode("Child", l_pParent);
        Place(*l_pChild, GetParam().m_child);
        l_pChild->AttachGeometry(m_pCube.get());
        m_pCube->SetPosition(GetParam().m_centre);
    }

    void TearDown() override
    {
        // The cube is let go before the base tears down what it was built on, in the reverse order
        // of SetUp.
        m_pCube.reset();
        SceneEngine::TearDown();
    }

    GeometryPtr m_pCube;
};

const Point3 g_ahead(0.0f, 0.0f, 1.0f);

Placement Still()
{
    return Placement();
}

// Sets the position alone, leaving the node unturned and at scale 1.
Placement Moved(float p_x, float p_y, float p_z)
{
    return Placement(Point3(p_x, p_y, p_z));
}

// The axes scale separately. A factor of 0 leaves no way back from the drawn cube to the mesh, so
// that case expects a miss.
Placement Scaled(float p_x, float p_y, float p_z)
{
    return Placement(Point3(), Quaternion(), Point3(p_x, p_y, p_z));
}

// A quarter turn about the axis, at that position.
Placement Turned(const Point3& p_axis, const Point3& p_position = Point3())
{
    return Placement(p_position, Quaternion(p_axis, Angle(PiDiv2)));
}
} // namespace

// The cube is met where its nodes draw it, as the searches of the tree and of the geometry both measure.
TEST_P(PlacedCube, IsMetWhereItsNodesDrawIt)
{
    Ray l_ray(GetParam().m_origin, GetParam().m_direction);
    SharedPtr<Face> l_pFace;
    SharedPtr<Submesh> l_pSubmesh;
    EXPECT_NEAR(Intersects(l_ray, m_pCube, &l_pFace, &l_pSubmesh), GetParam().m_distance, 1e-4f);
    // The face is filled in exactly when there is a hit.
    EXPECT_EQ(l_pFace.null(), GetParam().m_distance < 0.0f);
    if (GetParam().m_distance >= 0.0f)
    {
        // The point met in the mesh's frame goes back to where the ray meets the drawn cube.
        const Ray l_inMesh = InMeshFrame(l_ray, *m_pCube);
        // The same distance holds in both frames, because the ray's direction is scaled along with
        // its origin. Under a scale of 2, (0.8, 0, -10) becomes (0.4, 0, -5) with direction (0, 0,
        // 0.5), and the face at -0.5 is 4.5 / 0.5 = 9 away, as in the scene. Normalising the
        // direction on the way would break this.
        const Point3 l_drawn = FromMeshFrame(
            l_inMesh.GetOrigin() + l_inMesh.GetDirection() * GetParam().m_distance, *m_pCube);
        const Point3 l_expected = l_ray.GetOrigin() + l_ray.GetDirection() * GetParam().m_distance;
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(l_drawn[i], l_expected[i], 1e-4f) << i;
        }
    }

    // The search starts from a distance beyond that of every case and puts the one it finds in its
    // place.
    float l_distance = 10000000.0f;
    const GeometryPtr l_pFound =
        m_pScene->GetRootNode()->GetNearestGeometry(&l_ray, l_distance, nullptr, nullptr);
    if (GetParam().m_distance < 0.0f)
    {
        EXPECT_TRUE(l_pFound.null());
        return;
    }
    EXPECT_EQ(l_pFound, m_pCube);
    EXPECT_NEAR(l_distance, GetParam().m_distance, 1e-4f);
}

// A node turned by a quarter draws its subtree turned the other way: yawed a quarter about y it takes
// (x, y, z) to (-z, y, x); rolled about z, to (y, -x, z); pitched about x, to (x, z, -y).
INSTANTIATE_TEST_SUITE_P(
    Ray, PlacedCube,
    ::testing::Values(
        PlacedCubeCase{"NodeScaledByTwo", Still(), Scaled(2.0f, 2.0f, 2.0f), Point3(),
                       Point3(0.8f, 0.0f, -10.0f), g_ahead, 9.0f},
        PlacedCubeCase{"InUnitsOfALongDirection", Still(), Scaled(2.0f, 2.0f, 2.0f), Point3(),
                       Point3(0.8f, 0.0f, -10.0f), Point3(0.0f, 0.0f, 2.0f), 4.5f},
        PlacedCubeCase{"NodeStretchedAlongTheRay", Still(), Scaled(1.0f, 1.0f, 4.0f), Point3(),
                       Point3(0.0f, 0.0f, -10.0f), g_ahead, 8.0f},
        PlacedCubeCase{"BesideANodeStretchedAlongTheRay", Still(), Scaled(1.0f, 1.0f, 4.0f), Point3(),
                       Point3(0.8f, 0.0f, -10.0f), g_ahead, -1.0f},
        PlacedCubeCase{"CentreStretchedByItsNode", Still(), Scaled(2.0f, 1.0f, 1.0f),
                       Point3(1.0f, 0.0f, 0.0f), Point3(2.8f, 0.0f, -10.0f), g_ahead, 9.5f},
        PlacedCubeCase{"UnderATurnedParent", Turned(Point3(0.0f, 1.0f, 0.0f)), Moved(0.0f, 0.0f, -2.0f),
                       Point3(), Point3(2.0f, 0.0f, -10.0f), g_ahead, 9.5f},
        PlacedCubeCase{"UnderAMovedRolledParent", Turned(Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, 4.0f)),
                       Moved(0.0f, 2.0f, 0.0f), Point3(), Point3(2.0f, 0.0f, -10.0f), g_ahead, 13.5f},
        PlacedCubeCase{"UnderAScaledParent", Scaled(3.0f, 1.0f, 1.0f), Moved(1.0f, 0.0f, 0.0f), Point3(),
                       Point3(4.0f, 0.0f, -10.0f), g_ahead, 9.5f},
        PlacedCubeCase{"CentreUnderTwoTurns", Turned(Point3(0.0f, 1.0f, 0.0f)),
                       Turned(Point3(1.0f, 0.0f, 0.0f)), Point3(0.0f, 0.0f, 2.0f), Point3(0.0f, 2.0f, -10.0f),
                       g_ahead, 9.5f},
        PlacedCubeCase{"NodeFlattened", Still(), Scaled(1.0f, 1.0f, 0.0f), Point3(),
                       Point3(0.0f, 0.0f, -10.0f), g_ahead, -1.0f}),
    [](const ::testing::TestParamInfo<PlacedCubeCase>& p_info) { return std::string(p_info.param.m_name); });

namespace
{
// The cube of side 1 on a node of its own, and what the scene's vertex picker finds.
class ScenePicking : public SceneEngine
{
protected:
    // What one pick fills in; whatever the picker does not find stays null.
    struct Selection
    {
        GeometryPtr m_pGeometry;
        SharedPtr<Submesh> m_pSubmesh;
        SharedPtr<Face> m_pFace;
        SharedPtr<Point3> m_pVertex;
    };

    // Returns the cube so that a test can compare it with the geometry found.
    GeometryPtr CubeOnNode(const Point3& p_position, const Point3& p_scale)
    {
        const GeometryPtr l_pCube = BuiltCube();
        const NodePtr l_pNode = m_pScene->CreateSceneNode("Holder");
        l_pNode->SetPosition(p_position);
        l_pNode->SetScale(p_scale);
        l_pNode->AttachGeometry(l_pCube.get());
        return l_pCube;
    }

    Selection Select(Ray& p_ray)
    {
        // A fresh selection for each pick, so nothing is left over from an earlier one.
        Selection l_selection;
        m_pScene->Select(&p_ray, &l_selection.m_pGeometry, &l_selection.m_pSubmesh, &l_selection.m_pFace,
                         &l_selection.m_pVertex);
        return l_selection;
    }
};
} // namespace

// The root camera stands back 5 from the origin, where the cube is: its pixel rays go towards it. The
// recording viewport gives every pixel the direction -z, through the cube's drawn corner.
TEST_F(ScenePicking, PixelRayFromTheRootCameraMeetsWhatItLooksAt)
{
    // Moved by half a side, the cube has its corner (0.5, 0.5, 0.5) drawn at (0, 0, 0.5), straight
    // ahead of the camera.
    const GeometryPtr l_pCube = CubeOnNode(Point3(-0.5f, -0.5f, 0.0f), Point3(1.0f, 1.0f, 1.0f));
    Ray l_ray(0, 0, *m_pScene->GetRootCamera());
    ExpectNear(l_ray.GetOrigin(), Point3(0.0f, 0.0f, 5.0f));

    float l_distance = 10000000.0f;
    EXPECT_EQ(m_pScene->GetRootNode()->GetNearestGeometry(&l_ray, l_distance, nullptr, nullptr), l_pCube);
    // From z = 5 to the corner at z = 0.5.
    EXPECT_NEAR(l_distance, 4.5f, 1e-5f);

    const Selection l_selection = Select(l_ray);
    EXPECT_EQ(l_selection.m_pGeometry, l_pCube);
    ASSERT_FALSE(l_selection.m_pVertex.null());
    // The picker reports the vertex in the mesh's own coordinates, not where it is drawn.
    ExpectNear(*l_selection.m_pVertex, Point3(0.5f, 0.5f, 0.5f));
}

// The vertex picker looks for the vertices where they are drawn, not where the mesh holds them.
TEST_F(ScenePicking, SelectFindsTheVertexWhereItsNodeDrawsIt)
{
    // Scaled by 2 and moved by 3 along x, the cube is drawn from x = 2 to x = 4.
    const GeometryPtr l_pCube = CubeOnNode(Point3(3.0f, 0.0f, 0.0f), Point3(2.0f, 2.0f, 2.0f));

    // The mesh's corner (0.5, 0.5, 0.5) is drawn at (4, 1, 1).
    Ray l_ray(Point3(4.0f, 1.0f, 5.0f), Point3(0.0f, 0.0f, -1.0f));
    const Selection l_selection = Select(l_ray);
    EXPECT_EQ(l_selection.m_pGeometry, l_pCube);
    EXPECT_EQ(l_selection.m_pSubmesh, l_pCube->GetMesh()->GetSubmesh(0));
    ASSERT_FALSE(l_selection.m_pFace.null());
    ASSERT_FALSE(l_selection.m_pVertex.null());
    ExpectNear(*l_selection.m_pVertex, Point3(0.5f, 0.5f, 0.5f));

    // At x = 0.5 this ray would go through the corner as the mesh holds it, but it passes beside
    // the drawn cube, so nothing is selected.
    Ray l_whereTheMeshHoldsIt(Point3(0.5f, 0.5f, 5.0f), Point3(0.0f, 0.0f, -1.0f));
    const Selection l_nothing = Select(l_whereTheMeshHoldsIt);
    EXPECT_TRUE(l_nothing.m_pGeometry.null());
    EXPECT_TRUE(l_nothing.m_pVertex.null());
}
