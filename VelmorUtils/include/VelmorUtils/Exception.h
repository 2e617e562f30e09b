#pragma once

#include <VelmorUtils/Export.h>
#include <VelmorUtils/String.h>

#include <exception>

namespace Velmor::Utils
{
// The exception of the whole system: a description and the source position that raised it.
class VELMOR_UTILS_VISIBLE Exception : public std::exception
{
public:
    Exception(const String& p_description, const String& p_file, const String& p_function, int p_line);
    ~Exception() override;

    const char* what() const noexcept override { return m_description.c_str(); }

    int GetLine() const { return m_line; }
    const String& GetDescription() const { return m_description; }
    const String& GetFile() const { return m_file; }
    const String& GetFunction() const { return m_function; }

private:
    int m_line;
    String m_description;
    String m_file;
    String m_function;
};

// The decimal text of an integer, as a narrow string stream writes it.
String ToString(int p_value);

// The qualified name of a function from the compiler's full signature: the return type and the
// parameter list are dropped ("void Velmor3D::Pipeline::_popMatrix()" gives
// "Velmor3D::Pipeline::_popMatrix").
String QualifiedFunctionName(const char* p_signature);

[[noreturn]] void ThrowAssertion(const char* p_expression, const char* p_file, const String& p_function,
                                 int p_line);
} // namespace Velmor::Utils

namespace Velmor::Resource
{
// Thrown by a resource loader asked to load or save a format it does not support.
class VELMOR_UTILS_VISIBLE ResourceLoadingError : public Velmor::Utils::Exception
{
public:
    using Exception::Exception;
    ~ResourceLoadingError() override;
};
} // namespace Velmor::Resource

// Compiled into every build; throws Exception and logs nothing. The function is the enclosing one.
#define VELMOR_ASSERT(expression)                                                                            \
    VELMOR_ASSERT_AS(expression, #expression, ::Velmor::Utils::QualifiedFunctionName(__PRETTY_FUNCTION__))

// The same, with the function named by the caller: an operation of a template is named after its
// instance ("Velmor::Math::Matrix<float,4,4>::operator []"), which the compiler's signature does not give.
#define VELMOR_ASSERT_NAMED(expression, function) VELMOR_ASSERT_AS(expression, #expression, function)

// The expression's text is taken where the assertion is written, before any macro in it is expanded; the
// function's name is made only when the assertion fails.
#define VELMOR_ASSERT_AS(expression, text, function)                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expression))                                                                                   \
        {                                                                                                    \
            ::Velmor::Utils::ThrowAssertion(text, __FILE__, function, __LINE__);                             \
        }                                                                                                    \
    } while (false)
