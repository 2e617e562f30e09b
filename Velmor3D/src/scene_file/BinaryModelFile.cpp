#include "BinaryModelFile.h"

#include <algorithm>
#include <limits>
#include <string>

using Velmor::Utils::File;

namespace Velmor3D
{
BinaryModelFile::BinaryModelFile(const Velmor::String& p_path)
{
    if (!File::RegularFileExists(p_path))
    {
        return;
    }
    m_pFile = std::make_unique<File>(p_path, File::eRead | File::eBinary);
    // The formats' offsets are 32-bit, and so are the file's positions: what lies past them is out of
    // reach, as if the file ended there.
    m_length = uint64_t(std::clamp<int64_t>(m_pFile->GetLength(), 0, std::numeric_limits<int32_t>::max()));
}

bool BinaryModelFile::Holds(int64_t p_offset, int64_t p_count, uint64_t p_recordSize) const
{
    if (p_offset < 0 || p_count < 0 || uint64_t(p_offset) > m_length)
    {
        return false;
    }
    const uint64_t l_left = m_length - uint64_t(p_offset);
    return p_recordSize == 0 || uint64_t(p_count) <= l_left / p_recordSize;
}

Velmor::String BinaryModelFile::FitFault(int64_t p_count, const char* p_records,
                                         const Velmor::String& p_offset) const
{
    return "the " + std::to_string(p_count) + " " + p_records + " at offset " + p_offset +
           " do not fit in the file of " + std::to_string(m_length) + " bytes";
}

bool BinaryModelFile::SeekTo(int64_t p_offset)
{
    return Holds(p_offset, 0, 1) && m_pFile->Seek(int32_t(p_offset)) && m_pFile->IsOk();
}
} // namespace Velmor3D
