#include "GlEngineTest.h"

#include <Velmor3D/mesh/Pattern.h>
#include <Velmor3D/render_system/FrameEvent.h>
#include <Velmor3D/render_system/FrameListener.h>
#include <Velmor3D/render_system/RenderSystem.h>

#include <string>
#include <vector>

using namespace Velmor3D;
using Velmor::Math::Vertex;
using Velmor::Templates::MakeShared;
using Velmor::Templates::SharedPtr;
using Point3 = Velmor::Math::Point<float, 3>;

namespace
{
class LumenMesh : public GlEngineTest
{
protected:
    // The rows of a column of the window that show the colour.
    static std::vector<int> RowsOf(const std::vector<Pixel>& p_pixels, int p_iColumn, const Pixel& p_colour)
    {
        std::vector<int> l_rows;
        for (int l_iRow = 0; l_iRow < sm_iHeight; ++l_iRow)
        {
            if (Near(p_pixels[size_t(l_iRow * sm_iWidth + p_iColumn)], p_colour, 8))
            {
                l_rows.push_back(l_iRow);
            }
        }
        return l_rows;
    }
};

// A polyline through the points.
SharedPtr<Pattern> Polyline(const std::vector<Point3>& p_points)
{
    const SharedPtr<Pattern> l_pPattern(new Pattern);
    for (const Point3& l_point : p_points)
    {
        l_pPattern->AddVertex(MakeShared<Vertex>(l_point), l_pPattern->GetNumVertex());
    }
    return l_pPattern;
}

// Right after the scene, as a host would: each pattern in the colour of its pass, moved by its offset
// through the render system's transformations.
class DrawPatterns : public FrameEvent
{
public:
    struct Stroke
    {
        SharedPtr<Pass> pass;
        SharedPtr<Pattern> pattern;
        Point3 offset;
    };

    explicit DrawPatterns(std::vector<Stroke> p_strokes) : FrameEvent(eQueueRender), m_strokes(p_strokes) {}

    bool Apply() override
    {
        const float l_identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (const Stroke& l_stroke : m_strokes)
        {
            l_stroke.pass->Apply(eTriangles);
            RenderSystem::GetSingletonPtr()->ApplyTransformations(l_stroke.offset, l_identity);
            l_stroke.pattern->Display(eLineStrip);
            RenderSystem::GetSingletonPtr()->RemoveTransformations();
            l_stroke.pass->Remove();
        }
        return true;
    }

private:
    std::vector<Stroke> m_strokes;
};

bool IsRed(const GlHost::Pixel& p_pixel)
{
    return p_pixel.m_iRed > 128 && p_pixel.m_iGreen < 64 && p_pixel.m_iBlue < 64;
}

bool IsGreen(const GlHost::Pixel& p_pixel)
{
    return p_pixel.m_iGreen > 128 && p_pixel.m_iRed < 64 && p_pixel.m_iBlue < 64;
}

constexpr GlHost::Pixel g_red = {255, 0, 0};
constexpr GlHost::Pixel g_yellow = {255, 255, 0};
constexpr GlHost::Pixel g_blue = {0, 0, 255};

} // namespace

