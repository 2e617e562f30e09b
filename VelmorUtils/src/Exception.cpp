/*
 * Builds the exceptions of the library and the texts they carry. QualifiedFunctionName cuts a
 * compiler signature down to its qualified name, and ThrowAssertion composes a description and
 * throws it.
 */
#include <VelmorUtils/Exception.h>

namespace Velmor::Utils
{
Exception::Exception(const String& p_description, const String& p_file, const String& p_function, int p_line)
    : m_line(p_line), m_description(p_description), m_file(p_file), m_function(p_function)
{
}

Exception::~Exception() = default;

String ToString(int p_value)
{
    // The stream uses the classic locale, so 1234 never gains a digit separator.
    return String() << p_value;
}

// Works from the right: "void A<int, long>::f(int) const [with T = int]" loses its suffix, then
// "(int) const", then "void ", leaving "A<int, long>::f".
String QualifiedFunctionName(const char* p_signature)
{
    std::string l_text = p_signature ? p_signature : "";
    const size_t l_with = l_text.rfind(" [with ");
    if (l_with != std::string::npos)
    {
        l_text.erase(l_with);
    }
    // The parameter list is the parenthesised group that closes last.
    const size_t l_close = l_text.rfind(')');
    if (l_close != std::string::npos)
    {
        int l_depth = 0;
        // Counting depth backwards finds the matching bracket even in "f(void (*)(int))", where
        // the cut falls right after f.
        for (size_t i = l_close + 1; i-- > 0;)
        {
            if (l_text[i] == ')')
            {
                ++l_depth;
            }
            else if (l_text[i] == '(' && --l_depth == 0)
            {
                l_text.erase(i);
                break;
            }
        }
    }
    // The operator symbol may hold brackets and blanks of its own: the return type ends before it.
    size_t l_end = l_text.size();
    const size_t l_operator = l_text.rfind("operator");
    // Requiring the start or a ':' before it keeps a name like "my_operator" from matching.
    // Without this stop, the '>' of "bool A::operator>" would raise the depth and hide the blank
    // after "bool".
    if (l_operator != std::string::npos && (l_operator == 0 || l_text[l_operator - 1] == ':'))
    {
        l_end = l_operator;
    }
    int l_depth = 0;
    for (size_t i = l_end; i-- > 0;)
    {
        const char l_char = l_text[i];
        if (l_char == '>' || l_char == ')')
        {
            ++l_depth;
        }
        else if ((l_char == '<' || l_char == '(') && l_depth > 0)
        {
            --l_depth;
        }
        else if (l_char == ' ' && l_depth == 0)
        {
            return l_text.substr(i + 1);
        }
    }
    // No blank outside brackets means no return type, as for a constructor.
    return l_text;
}

void ThrowAssertion(const char* p_expression, const char* p_file, const String& p_function, int p_line)
{
    String l_description = "Assert not respected : (";
    l_description << p_expression << ") file " << p_file << " @ L# " << ToString(p_line);
    throw Exception(l_description, p_file, p_function, p_line);
}
} // namespace Velmor::Utils

namespace Velmor::Resource
{
ResourceLoadingError::~ResourceLoadingError() = default;
} // namespace Velmor::Resource
