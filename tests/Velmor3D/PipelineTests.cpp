/*
 * Checks the matrix stacks that Pipeline keeps, one for each matrix mode. The static operations
 * act on the registered singleton, and MatrixMode chooses the stack they change. TestPipeline
 * registers itself on construction, and the fixture turns the shader flag on, without which the
 * operations refuse to work. Results are read through the object's own getters and compared as
 * sixteen flat floats.
 */
#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Exception.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>

using Velmor::String;
using Velmor::Math::Angle;
using Velmor::Math::Matrix4x4;
using Velmor::Math::Pi;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Math::SquareMatrix;
using Velmor::Math::Vector4;
using Velmor::Utils::Exception;
using Velmor::Utils::ToString;
using Velmor3D::Pipeline;

namespace
{
using Floats16 = std::array<float, 16>;

// The values run column by column, so a translation by (5, 6, 7) sits at flat indices 12, 13 and
// 14.
const Floats16 g_identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const Floats16 g_translation567 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};

// Never instantiated: it only reaches the render system's protected switch.
struct ShaderSwitch : Velmor3D::RenderSystem
{
    // The flag is static and outlives a test, which is why PipelineTest sets it before each test
    // and puts it back to false afterwards.
    static void Set(bool p_use) { sm_useShaders = p_use; }
};

class TestPipeline : public Pipeline
{
public:
    // Takes the singleton's place even from a pipeline that is still alive. A copy does not pass
    // through this constructor and so does not register itself.
    TestPipeline() { sm_singleton = this; }
};

Floats16 ValuesOf(const Matrix4x4& p_matrix)
{
    Floats16 l_values;
    p_matrix.GetValues(l_values.data());
    return l_values;
}

void ExpectNear(const Floats16& p_actual, const Floats16& p_expected)
{
    for (size_t i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-6f) << "flat index " << i;
    }
}

// A column vector times a pipeline matrix.
Vector4 Apply(const Matrix4x4& p_matrix, const Vector4& p_vector)
{
    // p_matrix[i] is column i, so the product is the sum of the columns weighted by the vector's
    // components. For (1, 0, 0, 1) that is column 0 plus column 3.
    return p_matrix[0] * p_vector.x + p_matrix[1] * p_vector.y + p_matrix[2] * p_vector.z +
           p_matrix[3] * p_vector.w;
}

const Pipeline::eMATRIX_MODE g_modes[] = {Pipeline::eProjection, Pipeline::eModelView, Pipeline::eTexture};

class PipelineTest : public ::testing::Test
{
protected:
    void SetUp() override { ShaderSwitch::Set(true); }
    void TearDown() override { ShaderSwitch::Set(false); }

    // GetMatrix gives the top of a mode's stack, so this follows whichever mode was set last. It
    // also works while the shader flag is off.
    Floats16 Top() const { return ValuesOf(m_pipeline.GetMatrix(m_pipeline.GetMatrixMode())); }

    TestPipeline m_pipeline;
};
} // namespace

TEST_F(PipelineTest, StartsInModeZeroWithOneIdentityOnEveryStack)
{
    EXPECT_EQ(Pipeline::GetSingletonPtr(), &m_pipeline);
    EXPECT_EQ(m_pipeline.GetMatrixMode(), Pipeline::eProjection);
    for (const Pipeline::eMATRIX_MODE l_eMode : g_modes)
    {
        EXPECT_EQ(m_pipeline.GetStackSize(l_eMode), 1u) << l_eMode;
        EXPECT_EQ(ValuesOf(m_pipeline.GetMatrix(l_eMode)), g_identity) << l_eMode;
    }
}

