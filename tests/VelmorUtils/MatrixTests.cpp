/*
 * Pins down the values, layouts and multiplication order of two matrix families: the row-major
 * Matrix, SquareMatrix and TransformationMatrix, and the Matrix4x4 and Matrix3x3 indexed by
 * column. ValuesOf flattens a four by four matrix of either family to 16 floats, which ExpectNear
 * compares within a tolerance or EXPECT_EQ compares exactly. Many tests run a table of named cases
 * through one loop, each on a fresh matrix. Flat index i means row i / 4 in the first family and
 * column i / 4 in the second, so expected arrays can't be moved between them without transposing.
 */
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/Matrix.h>
#include <VelmorUtils/Matrix3x3.h>
#include <VelmorUtils/Matrix4x4.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SquareMatrix.h>
#include <VelmorUtils/TransformationMatrix.h>
#include <VelmorUtils/Vector3.h>
#include <VelmorUtils/Vector4.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

using Velmor::String;
using Velmor::Math::Angle;
using Velmor::Math::Matrix;
using Velmor::Math::Matrix3x3;
using Velmor::Math::Matrix4x4;
using Velmor::Math::Ortho;
using Velmor::Math::Perspective;
using Velmor::Math::Pi;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using Velmor::Math::Rotate;
using Velmor::Math::Scale;
using Velmor::Math::SquareMatrix;
using Velmor::Math::TransformationMatrix;
using Velmor::Math::Translate;
using Velmor::Math::Vector3;
using Velmor::Math::Vector4;
using Velmor::Utils::Exception;
using Velmor::Utils::ToString;

namespace
{
using Floats16 = std::array<float, 16>;

// Default slack for rounding. Tests of values that must be exact use EXPECT_EQ instead.
constexpr float g_tolerance = 1e-6f;

Floats16 ValuesOf(const Matrix4x4& p_matrix)
{
    Floats16 l_values;
    p_matrix.GetValues(l_values.data());
    return l_values;
}

// Square and transformation matrices come through this overload too. It reads through the
// bounds-checked operator, in stored order, so nothing is transposed on the way.
Floats16 ValuesOf(const Matrix<float, 4, 4>& p_matrix)
{
    Floats16 l_values;
    for (size_t i = 0; i < 16; ++i)
    {
        l_values[i] = p_matrix[i];
    }
    return l_values;
}

void ExpectNear(const Floats16& p_actual, const Floats16& p_expected, float p_tolerance = g_tolerance)
{
    for (size_t i = 0; i < 16; ++i)
    {
        // A failed EXPECT doesn't stop the loop, so one run reports every wrong element with its
        // index.
        EXPECT_NEAR(p_actual[i], p_expected[i], p_tolerance) << "flat index " << i;
    }
}

void ExpectNear(const Vector4& p_actual, const Vector4& p_expected)
{
    EXPECT_NEAR(p_actual.x, p_expected.x, g_tolerance);
    EXPECT_NEAR(p_actual.y, p_expected.y, g_tolerance);
    EXPECT_NEAR(p_actual.z, p_expected.z, g_tolerance);
    EXPECT_NEAR(p_actual.w, p_expected.w, g_tolerance);
}

void ExpectNear(const Point<float, 3>& p_actual, const Point<float, 3>& p_expected)
{
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(p_actual[i], p_expected[i], g_tolerance) << "component " << i;
    }
}

// A column vector times a pipeline matrix.
Vector4 Apply(const Matrix4x4& p_matrix, const Vector4& p_vector)
{
    // Each component weighs one column, and w weighs the translation in column 3. With w = 1 a
    // translation by (1, 2, 3) moves the point; with w = 0 it would have no effect.
    return p_matrix[0] * p_vector.x + p_matrix[1] * p_vector.y + p_matrix[2] * p_vector.z +
           p_matrix[3] * p_vector.w;
}

// The identity is its own transpose, so this array serves both families.
const Floats16 g_identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Tries the last valid index and the first invalid one for a given size: 3 and 4 for two by two,
// 15 and 16 for four by four. The constant reference names the same matrix, so both forms of the
// operator are tried on the same data.
template <size_t Rows, size_t Columns>
void ExpectIndexBound()
{
    Matrix<float, Rows, Columns> l_matrix;
    const Matrix<float, Rows, Columns>& l_constant = l_matrix;
    l_matrix[Rows * Columns - 1] = 5.0f;
    EXPECT_EQ(l_constant[Rows * Columns - 1], 5.0f);
    // Shows both that a new matrix starts at zero and that the write to the last element stayed
    // there.
    EXPECT_EQ(l_constant[0], 0.0f);
    EXPECT_THROW(l_matrix[Rows * Columns], Exception);
    EXPECT_THROW(l_constant[Rows * Columns], Exception);
}
} // namespace

