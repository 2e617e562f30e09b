/*
 * Builds readable names for template instances. BoundTypeName cuts the type bound to T out of a
 * function signature's text, and InstanceOperationName joins a template, its arguments and an
 * operation into one name.
 */
#include <VelmorUtils/TypeName.h>

namespace Velmor::Utils
{
String BoundTypeName(const char* p_signature)
{
    const std::string l_text = p_signature ? p_signature : "";
    const char l_binding[] = "T = ";
    // The search starts at the first '['; without one, as with a null signature, nothing is found.
    size_t l_start = l_text.find(l_binding, l_text.find('['));
    if (l_start == std::string::npos)
    {
        return String();
    }
    l_start += sizeof(l_binding) - 1;
    // The binding ends at the next one or at the end of the list, outside the type's own brackets.
    int l_depth = 0;
    // In "[with T = A<int[2]>; U = B]" the inner ']' only lowers the depth and the ';' at depth 0
    // ends the type, giving "A<int[2]>".
    size_t l_end = l_start;
    for (; l_end < l_text.size(); ++l_end)
    {
        const char l_char = l_text[l_end];
        if (l_char == '<' || l_char == '(' || l_char == '[')
        {
            ++l_depth;
        }
        else if ((l_char == '>' || l_char == ')' || l_char == ']') && l_depth > 0)
        {
            --l_depth;
        }
        else if ((l_char == ';' || l_char == ']') && l_depth == 0)
        {
            break;
        }
    }
    return l_text.substr(l_start, l_end - l_start);
}

String InstanceOperationName(const char* p_template, std::initializer_list<String> p_arguments,
                             const char* p_operation)
{
    String l_name = p_template;
    l_name += '<';
    const char* l_separator = "";
    // "Map" with "int", "char" and "Find" gives "Map<int,char>::Find"; an empty list gives
    // "Map<>::Find".
    for (const String& l_argument : p_arguments)
    {
        l_name += l_separator;
        l_name += l_argument;
        l_separator = ",";
    }
    l_name += ">::";
    l_name += p_operation;
    return l_name;
}
} // namespace Velmor::Utils
