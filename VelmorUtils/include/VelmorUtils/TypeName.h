#pragma once

#include <VelmorUtils/String.h>

#include <initializer_list>
#include <type_traits>

namespace Velmor::Utils
{
// The spelling of the element types in the system's messages.
template <typename T>
inline constexpr const char* ElementTypeName = nullptr;
template <>
inline constexpr const char* ElementTypeName<float> = "float";
template <>
inline constexpr const char* ElementTypeName<double> = "double";
template <>
inline constexpr const char* ElementTypeName<int> = "int";
template <>
inline constexpr const char* ElementTypeName<unsigned int> = "unsigned int";
template <>
inline constexpr const char* ElementTypeName<bool> = "bool";
template <>
inline constexpr const char* ElementTypeName<char> = "char";
template <>
inline constexpr const char* ElementTypeName<unsigned char> = "unsigned char";
template <>
inline constexpr const char* ElementTypeName<long> = "long";
template <>
inline constexpr const char* ElementTypeName<unsigned long> = "unsigned long";
template <>
inline constexpr const char* ElementTypeName<long long> = "long long";
template <>
inline constexpr const char* ElementTypeName<unsigned long long> = "unsigned long long";

// The type bound to T in the compiler's signature of a function template ("... [with T = Velmor3D::Mesh]"
// gives "Velmor3D::Mesh").
String BoundTypeName(const char* p_signature);

// A type as the system's messages write it among a template's arguments: an element type by its name, a
// class by its qualified name after "class " ("class Velmor3D::Mesh"), any other type as the compiler
// names it.
template <typename T>
String TypeName()
{
    if constexpr (ElementTypeName<T> != nullptr)
    {
        return ElementTypeName<T>;
    }
    else if constexpr (std::is_class_v<T>)
    {
        return "class " + BoundTypeName(__PRETTY_FUNCTION__);
    }
    else
    {
        return BoundTypeName(__PRETTY_FUNCTION__);
    }
}

// The name of an operation of one instance of a template, as the system's messages write it: the
// arguments joined by "," without blanks ("Velmor::Math::Matrix<float,4,4>::operator []").
String InstanceOperationName(const char* p_template, std::initializer_list<String> p_arguments,
                             const char* p_operation);
} // namespace Velmor::Utils