TEST(Matrix, StartsAtZeroAndBoundsTheFlatIndex)
{
    ExpectIndexBound<2, 2>();
    ExpectIndexBound<3, 3>();
    ExpectIndexBound<4, 4>();
}

// The exception carries the file, function and line of the assertion, and its text repeats the
// file and line. The function name must spell out the template arguments of the matrix used; a
// SquareMatrix reports Matrix<float,4,4>, whose operator it uses.
TEST(Matrix, IndexPastTheEndThrowsTheAssertionOfTheHeaderNamedAfterTheInstance)
{
    Matrix<float, 2, 2> l_two;
    Matrix<float, 3, 3> l_three;
    Matrix<float, 4, 4> l_four;
    const SquareMatrix<float, 4> l_square;
    struct Case
    {
        const char* m_name;
        std::function<void()> m_access;
        String m_function;
    };
    const Case l_cases[] = {
        {"ConstantFourByFour", [&] { std::as_const(l_four)[16]; },
         "Velmor::Math::Matrix<float,4,4>::operator []"},
        {"FourByFour", [&] { l_four[16]; }, "Velmor::Math::Matrix<float,4,4>::operator []"},
        {"SquareFourByFour", [&] { l_square[16]; }, "Velmor::Math::Matrix<float,4,4>::operator []"},
        {"ThreeByThree", [&] { l_three[9]; }, "Velmor::Math::Matrix<float,3,3>::operator []"},
        {"TwoByTwo", [&] { std::as_const(l_two)[4]; }, "Velmor::Math::Matrix<float,2,2>::operator []"},
    };
    // Three cases index a constant matrix and two a modifiable one. The sizes share the template's
    // source lines, so five exceptions give two different lines.
    std::set<int> l_lines;
    for (const Case& l_case : l_cases)
    {
        try
        {
            l_case.m_access();
            ADD_FAILURE() << "no exception from " << l_case.m_name;
        }
        catch (const Exception& l_exception)
        {
            const String l_file = "VelmorUtils/include/VelmorUtils/Matrix.h";
            // The line is taken from the exception itself, so the header can gain or lose lines
            // without breaking this text. The condition and the path are fixed here and must
            // follow the header.
            EXPECT_EQ(String(l_exception.what()), "Assert not respected : (i < Rows * Columns) file " +
                                                      l_file + " @ L# " + ToString(l_exception.GetLine()))
                << l_case.m_name;
            EXPECT_EQ(l_exception.GetFile(), l_file) << l_case.m_name;
            EXPECT_EQ(l_exception.GetFunction(), l_case.m_function) << l_case.m_name;
            l_lines.insert(l_exception.GetLine());
        }
    }
    // The constant form and the other one each have their line.
    EXPECT_EQ(l_lines.size(), 2u);
}

TEST(SquareMatrix, ProductIsRowMajorAndStoresNullSumsAsZero)
{
    SquareMatrix<float, 4> l_matrix;
    for (size_t i = 0; i < 16; ++i)
    {
        l_matrix[i] = static_cast<float>(i);
    }
    // Element 0 is row 0 times column 0: 0*0 + 1*4 + 2*8 + 3*12 = 56. Element 4 is row 1 times
    // column 0: 4*0 + 5*4 + 6*8 + 7*12 = 152.
    const SquareMatrix<float, 4> l_square = l_matrix * l_matrix;
    EXPECT_EQ(l_square[0], 56.0f);
    EXPECT_EQ(l_square[1], 62.0f);
    EXPECT_EQ(l_square[4], 152.0f);

    // The squares fall on either side of the cut-off: 1e-4 squared is 1e-8 and is stored as
    // exactly zero, while 1e-3 squared is 1e-6 and must survive.
    SquareMatrix<float, 4> l_small;
    l_small[0] = 1e-4f;
    l_small[5] = 1e-3f;
    const SquareMatrix<float, 4> l_product = l_small * l_small;
    EXPECT_EQ(l_product[0], 0.0f);
    EXPECT_FLOAT_EQ(l_product[5], 1e-6f);
}

