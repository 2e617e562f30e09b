/*
 * Checks the exception that a failed assertion throws: its text, file, function and line, how
 * these survive a copy, and how the derived loading error keeps its type when caught through the
 * base. The last tests cover two helpers: decimal text for integers, with which the expected
 * message is built, and the cutting of a full signature down to a qualified name, the form that
 * GetFunction returns.
 */
#include <VelmorUtils/Exception.h>

#include <gtest/gtest.h>

using Velmor::String;
using Velmor::Resource::ResourceLoadingError;
using Velmor::Utils::Exception;
using Velmor::Utils::QualifiedFunctionName;
using Velmor::Utils::ToString;

namespace
{
struct Guarded
{
    int Check(unsigned int p_index) const
    {
        const unsigned int Rows = 4;
        const unsigned int Columns = 4;
        unsigned int i = p_index;
        // This must stay directly above the assertion: it records the number of the next line,
        // which the test compares with the line the exception reports.
        m_line = __LINE__ + 1;
        VELMOR_ASSERT(i < Rows * Columns);
        return static_cast<int>(i);
    }
    // Mutable because Check is const and still has to record the line.
    mutable int m_line = 0;
};
} // namespace

TEST(Exception, FailedAssertionThrowsTheMessageOfItsSource)
{
    Guarded l_guarded;
    EXPECT_EQ(l_guarded.Check(3), 3);
    try
    {
        // With 4 rows of 4 columns the last valid index is 15, so 16 is the first one refused.
        l_guarded.Check(16);
        FAIL() << "no exception";
    }
    catch (const Exception& l_exception)
    {
        const String l_expected = String("Assert not respected : (i < Rows * Columns) file ") +
                                  "tests/VelmorUtils/ExceptionTests.cpp @ L# " + ToString(l_guarded.m_line);
        EXPECT_EQ(String(l_exception.what()), l_expected);
        EXPECT_EQ(l_exception.GetDescription(), l_expected);
        EXPECT_EQ(l_exception.GetFile(), "tests/VelmorUtils/ExceptionTests.cpp");
        EXPECT_EQ(l_exception.GetFunction(), "{anonymous}::Guarded::Check");
        EXPECT_EQ(l_exception.GetLine(), l_guarded.m_line);
    }
}

TEST(Exception, CopiesKeepEveryField)
{
    const Exception l_original("description", "file", "function", 42);
    const Exception l_copy(l_original);
    EXPECT_STREQ(l_copy.what(), "description");
    EXPECT_EQ(l_copy.GetFile(), "file");
    EXPECT_EQ(l_copy.GetFunction(), "function");
    EXPECT_EQ(l_copy.GetLine(), 42);
}

TEST(Exception, ResourceLoadingErrorIsCaughtAsException)
{
    const char* l_text = "Le loader enregistr\xc3\xa9 pour ce format ne prend pas en charge l'importation";
    try
    {
        throw ResourceLoadingError(l_text, "file", "function", 1);
    }
    catch (const Exception& l_exception)
    {
        EXPECT_STREQ(l_exception.what(), l_text);
        // Catching by reference does not slice, so the thrown type is still there behind the base.
        EXPECT_NE(dynamic_cast<const ResourceLoadingError*>(&l_exception), nullptr);
    }
}

TEST(Exception, ToStringWritesDecimals)
{
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-12), "-12");
    EXPECT_EQ(ToString(549), "549");
}

TEST(Exception, QualifiedFunctionNameDropsReturnTypeAndParameters)
{
    // The operator cases hold <, > or () in the name itself, and the map case has a comma and a
    // space inside its return type, so cutting at the first bracket or space would give a wrong
    // name.
    const std::pair<const char*, const char*> l_cases[] = {
        {"void Velmor3D::Pipeline::_popMatrix()", "Velmor3D::Pipeline::_popMatrix"},
        {"Velmor::Utils::PreciseTimer::PreciseTimer()", "Velmor::Utils::PreciseTimer::PreciseTimer"},
        {"bool Velmor::MultiThreading::WaitForMultipleThreads(unsigned int, ...)",
         "Velmor::MultiThreading::WaitForMultipleThreads"},
        {"static void Velmor3D::BufferManager::TBuffers<T>::DeleteBuffer(Velmor::Templates::SharedPtr<T>) "
         "[with T = "
         "float]",
         "Velmor3D::BufferManager::TBuffers<T>::DeleteBuffer"},
        {"T& Velmor::Math::Matrix<T, Rows, Columns>::operator[](std::size_t) [with T = float]",
         "Velmor::Math::Matrix<T, Rows, Columns>::operator[]"},
        {"bool A::operator<(const A&) const", "A::operator<"},
        {"bool A::operator>(const A&) const", "A::operator>"},
        {"void A::operator()(int)", "A::operator()"},
        {"const std::map<int, int>& A::Get() const", "A::Get"},
    };
    for (const auto& [l_signature, l_name] : l_cases)
    {
        EXPECT_EQ(QualifiedFunctionName(l_signature), l_name) << l_signature;
    }
}