// A green wall of side 2 at z = 0. In front of it (z = 0.5) a red line across the window at y = 0, and
// the same line moved down by 0.5 in yellow; behind it (z = -0.5) a blue line across at y = 0.5, which
// the wall hides, and a blue upright line left of the wall, which the red one crosses in front, whichever
// is drawn first.
TEST_F(LumenMesh, PatternIsALineStripInThePassColourUnderTheTransformations)
{
    const GeometryPtr l_pWall = Square("Wall", Flat("Green", 0.0f, 1.0f, 0.0f));
    Sun();
    const SharedPtr<Pass> l_pRed = Flat("Red", 1.0f, 0.0f, 0.0f)->GetPass(0);
    const SharedPtr<Pass> l_pYellow = Flat("Yellow", 1.0f, 1.0f, 0.0f)->GetPass(0);
    const SharedPtr<Pass> l_pBlue = Flat("Blue", 0.0f, 0.0f, 1.0f)->GetPass(0);
    const SharedPtr<Pattern> l_pAcross =
        Polyline({{-3.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.5f}, {3.0f, 0.0f, 0.5f}});
    const SharedPtr<Pattern> l_pBehind = Polyline({{-3.0f, 0.5f, -0.5f}, {3.0f, 0.5f, -0.5f}});
    const SharedPtr<Pattern> l_pUpright = Polyline({{-1.6f, -3.0f, -0.5f}, {-1.6f, 3.0f, -0.5f}});
    const DrawPatterns::Stroke l_across = {l_pRed, l_pAcross, Point3()};
    const DrawPatterns::Stroke l_lower = {l_pYellow, l_pAcross, Point3(0.0f, -0.5f, 0.0f)};
    const DrawPatterns::Stroke l_behind = {l_pBlue, l_pBehind, Point3()};
    const DrawPatterns::Stroke l_upright = {l_pBlue, l_pUpright, Point3()};
    m_pHost->RenderFrames(1);

    for (const bool l_bUprightFirst : {true, false})
    {
        const std::vector<DrawPatterns::Stroke> l_strokes =
            l_bUprightFirst ? std::vector<DrawPatterns::Stroke>{l_upright, l_behind, l_across, l_lower}
                            : std::vector<DrawPatterns::Stroke>{l_across, l_lower, l_behind, l_upright};
        m_pRenderWindow->GetListener()->PostEvent(SharedPtr<FrameEvent>(new DrawPatterns(l_strokes)));
        m_pHost->RenderFrames(1);
        SCOPED_TRACE(l_bUprightFirst ? "the upright line first" : "the upright line last");
        const std::vector<Pixel> l_pixels = m_pHost->Read(m_window, sm_iWidth, sm_iHeight);
        const int l_iCentre = sm_iWidth / 2;
        const std::vector<int> l_red = RowsOf(l_pixels, l_iCentre, g_red);
        const std::vector<int> l_yellow = RowsOf(l_pixels, l_iCentre, g_yellow);
        ASSERT_FALSE(l_red.empty());
        ASSERT_FALSE(l_yellow.empty());
        EXPECT_NEAR(l_red.front(), sm_iHeight / 2, 2);
        // Half a unit lower at z = 0.5 is about 17 pixels down.
        EXPECT_NEAR(l_yellow.front() - l_red.front(), 17, 3);
        EXPECT_LE(l_red.size() + l_yellow.size(), 4u) << "lines, not bands";
        EXPECT_TRUE(RowsOf(l_pixels, l_iCentre, g_blue).empty()) << "the wall hides what is behind it";
        EXPECT_TRUE(IsGreen(l_pixels[size_t((l_red.front() - 8) * sm_iWidth + l_iCentre)]));
        // Left of the wall the line behind it shows; the upright line crosses the red one.
        EXPECT_FALSE(RowsOf(l_pixels, 2, g_blue).empty());
        const int l_iAwayRow = sm_iHeight - 10;
        int l_iUpright = -1;
        for (int l_iColumn = 0; l_iColumn < l_iCentre && l_iUpright < 0; ++l_iColumn)
        {
            if (Near(l_pixels[size_t(l_iAwayRow * sm_iWidth + l_iColumn)], g_blue, 8))
            {
                l_iUpright = l_iColumn;
            }
        }
        ASSERT_GE(l_iUpright, 0);
        EXPECT_LT(l_iUpright, sm_iWidth / 4);
        const std::vector<int> l_crossing = RowsOf(l_pixels, l_iUpright, g_red);
        EXPECT_FALSE(l_crossing.empty()) << "the nearer line shows where they cross";
    }
}

namespace
{
struct OrderCase
{
    const char* name;
    const char* cube;
    const char* wallNode;
};

void PrintTo(const OrderCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class LumenSubdivided : public LumenMesh, public ::testing::WithParamInterface<OrderCase>
{
};
} // namespace

// A red cube at z = 1 in front of a green wall at z = 0, drawn before or after it (the scene draws the root
// node's children in name order). Loop's scheme rounds the cube off: after the next frame's rebuild its
// middle still shows red over the wall, and near its corners the wall shows where the cube was.
TEST_P(LumenSubdivided, GeometryDrawsAgainRoundedAfterTheRebuild)
{
    const GeometryPtr l_pWall = Square("Wall", Flat("Green", 0.0f, 1.0f, 0.0f), false, GetParam().wallNode);
    const GeometryPtr l_pCube = Cube(GetParam().cube, Flat("Red", 1.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1.0f);
    Sun();
    m_pHost->RenderFrames(2);
    const int l_iCorner = 19;
    const Pixel l_before = At(sm_iWidth / 2 + l_iCorner, sm_iHeight / 2 - l_iCorner);
    EXPECT_TRUE(IsRed(Centre())) << Centre();
    EXPECT_TRUE(IsRed(l_before)) << l_before;

    l_pCube->Subdivide(0, eLoop);
    EXPECT_EQ(l_pCube->GetMesh()->GetNbFaces(), 48u);
    m_pHost->RenderFrames(1);
    const Pixel l_after = At(sm_iWidth / 2 + l_iCorner, sm_iHeight / 2 - l_iCorner);
    EXPECT_TRUE(IsRed(Centre())) << Centre();
    EXPECT_TRUE(IsGreen(l_after)) << l_after;
    EXPECT_TRUE(Near(Corner(), {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Lumen, LumenSubdivided,
                         ::testing::Values(OrderCase{"CubeDrawnFirst", "ABox", "ZWallNode"},
                                           OrderCase{"CubeDrawnLast", "ZBox", "AWallNode"}),
                         [](const ::testing::TestParamInfo<OrderCase>& p_info)
                         { return std::string(p_info.param.name); });
