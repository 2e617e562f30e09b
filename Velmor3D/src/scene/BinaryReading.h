#pragma once

#include <VelmorUtils/File.h>
#include <VelmorUtils/String.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Reading the binary material records, where nothing read from the file is trusted: a length or a count is
// checked against the bytes the file still holds before anything is allocated or looped over, a flag
// must be 0 or 1 and an enumeration one of its values.
namespace Velmor3D::BinaryReading
{
inline uint64_t RemainingBytes(Velmor::Utils::File& p_file)
{
    const int64_t l_position = p_file.Tell();
    const int64_t l_length = p_file.GetLength();
    return l_position < 0 || l_length < l_position ? 0 : uint64_t(l_length - l_position);
}

// Whether p_count records of at least p_recordSize bytes each can still be in the file.
inline bool FileCanHold(Velmor::Utils::File& p_file, uint32_t p_count, uint32_t p_recordSize)
{
    return uint64_t(p_count) * p_recordSize <= RemainingBytes(p_file);
}

inline bool ReadFlag(Velmor::Utils::File& p_file, bool& p_flag)
{
    uint8_t l_byte = 0;
    if (p_file.Read(l_byte) != sizeof(l_byte) || l_byte > 1)
    {
        return false;
    }
    p_flag = l_byte == 1;
    return true;
}

// A 32-bit value from 0 to p_last.
template <typename E>
bool ReadEnumeration(Velmor::Utils::File& p_file, E& p_value, E p_last)
{
    int32_t l_value = 0;
    if (p_file.Read(l_value) != sizeof(l_value) || l_value < 0 || l_value > int32_t(p_last))
    {
        return false;
    }
    p_value = static_cast<E>(l_value);
    return true;
}

template <typename E, size_t N>
bool ReadEnumerations(Velmor::Utils::File& p_file, E (&p_values)[N], E p_last)
{
    for (E& l_value : p_values)
    {
        if (!ReadEnumeration(p_file, l_value, p_last))
        {
            return false;
        }
    }
    return true;
}

// A 32-bit length, then that many bytes with no terminator.
inline bool ReadText(Velmor::Utils::File& p_file, Velmor::String& p_text)
{
    uint32_t l_length = 0;
    if (p_file.Read(l_length) != sizeof(l_length) || !FileCanHold(p_file, l_length, 1))
    {
        return false;
    }
    std::string l_text(l_length, '\0');
    if (l_length > 0 && p_file.ReadArray(l_text.data(), l_length) != l_length)
    {
        return false;
    }
    p_text = l_text;
    return true;
}
} // namespace Velmor3D::BinaryReading