TEST_F(PipelineTest, EachModeWorksOnItsOwnStack)
{
    Pipeline::MatrixMode(Pipeline::eTexture);
    ASSERT_TRUE(Pipeline::PushMatrix());
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(5, 6, 7)));
    EXPECT_EQ(m_pipeline.GetStackSize(Pipeline::eTexture), 2u);
    EXPECT_EQ(ValuesOf(m_pipeline.GetMatrix(Pipeline::eTexture)), g_translation567);
    for (const Pipeline::eMATRIX_MODE l_eMode : {Pipeline::eProjection, Pipeline::eModelView})
    {
        EXPECT_EQ(m_pipeline.GetStackSize(l_eMode), 1u) << l_eMode;
        EXPECT_EQ(ValuesOf(m_pipeline.GetMatrix(l_eMode)), g_identity) << l_eMode;
    }

    Pipeline::MatrixMode(Pipeline::eModelView);
    ASSERT_TRUE(Pipeline::Scale(Point<float, 3>(2, 2, 2)));
    ASSERT_TRUE(Pipeline::PushMatrix());
    // LoadIdentity resets the whole stack of the current mode, unlike glLoadIdentity, which
    // replaces the top matrix alone. The scaled matrix below the pushed one is gone too, and the
    // size falls from 2 to 1.
    ASSERT_TRUE(Pipeline::LoadIdentity());
    EXPECT_EQ(m_pipeline.GetStackSize(Pipeline::eModelView), 1u);
    EXPECT_EQ(Top(), g_identity);
    EXPECT_EQ(ValuesOf(m_pipeline.GetMatrix(Pipeline::eTexture)), g_translation567);
}

TEST_F(PipelineTest, PopAfterPushRestoresTheTop)
{
    ASSERT_TRUE(Pipeline::Scale(Point<float, 3>(3, 3, 3)));
    const Floats16 l_before = Top();
    ASSERT_TRUE(Pipeline::PushMatrix());
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(1, 2, 3)));
    // Proves that the translation changed the top; otherwise the comparison after the pop would
    // hold even if nothing had been restored.
    EXPECT_NE(Top(), l_before);
    ASSERT_TRUE(Pipeline::PopMatrix());
    EXPECT_EQ(Top(), l_before);
    EXPECT_EQ(m_pipeline.GetStackSize(Pipeline::eProjection), 1u);
}

TEST_F(PipelineTest, PopKeepsTheLastMatrixOfAStack)
{
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(5, 6, 7)));
    // A stack never runs empty: with one matrix left the pop answers false, keeps the matrix and
    // leaves the stack usable.
    EXPECT_FALSE(Pipeline::PopMatrix());
    EXPECT_EQ(m_pipeline.GetStackSize(Pipeline::eProjection), 1u);
    EXPECT_EQ(Top(), g_translation567);
    EXPECT_TRUE(Pipeline::Scale(Point<float, 3>(2, 2, 2)));
}

TEST_F(PipelineTest, TransformsMultiplyTheTopOnTheRight)
{
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(1, 2, 3)));
    EXPECT_EQ(Top(), (Floats16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    // The new matrix goes on the right, so the scale acts before the translation and the last
    // column stays 1, 2, 3. Multiplying on the left would make it 2, 4, 6.
    ASSERT_TRUE(Pipeline::Scale(Point<float, 3>(2, 2, 2)));
    EXPECT_EQ(Top(), (Floats16{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}));
}

TEST_F(PipelineTest, MultMatrixReadsItsValuesColumnByColumn)
{
    ASSERT_TRUE(Pipeline::MultMatrix(g_translation567.data()));
    EXPECT_EQ(Top(), g_translation567);

    Pipeline::MatrixMode(Pipeline::eModelView);
    SquareMatrix<float, 4> l_matrix;
    for (size_t i = 0; i < 16; ++i)
    {
        // Filling by flat index gives the same column order as the float pointer form, so both
        // overloads must end with the same top.
        l_matrix[i] = g_translation567[i];
    }
    ASSERT_TRUE(Pipeline::MultMatrix(l_matrix));
    EXPECT_EQ(Top(), g_translation567);
}

TEST_F(PipelineTest, ProjectionsMultiplyTheTopByTheirBuilders)
{
    // With 90 degrees and aspect 1 the two scales are 1 / tan(45) = 1. Near 1 and far 101 give
    // -(101 + 1) / 100 = -1.02 and -2 * 101 * 1 / 100 = -2.02.
    ASSERT_TRUE(Pipeline::Perspective(90, 1, 1, 101));
    ExpectNear(Top(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.02f, -1, 0, 0, -2.02f, 0});

    Pipeline::MatrixMode(Pipeline::eModelView);
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(1, 0, 0)));
    // The widths 4, 2 and 2 give the scales 2/4 = 0.5, 2/2 = 1 and -2/2 = -1. The earlier
    // translation stays 1, because the projection is multiplied on the right; the other order
    // would halve it to 0.5.
    ASSERT_TRUE(Pipeline::Ortho(-2, 2, -1, 1, -1, 1));
    ExpectNear(Top(), {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 1});
}

