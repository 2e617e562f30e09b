#include <VelmorUtils/Buffer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <type_traits>
#include <vector>

using Velmor::Resource::Buffer;

// Every member compiles for each element type the engine uses.
template class Velmor::Resource::Buffer<float>;
template class Velmor::Resource::Buffer<double>;
template class Velmor::Resource::Buffer<int>;
template class Velmor::Resource::Buffer<unsigned int>;
template class Velmor::Resource::Buffer<bool>;
template class Velmor::Resource::Buffer<char>;
template class Velmor::Resource::Buffer<unsigned char>;
template class Velmor::Resource::Buffer<long>;
template class Velmor::Resource::Buffer<unsigned long>;
template class Velmor::Resource::Buffer<long long>;
template class Velmor::Resource::Buffer<unsigned long long>;

namespace
{
std::vector<float> Contents(const Buffer<float>& p_buffer)
{
    const float* l_data = p_buffer.GetBuffer();
    return l_data ? std::vector<float>(l_data, l_data + p_buffer.GetFilled()) : std::vector<float>();
}

Buffer<float> Filled(unsigned int p_size, std::vector<float> p_values)
{
    Buffer<float> l_buffer;
    l_buffer.InitialiseBuffer(p_size, 0);
    for (float l_value : p_values)
    {
        l_buffer.Add(l_value);
    }
    return l_buffer;
}

struct BufferCase
{
    const char* m_name;
    std::function<Buffer<float>()> m_make;
    unsigned int m_size;
    std::vector<float> m_contents;
};

const BufferCase g_cases[] = {
    {"AddStopsAtTheCapacity",
     [] {
         return Filled(3, {1, 2, 3, 4});
     },
     3,
     {1, 2, 3}},
    {"SeekMakesTheNextAddOverwrite",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1, 2, 3});
         l_buffer.Seek(1);
         l_buffer.Add(9);
         return l_buffer;
     },
     3,
     {1, 9}},
    {"SeekBeyondTheCapacityDoesNothing",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1, 2});
         l_buffer.Seek(3);
         return l_buffer;
     },
     3,
     {1, 2}},
    {"IncreaseSizeKeepsTheFilledElements",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1, 2, 3});
         l_buffer.IncreaseSize(2);
         return l_buffer;
     },
     5,
     {1, 2, 3}},
    {"IncreaseSizeAllocatesAnEmptyBuffer",
     []
     {
         Buffer<float> l_buffer;
         l_buffer.IncreaseSize(2);
         l_buffer.Add(7);
         return l_buffer;
     },
     2,
     {7}},
    {"IncreaseSizeThatWouldWrapIsRefused",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1});
         l_buffer.IncreaseSize(0xFFFFFFFFu);
         return l_buffer;
     },
     3,
     {1}},
    {"InitialiseFromAnotherTrimsToItsFilled",
     []
     {
         Buffer<float> l_buffer;
         l_buffer.InitialiseBuffer(Filled(10, {1, 2, 3, 4}));
         return l_buffer;
     },
     4,
     {1, 2, 3, 4}},
    {"InitialiseFromAnEmptyBufferEmpties",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1});
         l_buffer.InitialiseBuffer(Buffer<float>());
         return l_buffer;
     },
     0,
     {}},
    {"InitialiseFromItselfKeepsItsElements",
     []
     {
         Buffer<float> l_buffer = Filled(5, {1, 2});
         l_buffer.InitialiseBuffer(l_buffer);
         return l_buffer;
     },
     2,
     {1, 2}},
    {"InitialiseWithNoCountIgnoresTheFilledCount",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1});
         l_buffer.InitialiseBuffer(0, 5);
         return l_buffer;
     },
     0,
     {}},
    {"InitialiseClampsTheFilledCountToTheCapacity",
     []
     {
         Buffer<float> l_buffer;
         l_buffer.InitialiseBuffer(3, 5);
         l_buffer.Add(9);
         return l_buffer;
     },
     3,
     {0, 0, 0}},
    {"InitialiseZeroesTheElements",
     []
     {
         Buffer<float> l_buffer = Filled(2, {1, 2});
         l_buffer.InitialiseBuffer(2, 2);
         return l_buffer;
     },
     2,
     {0, 0}},
    {"AddArrayBeyondTheCapacityDoesNothing",
     []
     {
         const float l_values[] = {7, 8, 9};
         Buffer<float> l_buffer = Filled(4, {1, 2});
         l_buffer.AddArray(l_values, 12);
         return l_buffer;
     },
     4,
     {1, 2}},
    {"AddArrayAppends",
     []
     {
         const float l_values[] = {7, 8, 9};
         Buffer<float> l_buffer = Filled(4, {1, 2});
         l_buffer.AddArray(l_values, 8);
         return l_buffer;
     },
     4,
     {1, 2, 7, 8}},
    {"AddArrayDropsAPartialElement",
     []
     {
         const float l_values[] = {7, 8, 9};
         Buffer<float> l_buffer = Filled(4, {1, 2});
         l_buffer.AddArray(l_values, 9);
         return l_buffer;
     },
     4,
     {1, 2, 7, 8}},
    {"ValueConstructorFillsItAll",
     []
     {
         const float l_values[] = {4, 5, 6};
         return Buffer<float>(l_values, 3);
     },
     3,
     {4, 5, 6}},
    {"CleanupEmpties",
     []
     {
         Buffer<float> l_buffer = Filled(3, {1, 2});
         l_buffer.Cleanup();
         l_buffer.Add(1);
         return l_buffer;
     },
     0,
     {}},
    {"CopyKeepsTheSizeAndTheFilledElements",
     [] {
         return Buffer<float>(Filled(10, {1, 2, 3, 4}));
     },
     10,
     {1, 2, 3, 4}},
};

