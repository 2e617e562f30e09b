#include <Velmor3D/render_system/UniformVariable.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

using Velmor3D::MatrixUniformVariable;
using Velmor3D::OneUniformVariable;
using Velmor3D::PointUniformVariable;
using Velmor3D::UniformVariable;

namespace
{
using Values = std::vector<double>;

template <typename T>
Values Flat(const OneUniformVariable<T>& p_variable)
{
    return {double(p_variable.GetValue())};
}

template <typename T, size_t N>
Values Flat(const PointUniformVariable<T, N>& p_variable)
{
    Values l_values;
    for (size_t i = 0; i < N; ++i)
    {
        l_values.push_back(double(p_variable.GetValue()[i]));
    }
    return l_values;
}

template <typename T, size_t N>
Values Flat(const MatrixUniformVariable<T, N>& p_variable)
{
    const T* l_pValues = p_variable.GetValue().GetConstPtr();
    return Values(l_pValues, l_pValues + N * N);
}

// One of the concrete classes: how to make one and how to read its value back in flat order.
struct Shape
{
    std::unique_ptr<UniformVariable> (*m_make)();
    Values (*m_read)(const UniformVariable&);
};

template <class V>
Shape Of()
{
    return {[]() -> std::unique_ptr<UniformVariable> { return std::make_unique<V>(); },
            [](const UniformVariable& p_variable) { return Flat(static_cast<const V&>(p_variable)); }};
}

using Int = OneUniformVariable<int>;
using Float = OneUniformVariable<float>;
using IVec2 = PointUniformVariable<int, 2>;
using IVec3 = PointUniformVariable<int, 3>;
using IVec4 = PointUniformVariable<int, 4>;
using Vec2 = PointUniformVariable<float, 2>;
using Vec3 = PointUniformVariable<float, 3>;
using Vec4 = PointUniformVariable<float, 4>;
using Mat2 = MatrixUniformVariable<float, 2>;
using Mat3 = MatrixUniformVariable<float, 3>;
using Mat4 = MatrixUniformVariable<float, 4>;

struct TypeCase
{
    const char* m_name;
    Shape m_shape;
    int m_iType;
    const std::type_info* m_pSubType;
};

void PrintTo(const TypeCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class UniformVariableType : public ::testing::TestWithParam<TypeCase>
{
};

struct ValueCase
{
    const char* m_name;
    Shape m_shape;
    // Given first, to show what a refused text leaves.
    const char* m_before;
    const char* m_text;
    Values m_values;
};

void PrintTo(const ValueCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class UniformVariableValue : public ::testing::TestWithParam<ValueCase>
{
};

const double g_intMax = std::numeric_limits<int>::max();
const double g_intLowest = std::numeric_limits<int>::lowest();
const double g_floatMax = std::numeric_limits<float>::max();
} // namespace

TEST_P(UniformVariableType, GivesItsShapeAndElementType)
{
    const TypeCase& l_case = GetParam();
    const std::unique_ptr<UniformVariable> l_pVariable = l_case.m_shape.m_make();
    EXPECT_EQ(l_pVariable->GetType(), l_case.m_iType);
    EXPECT_EQ(l_pVariable->GetSubType(), *l_case.m_pSubType);
    const Values l_values = l_case.m_shape.m_read(*l_pVariable);
    EXPECT_EQ(l_values, Values(l_values.size(), 0.0)) << "0 before any text";
}

INSTANTIATE_TEST_SUITE_P(Classes, UniformVariableType,
                         ::testing::Values(TypeCase{"Int", Of<Int>(), 0, &typeid(int)},
                                           TypeCase{"Float", Of<Float>(), 0, &typeid(float)},
                                           TypeCase{"IVec2", Of<IVec2>(), 3, &typeid(int)},
                                           TypeCase{"IVec3", Of<IVec3>(), 4, &typeid(int)},
                                           TypeCase{"IVec4", Of<IVec4>(), 5, &typeid(int)},
                                           TypeCase{"Vec2", Of<Vec2>(), 3, &typeid(float)},
                                           TypeCase{"Vec3", Of<Vec3>(), 4, &typeid(float)},
                                           TypeCase{"Vec4", Of<Vec4>(), 5, &typeid(float)},
                                           TypeCase{"Mat2", Of<Mat2>(), 8, &typeid(float)},
                                           TypeCase{"Mat3", Of<Mat3>(), 9, &typeid(float)},
                                           TypeCase{"Mat4", Of<Mat4>(), 10, &typeid(float)}),
                         [](const auto& p_info) { return std::string(p_info.param.m_name); });

TEST_P(UniformVariableValue, StoresTheTextAndParsesWhatFits)
{
    const ValueCase& l_case = GetParam();
    const std::unique_ptr<UniformVariable> l_pVariable = l_case.m_shape.m_make();
    l_pVariable->SetValue(l_case.m_before);
    l_pVariable->SetValue(l_case.m_text);
    EXPECT_EQ(l_pVariable->GetStrValue(), l_case.m_text);
    EXPECT_EQ(l_case.m_shape.m_read(*l_pVariable), l_case.m_values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UniformVariableValue,
    ::testing::Values(ValueCase{"EmptyTextZeroesAnInt", Of<Int>(), "5", "", {0}},
                      ValueCase{"EmptyTextZeroesAFloat", Of<Float>(), "2.5", "", {0}},
                      ValueCase{"EmptyTextKeepsAPoint", Of<Vec2>(), "1 2", "", {1, 2}},
                      ValueCase{"EmptyTextKeepsAMatrix", Of<Mat2>(), "1 2;3 4", "", {1, 2, 3, 4}},
                      ValueCase{"IntTruncates", Of<Int>(), "", "7.8", {7}},
                      ValueCase{"IntTruncatesTowardZero", Of<Int>(), "", "-2.5", {-2}},
                      ValueCase{"FloatKeepsTheFraction", Of<Float>(), "", "7.8", {7.8f}},
                      ValueCase{"NoNumberReadsZero", Of<Float>(), "3", "abc", {0}},
                      ValueCase{"HugeIntIsHeldToTheRange", Of<Int>(), "", "1e300", {g_intMax}},
                      ValueCase{"HugeNegativeIntIsHeldToTheRange", Of<Int>(), "", "-1e300", {g_intLowest}},
                      ValueCase{"HugeFloatIsHeldToTheRange", Of<Float>(), "", "1e300", {g_floatMax}},
                      ValueCase{"FourNumbersOnIVec3", Of<IVec3>(), "1 2 3", "4,5,6,7", {1, 2, 3}},
                      ValueCase{"TabOnIVec2", Of<IVec2>(), "", "1\t2", {1, 2}},
                      ValueCase{"CommaAndBlanksOnVec3", Of<Vec3>(), "", "1, 2 3", {1, 2, 3}},
                      ValueCase{"TwoNumbersOnVec3", Of<Vec3>(), "4 5 6", "1 2", {4, 5, 6}},
                      ValueCase{"IVec4", Of<IVec4>(), "", "1 2.9 -3.9 4", {1, 2, -3, 4}},
                      ValueCase{"Identity", Of<Mat2>(), "5 5;5 5", "1 0;0 1", {1, 0, 0, 1}},
                      ValueCase{"FirstRowOnly", Of<Mat2>(), "5 5;5 5", "1 0;0", {1, 0, 5, 5}},
                      ValueCase{"ThreeRowsOnMat2", Of<Mat2>(), "5 5;5 5", "1 0;0 1;1 1", {5, 5, 5, 5}},
                      ValueCase{
                          "RowsGoRowMajor", Of<Mat3>(), "", "1 2 3;4 5 6;7 8 9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      ValueCase{"Mat4",
                                Of<Mat4>(),
                                "",
                                "1 0 0 0;0 1 0 0;0 0 1 0;0.5 0.25 0 1",
                                {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0.25, 0, 1}}),
    [](const auto& p_info) { return std::string(p_info.param.m_name); });

TEST(UniformVariable, ReadsADecimalPointWhateverTheLocale)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"), nullptr) << "scripts/setup provides this locale";
    const double l_french = std::strtod("0,5", nullptr);
    Float l_one;
    l_one.SetValue("0.5");
    Vec2 l_point;
    l_point.SetValue("0.5, 1.5");
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(l_french, 0.5) << "the process reads a decimal comma";
    EXPECT_EQ(l_one.GetValue(), 0.5f);
    EXPECT_EQ(Flat(l_point), (Values{0.5, 1.5}));
}