TEST_F(PipelineTest, RotateTurnsAsTheQuaternionDoes)
{
    Pipeline::MatrixMode(Pipeline::eModelView);
    // A quarter turn about z must take the x axis to the y axis, which fixes the direction of
    // rotation.
    ASSERT_TRUE(Pipeline::Rotate(Quaternion(Point<float, 3>(0, 0, 1), Angle(Pi / 2))));
    const Vector4 l_turned = Apply(m_pipeline.GetMatrix(Pipeline::eModelView), {1, 0, 0, 1});
    EXPECT_NEAR(l_turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(l_turned.y, 1.0f, 1e-6f);
    EXPECT_NEAR(l_turned.z, 0.0f, 1e-6f);
    EXPECT_NEAR(l_turned.w, 1.0f, 1e-6f);

    ASSERT_TRUE(Pipeline::LoadIdentity());
    // For a slanted axis the expected point comes from the quaternion's own product, so matrix and
    // quaternion are held to the same convention. The tolerance is wider here because more
    // rounding adds up.
    const Quaternion l_rotation(Point<float, 3>(1, -2, 3), Angle(1.2f));
    ASSERT_TRUE(Pipeline::Rotate(l_rotation));
    const Point<float, 3> l_vector(0.5f, 4, -2);
    const Point<float, 3> l_expected = l_rotation * l_vector;
    const Vector4 l_actual = Apply(m_pipeline.GetMatrix(Pipeline::eModelView), {0.5f, 4, -2, 1});
    EXPECT_NEAR(l_actual.x, l_expected[0], 1e-5f);
    EXPECT_NEAR(l_actual.y, l_expected[1], 1e-5f);
    EXPECT_NEAR(l_actual.z, l_expected[2], 1e-5f);
    EXPECT_NEAR(l_actual.w, 1.0f, 1e-6f);

    ASSERT_TRUE(Pipeline::LoadIdentity());
    ASSERT_TRUE(Pipeline::Rotate(Quaternion()));
    EXPECT_EQ(Top(), g_identity);
}

TEST_F(PipelineTest, WithoutShadersEveryOperationAnswersFalseAndChangesNothing)
{
    Pipeline::MatrixMode(Pipeline::eModelView);
    // The stack is prepared while operations still work. Two matrices with a translated top make
    // an unwanted push, pop, reset or transform show in the size or in the values.
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(5, 6, 7)));
    ASSERT_TRUE(Pipeline::PushMatrix());
    ShaderSwitch::Set(false);
    const std::pair<const char*, std::function<bool()>> l_operations[] = {
        {"LoadIdentity", [] { return Pipeline::LoadIdentity(); }},
        {"PushMatrix", [] { return Pipeline::PushMatrix(); }},
        {"PopMatrix", [] { return Pipeline::PopMatrix(); }},
        {"Translate", [] { return Pipeline::Translate(Point<float, 3>(1, 2, 3)); }},
        {"Rotate", [] { return Pipeline::Rotate(Quaternion(Point<float, 3>(0, 0, 1), Angle(1))); }},
        {"Scale", [] { return Pipeline::Scale(Point<float, 3>(2, 2, 2)); }},
        {"MultMatrixFloats", [] { return Pipeline::MultMatrix(g_identity.data()); }},
        {"MultMatrixSquare", [] { return Pipeline::MultMatrix(SquareMatrix<float, 4>()); }},
        {"Perspective", [] { return Pipeline::Perspective(90, 1, 1, 101); }},
        {"Ortho", [] { return Pipeline::Ortho(-2, 2, -1, 1, -1, 1); }},
    };
    for (const auto& [l_name, l_operation] : l_operations)
    {
        EXPECT_FALSE(l_operation()) << l_name;
        EXPECT_EQ(m_pipeline.GetStackSize(Pipeline::eModelView), 2u) << l_name;
        EXPECT_EQ(Top(), g_translation567) << l_name;
    }
    // Choosing a mode does not depend on the shader flag.
    Pipeline::MatrixMode(Pipeline::eTexture);
    EXPECT_EQ(m_pipeline.GetMatrixMode(), Pipeline::eTexture);
}