// Cleaning turns values very near 0 or 1 into exactly those. The cosine of a float quarter turn
// isn't quite 0, and the cosine of 0.0004 is about 1 - 8e-8, yet the expected arrays hold whole
// numbers there. The Zero case builds nothing and shows that a new transformation matrix is all
// zeros, not the identity. The quarter turn has an axis of length 2, which must not scale the
// result.
TEST(TransformationMatrix, BuildersAreRowMajorAndCleaned)
{
    struct Case
    {
        const char* m_name;
        std::function<void(TransformationMatrix&)> m_build;
        Floats16 m_expected;
    };
    const Case l_cases[] = {
        {"Zero", [](TransformationMatrix&) {}, {}},
        {"Scale",
         [](TransformationMatrix& p_matrix) { p_matrix.SetScale(2, 3, 4); },
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        {"ScaleFromPoint",
         [](TransformationMatrix& p_matrix) { p_matrix.SetScale(Point<float, 3>(2, 3, 4)); },
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        {"Translation",
         [](TransformationMatrix& p_matrix) { p_matrix.SetTranslation(1, 2, 3); },
         {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
        {"QuarterTurnAboutZ",
         [](TransformationMatrix& p_matrix)
         { p_matrix.SetRotation(Angle(Pi / 2), Point<float, 3>(0, 0, 2)); },
         {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"TinyTurnHasExactZerosOffTheDiagonal",
         [](TransformationMatrix& p_matrix)
         { p_matrix.SetRotation(Angle(0.0000001f), Point<float, 3>(0, 0, 1)); },
         g_identity},
        {"SmallTurnHasAnExactOneOnTheDiagonal",
         [](TransformationMatrix& p_matrix)
         { p_matrix.SetRotation(Angle(0.0004f), Point<float, 3>(0, 0, 1)); },
         {1, -0.0004f, 0, 0, 0.0004f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"NullAxisChangesNothing",
         [](TransformationMatrix& p_matrix)
         {
             // Gives the matrix something to lose: a rotation about an axis as short as 1e-8 must
             // leave the earlier translation in place, not reset it to the identity.
             p_matrix.SetTranslation(1, 2, 3);
             p_matrix.SetRotation(Angle(1), Point<float, 3>(0, 0, 1e-8f));
         },
         {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        TransformationMatrix l_matrix;
        l_case.m_build(l_matrix);
        const Floats16 l_values = ValuesOf(l_matrix);
        for (size_t i = 0; i < 16; ++i)
        {
            // Whole values are exact after cleaning.
            if (l_case.m_expected[i] == std::round(l_case.m_expected[i]))
            {
                EXPECT_EQ(l_values[i], l_case.m_expected[i]) << "flat index " << i;
            }
            else
            {
                // Reached just by the two sine entries of 0.0004, which are too large to be
                // cleaned away.
                EXPECT_NEAR(l_values[i], l_case.m_expected[i], g_tolerance) << "flat index " << i;
            }
        }
    }
}

// The three-angle form equals the product X * Y * Z of single rotations, with the middle angle
// negated. The first three rows turn about one axis each, which shows the sign of that angle
// alone; the last two mix the axes, so the order of the factors matters.
TEST(TransformationMatrix, ThreeAnglesComposeTheAxisRotations)
{
    const float l_angles[][3] = {{0.3f, 0.0f, 0.0f},
                                 {0.0f, 0.4f, 0.0f},
                                 {0.0f, 0.0f, 0.5f},
                                 {0.3f, -0.7f, 1.1f},
                                 {Pi / 4, Pi / 4, Pi / 4}};
    const Point<float, 3> l_x(1, 0, 0), l_y(0, 1, 0), l_z(0, 0, 1);
    for (const auto& l_abc : l_angles)
    {
        SCOPED_TRACE(testing::Message() << l_abc[0] << ", " << l_abc[1] << ", " << l_abc[2]);
        TransformationMatrix l_matrix;
        l_matrix.SetRotation(Angle(l_abc[0]), Angle(l_abc[1]), Angle(l_abc[2]));
        const SquareMatrix<float, 4> l_expected = TransformationMatrix(Angle(l_abc[0]), l_x) *
                                                  TransformationMatrix(Angle(-l_abc[1]), l_y) *
                                                  TransformationMatrix(Angle(l_abc[2]), l_z);
        ExpectNear(ValuesOf(l_matrix), ValuesOf(l_expected));
        for (size_t l_row = 0; l_row < 3; ++l_row)
        {
            // Skips four floats per row and reads three, leaving out the translation column. Rows
            // of a rotation have length 1, so a stray scale would show here.
            const Point<float, 3> l_values(l_matrix.GetConstPtr() + l_row * 4);
            EXPECT_NEAR(l_values.GetLength(), 1.0f, g_tolerance) << "row " << l_row;
        }
    }
}

// An operation is applied to points after what the matrix already does. Scaling by 2 sends the
// origin to (1, 2, 3) and then to (2, 4, 6); the opposite order would leave (1, 2, 3). RotateX,
// RotateY and RotateZ turn opposite to Rotate for the same angle: a quarter turn about z takes (1,
// 2, 3) to (-2, 1, 3) with Rotate but to (2, -1, 3) with RotateZ.
TEST(TransformationMatrix, InPlaceOperationsApplyAfterTheMatrix)
{
    struct Case
    {
        const char* m_name;
        std::function<void(TransformationMatrix&)> m_operation;
        Point<float, 3> m_point;
        Point<float, 3> m_expected;
    };
    // Each starts from the translation by (1, 2, 3), so the order of the product shows.
    const Case l_cases[] = {
        {"Translate", [](TransformationMatrix& p_matrix) { p_matrix.Translate(Point<float, 3>(1, 1, 1)); },
         Point<float, 3>(0, 0, 0), Point<float, 3>(2, 3, 4)},
        {"Scale", [](TransformationMatrix& p_matrix) { p_matrix.Scale(Point<float, 3>(2, 2, 2)); },
         Point<float, 3>(0, 0, 0), Point<float, 3>(2, 4, 6)},
        {"RotateAboutAnAxis",
         [](TransformationMatrix& p_matrix) { p_matrix.Rotate(Angle(Pi / 2), Point<float, 3>(0, 0, 1)); },
         Point<float, 3>(0, 0, 0), Point<float, 3>(-2, 1, 3)},
        {"RotateAboutANullAxisChangesNothing",
         [](TransformationMatrix& p_matrix) { p_matrix.Rotate(Angle(Pi / 2), Point<float, 3>(0, 0, 0)); },
         Point<float, 3>(1, 1, 1), Point<float, 3>(2, 3, 4)},
        {"RotateXTurnsTheOtherWay", [](TransformationMatrix& p_matrix) { p_matrix.RotateX(Angle(Pi / 2)); },
         Point<float, 3>(0, 0, 0), Point<float, 3>(1, 3, -2)},
        {"RotateYTurnsTheOtherWay", [](TransformationMatrix& p_matrix) { p_matrix.RotateY(Angle(Pi / 2)); },
         Point<float, 3>(0, 0, 0), Point<float, 3>(-3, 2, 1)},
        {"RotateZTurnsTheOtherWay", [](TransformationMatrix& p_matrix) { p_matrix.RotateZ(Angle(Pi / 2)); },
         Point<float, 3>(0, 0, 0), Point<float, 3>(2, -1, 3)},
    };
    for (const Case& l_case : l_cases)
    {
        SCOPED_TRACE(l_case.m_name);
        TransformationMatrix l_matrix;
        l_matrix.SetTranslation(1, 2, 3);
        l_case.m_operation(l_matrix);
        ExpectNear(l_matrix.Transform(l_case.m_point), l_case.m_expected);
    }
}

TEST(TransformationMatrix, CopiesAMatrixOrTakesTheQuaternionMatrixAsItIs)
{
    Matrix<float, 4, 4> l_matrix;
    // Flat index 7 is row 1, column 3, away from the diagonal, so a transposing copy would move it
    // to index 13 and fail.
    l_matrix[7] = 2.5f;
    EXPECT_EQ(ValuesOf(TransformationMatrix(l_matrix)), ValuesOf(l_matrix));

    const Quaternion l_quaternion(Point<float, 3>(1, 2, 3), Angle(0.7f));
    Floats16 l_rotation;
    l_quaternion.ToRotationMatrix(l_rotation.data());
    // Exact equality: the constructor must keep the order of the 16 floats that ToRotationMatrix
    // writes, with neither transposing nor rounding.
    EXPECT_EQ(ValuesOf(TransformationMatrix(l_quaternion)), l_rotation);
}

// The two families disagree on where the translation sits: the pipeline's matrix, and every array of
// 16 floats handed to the render-system plug-in, keep it in column 3 (flat indices 12, 13, 14); a
// transformation matrix keeps it in column 3 of its rows (flat indices 3, 7, 11). Reading a
// transformation matrix as the pipeline reads a square matrix (flat index i is column i / 4, row
// i mod 4) therefore puts its translation in the bottom row.
TEST(MatrixLayout, TranslationFlatIndexInEachForm)
{
    const Floats16 l_pipeline = ValuesOf(Translate(Matrix4x4(1.0f), Vector3{1, 2, 3}));
    EXPECT_EQ(l_pipeline, (Floats16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));

    TransformationMatrix l_transformation;
    l_transformation.SetTranslation(1, 2, 3);
    EXPECT_EQ(ValuesOf(l_transformation), (Floats16{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}));

    // The pointer is read as four columns in turn, so row 0 of the transformation, (1, 0, 0, 1),
    // becomes column 0 and the x translation lands in its w. Passing such a matrix to the pipeline
    // needs a transpose first.
    const Matrix4x4 l_asRead(l_transformation.GetConstPtr());
    ExpectNear(l_asRead[3], Vector4{0, 0, 0, 1});
    ExpectNear(l_asRead[0], Vector4{1, 0, 0, 1});
    ExpectNear(l_asRead[1], Vector4{0, 1, 0, 2});
    ExpectNear(l_asRead[2], Vector4{0, 0, 1, 3});
}

TEST(Matrix4x4, ConstructionTakesADiagonalOrColumns)
{
    // The single argument fills the whole diagonal, the last corner included, so 0 gives a matrix
    // of zeros and not an affine one.
    EXPECT_EQ(ValuesOf(Matrix4x4(1.0f)), g_identity);
    EXPECT_EQ(ValuesOf(Matrix4x4(0.0f)), Floats16{});
    const Floats16 l_values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Matrix4x4 l_matrix(l_values.data());
    // Flat index 4 opens column 1, and index 14 is the third entry of column 3.
    EXPECT_EQ(l_matrix[1].x, 4.0f);
    EXPECT_EQ(l_matrix[3].z, 14.0f);
    EXPECT_EQ(ValuesOf(l_matrix), l_values);
}

// With translation *= scale, a point is scaled first and then moved: (1, 1, 1) becomes (2, 2, 2),
// then (3, 4, 5). The other order would give (4, 6, 8). Column 3 therefore keeps the plain
// translation, not a doubled one.
TEST(Matrix4x4, ProductAppliesTheRightOperandFirst)
{
    Matrix4x4 l_top = Translate(Matrix4x4(1.0f), Vector3{1, 2, 3});
    l_top *= Scale(Matrix4x4(1.0f), Vector3{2, 2, 2});
    ExpectNear(l_top[0], Vector4{2, 0, 0, 0});
    ExpectNear(l_top[3], Vector4{1, 2, 3, 1});
    ExpectNear(Apply(l_top, Vector4{1, 1, 1, 1}), Vector4{3, 4, 5, 1});

    const Floats16 l_translation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    Matrix4x4 l_identity(1.0f);
    l_identity *= Matrix4x4(l_translation.data());
    ExpectNear(ValuesOf(l_identity), l_translation);
}

// Calling a builder on a matrix must equal that matrix times the same builder called on the
// identity, so chained calls act on points from the last to the first. The start has an uneven
// scale and a translation, which makes a product in the wrong order give other values.
TEST(Matrix4x4, BuildersMultiplyTheGivenMatrixOnTheRight)
{
    const Matrix4x4 l_start = Scale(Translate(Matrix4x4(1.0f), Vector3{1, 2, 3}), Vector3{2, 3, 4});
    const Vector3 l_vector{0.5f, -1.0f, 2.0f};
    const std::function<Matrix4x4(const Matrix4x4&)> l_builders[] = {
        [&](const Matrix4x4& p_matrix) { return Translate(p_matrix, l_vector); },
        [&](const Matrix4x4& p_matrix) { return Scale(p_matrix, l_vector); },
        [&](const Matrix4x4& p_matrix) { return Rotate(p_matrix, 30.0f, l_vector); },
    };
    for (const auto& l_builder : l_builders)
    {
        Matrix4x4 l_expected(l_start);
        l_expected *= l_builder(Matrix4x4(1.0f));
        // Wider than the default because the entries grow: the translated z is 3 + 4 * 2 = 11,
        // where neighbouring floats already lie almost 1e-6 apart.
        ExpectNear(ValuesOf(l_builder(l_start)), ValuesOf(l_expected), 1e-5f);
    }
}

TEST(Matrix4x4, Builders)
{
    // This Rotate takes degrees, unlike the Angle values above, which are in radians. A positive
    // turn about z carries x onto y.
    const Matrix4x4 l_quarterTurn = Rotate(Matrix4x4(1.0f), 90.0f, Vector3{0, 0, 1});
    ExpectNear(Apply(l_quarterTurn, Vector4{1, 0, 0, 1}), Vector4{0, 1, 0, 1});
    // The axis has length 2 and the result still has length 1, so the axis is normalised before
    // use.
    ExpectNear(Apply(Rotate(Matrix4x4(1.0f), 90.0f, Vector3{2, 0, 0}), Vector4{0, 1, 0, 1}),
               Vector4{0, 0, 1, 1});

    const Matrix4x4 l_moved = Translate(Matrix4x4(1.0f), Vector3{1, 2, 3});
    // A null axis has no direction to normalise, so the given matrix comes back unchanged, exactly
    // and with its translation.
    EXPECT_EQ(ValuesOf(Rotate(l_moved, 90.0f, Vector3{0, 0, 0})), ValuesOf(l_moved));

    ExpectNear(ValuesOf(Scale(Matrix4x4(1.0f), Vector3{2, 3, 4})),
               {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    // Near 1 and far 101 give -(101 + 1) / 100 = -1.02 and -2 * 101 * 1 / 100 = -2.02. The -1 at
    // index 11 puts -z into w for the later division, and 90 degrees at aspect 1 leaves x and y
    // unscaled.
    ExpectNear(ValuesOf(Perspective(90.0f, 1.0f, 1.0f, 101.0f)),
               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.02f, -1, 0, 0, -2.02f, 0});
    ExpectNear(ValuesOf(Ortho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f)),
               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
    // The box is 4 wide, 2 high and 2 deep, so the scales are 2/4, 2/2 and -2/2. The offsets are
    // -(4 + 0)/4 = -1, -(2 + 0)/2 = -1 and -(3 + 1)/2 = -2.
    ExpectNear(ValuesOf(Ortho(0.0f, 4.0f, 0.0f, 2.0f, 1.0f, 3.0f)),
               {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, -2, 1});
}

TEST(Vector3, NormalisationLeavesANullVector)
{
    // The length is 5, hence 3/5 and 4/5.
    const Vector3 l_normalised = Vector3{3, 0, 4}.GetNormalised();
    EXPECT_NEAR(l_normalised.x, 0.6f, g_tolerance);
    EXPECT_EQ(l_normalised.y, 0.0f);
    EXPECT_NEAR(l_normalised.z, 0.8f, g_tolerance);
    // Dividing by a length of zero would give NaN, which equals nothing and would fail the checks
    // below.
    const Vector3 l_zero = Vector3{}.GetNormalised();
    EXPECT_EQ(l_zero.x, 0.0f);
    EXPECT_EQ(l_zero.y, 0.0f);
    EXPECT_EQ(l_zero.z, 0.0f);
}

// A new Matrix3x3 is the identity, whereas a new Matrix of the other family is all zeros, so code
// moved from one to the other can't rely on the same start.
TEST(Matrix3x3, StartsAtTheIdentity)
{
    Matrix3x3 l_matrix;
    for (size_t l_column = 0; l_column < 3; ++l_column)
    {
        const Vector3& l_values = l_matrix[l_column];
        // The vector's named components are copied to an array so that the loop can compare them
        // by row number.
        const float l_components[3] = {l_values.x, l_values.y, l_values.z};
        for (size_t l_row = 0; l_row < 3; ++l_row)
        {
            EXPECT_EQ(l_components[l_row], l_row == l_column ? 1.0f : 0.0f);
        }
    }
    // Changes an element off the diagonal, so a copy that merely started as a new identity would
    // be caught.
    l_matrix[2].x = 5.0f;
    const Matrix3x3 l_copy(l_matrix);
    EXPECT_EQ(l_copy[2].x, 5.0f);
}