void PrintTo(const BufferCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class BufferTable : public ::testing::TestWithParam<BufferCase>
{
};
} // namespace

TEST_P(BufferTable, GivesItsSizeFilledCountAndElements)
{
    const Buffer<float> l_buffer = GetParam().m_make();
    EXPECT_EQ(l_buffer.GetSize(), GetParam().m_size);
    EXPECT_EQ(l_buffer.GetFilled(), GetParam().m_contents.size());
    EXPECT_EQ(Contents(l_buffer), GetParam().m_contents);
    EXPECT_EQ(l_buffer.GetBuffer() == nullptr, l_buffer.GetSize() == 0);
}

INSTANTIATE_TEST_SUITE_P(Buffer, BufferTable, ::testing::ValuesIn(g_cases),
                         [](const ::testing::TestParamInfo<BufferCase>& p_info)
                         { return p_info.param.m_name; });

TEST(Buffer, CopiesOwnTheirElements)
{
    auto l_original = std::make_unique<Buffer<float>>(Filled(4, {1, 2, 3}));
    const Buffer<float> l_constructed(*l_original);
    Buffer<float> l_assigned = Filled(1, {9});
    l_assigned = *l_original;
    l_original->Seek(0);
    l_original->Add(5);
    l_original.reset();
    EXPECT_EQ(Contents(l_constructed), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Contents(l_assigned), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(l_assigned.GetSize(), 4u);
}

TEST(Buffer, GrowingOneElementAtATimeReallocatesRarely)
{
    const unsigned int l_count = 10000;
    Buffer<float> l_buffer;
    std::set<const float*> l_arrays;
    for (unsigned int i = 0; i < l_count; ++i)
    {
        l_buffer.IncreaseSize(1);
        l_buffer.Add(float(i));
        ASSERT_EQ(l_buffer.GetSize(), i + 1);
        ASSERT_EQ(l_buffer.GetFilled(), i + 1);
        l_arrays.insert(l_buffer.GetBuffer());
    }
    // Doubling from 1 to 10000 takes 15 arrays; a fresh array for every element would take 10000.
    EXPECT_LE(l_arrays.size(), 15u);
    for (unsigned int i = 0; i < l_count; ++i)
    {
        ASSERT_EQ(l_buffer.GetBuffer()[i], float(i));
    }
}

namespace
{
template <typename T>
class BufferOfEveryType : public ::testing::Test
{
};

using ElementTypes = ::testing::Types<float, double, int, unsigned int, bool, char, unsigned char, long,
                                      unsigned long, long long, unsigned long long>;

template <typename T>
T ValueOf(unsigned int p_index)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return p_index % 2 == 1;
    }
    else
    {
        return static_cast<T>(p_index % 100);
    }
}
} // namespace

TYPED_TEST_SUITE(BufferOfEveryType, ElementTypes);

TYPED_TEST(BufferOfEveryType, GrowsOneElementAtATime)
{
    Buffer<TypeParam> l_buffer;
    for (unsigned int i = 0; i < 300; ++i)
    {
        l_buffer.IncreaseSize(1);
        l_buffer.Add(ValueOf<TypeParam>(i));
        ASSERT_EQ(l_buffer.GetSize(), i + 1);
        ASSERT_EQ(l_buffer.GetFilled(), i + 1);
    }
    for (unsigned int i = 0; i < 300; ++i)
    {
        ASSERT_EQ(l_buffer.GetBuffer()[i], ValueOf<TypeParam>(i));
    }
}

// The capacity check counts whole elements; the copy must not go beyond them, even by the last few
// bytes of a byte count that is not a multiple of the element width.
TYPED_TEST(BufferOfEveryType, AddArrayCopiesWholeElementsOnly)
{
    const unsigned int l_width = sizeof(TypeParam);
    std::vector<unsigned char> l_bytes(3 * l_width, 1);
    Buffer<TypeParam> l_buffer;
    l_buffer.InitialiseBuffer(2, 0);
    l_buffer.AddArray(l_bytes.data(), 2 * l_width + 1);
    const unsigned int l_expected = l_width == 1 ? 0 : 2;
    ASSERT_EQ(l_buffer.GetFilled(), l_expected);
    EXPECT_EQ(std::memcmp(l_buffer.GetBuffer(), l_bytes.data(), l_expected * l_width), 0);
}