TEST_F(PipelineTest, AModeOutOfRangeIsKeptAndFailsEveryOperationUntilAValidOne)
{
    // Runs a call that must throw and checks where the exception says it came from. The expected
    // message is built with the exception's own line number, so the test does not depend on a
    // fixed line in the source.
    const auto l_expectAssertion = [](const std::function<void()>& p_call, const String& p_function)
    {
        try
        {
            p_call();
            ADD_FAILURE() << p_function << ": no exception";
        }
        catch (const Exception& l_exception)
        {
            EXPECT_EQ(l_exception.GetFile(), "Velmor3D/src/render_system/Pipeline.cpp");
            EXPECT_EQ(String(l_exception.what()), "Assert not respected : (m_eCurrentMode < eNbModes) file " +
                                                      l_exception.GetFile() + " @ L# " +
                                                      ToString(l_exception.GetLine()));
            EXPECT_EQ(l_exception.GetFunction(), p_function);
        }
    };
    // The mode is stored before it is checked, so the bad value stays in place after the exception
    // and the following operations fail as well.
    l_expectAssertion([] { Pipeline::MatrixMode(Pipeline::eNbModes); }, "Velmor3D::Pipeline::_matrixMode");
    EXPECT_EQ(m_pipeline.GetMatrixMode(), Pipeline::eNbModes);
    l_expectAssertion([] { Pipeline::LoadIdentity(); }, "Velmor3D::Pipeline::_loadIdentity");
    // The mode is checked before the flag: with shaders off these calls still throw instead of
    // returning false.
    ShaderSwitch::Set(false);
    l_expectAssertion([] { Pipeline::PopMatrix(); }, "Velmor3D::Pipeline::_popMatrix");
    l_expectAssertion([] { Pipeline::Ortho(-1, 1, -1, 1, -1, 1); }, "Velmor3D::Pipeline::_ortho");

    ShaderSwitch::Set(true);
    // A valid mode is enough to recover, and the failed calls have left the three stacks as they
    // were.
    Pipeline::MatrixMode(Pipeline::eModelView);
    EXPECT_TRUE(Pipeline::LoadIdentity());
    for (const Pipeline::eMATRIX_MODE l_eMode : g_modes)
    {
        EXPECT_EQ(m_pipeline.GetStackSize(l_eMode), 1u) << l_eMode;
        EXPECT_EQ(ValuesOf(m_pipeline.GetMatrix(l_eMode)), g_identity) << l_eMode;
    }
}

TEST_F(PipelineTest, CopiesTakeTheStacksAndTheMode)
{
    Pipeline::MatrixMode(Pipeline::eTexture);
    ASSERT_TRUE(Pipeline::PushMatrix());
    ASSERT_TRUE(Pipeline::Translate(Point<float, 3>(5, 6, 7)));
    // The implicit copy constructor takes over stacks and mode but bypasses TestPipeline(), so the
    // singleton remains the original.
    const TestPipeline l_copy(m_pipeline);
    EXPECT_EQ(l_copy.GetMatrixMode(), Pipeline::eTexture);
    EXPECT_EQ(l_copy.GetStackSize(Pipeline::eTexture), 2u);
    EXPECT_EQ(ValuesOf(l_copy.GetMatrix(Pipeline::eTexture)), g_translation567);
    EXPECT_EQ(Pipeline::GetSingletonPtr(), &m_pipeline);
}

TEST(Pipeline, DestructionClearsTheSingletonOnlyWhenItIsThatPipeline)
{
    // The optional lets the first pipeline be destroyed while the second, which has taken over the
    // singleton, is alive. That must not clear the pointer; the second one's end at the close of
    // the block must.
    std::optional<TestPipeline> l_first(std::in_place);
    {
        const TestPipeline l_second;
        l_first.reset();
        EXPECT_EQ(Pipeline::GetSingletonPtr(), &l_second);
    }
    EXPECT_EQ(Pipeline::GetSingletonPtr(), nullptr);
}
