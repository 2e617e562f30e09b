#pragma once

#include <VelmorUtils/File.h>
#include <VelmorUtils/String.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velmor3D
{
// A binary model file read in sections at offsets from its start, where nothing read is trusted: a
// section is read only once it is known to lie inside the file, so that no count or offset of a header
// makes a huge allocation or a read past the end. Only a regular file opens: a device or a pipe has no
// length to check against, and one named in place of a model could block or never end.
class BinaryModelFile
{
public:
    explicit BinaryModelFile(const Velmor::String& p_path);
    BinaryModelFile(const BinaryModelFile&) = delete;
    BinaryModelFile& operator=(const BinaryModelFile&) = delete;

    bool IsOpen() const { return m_pFile && m_pFile->IsOk(); }
    uint64_t GetLength() const { return m_length; }
    // Whether p_count records of p_recordSize bytes from p_offset lie inside the file; a negative offset
    // or count never does. Computed without overflow, whatever the two numbers.
    bool Holds(int64_t p_offset, int64_t p_count, uint64_t p_recordSize) const;
    // What a section that Holds refuses says in a log line: "the <count> <records> at offset <offset> do
    // not fit in the file of <length> bytes".
    Velmor::String FitFault(int64_t p_count, const char* p_records, const Velmor::String& p_offset) const;
    // The next reads start at p_offset, which must lie inside the file.
    bool SeekTo(int64_t p_offset);

    template <typename T>
    bool Read(T& p_value)
    {
        return m_pFile->Read(p_value) == sizeof(T);
    }

    template <typename T, size_t N>
    bool Read(T (&p_values)[N])
    {
        return m_pFile->ReadArray(p_values, N) == N * sizeof(T);
    }

    // p_count values from the current position, once the file is known to hold them.
    template <typename T>
    bool ReadArray(std::vector<T>& p_values, int64_t p_count)
    {
        if (!Holds(m_pFile->Tell(), p_count, sizeof(T)))
        {
            return false;
        }
        p_values.resize(size_t(p_count));
        return p_count == 0 ||
               m_pFile->ReadArray(p_values.data(), p_values.size()) == p_values.size() * sizeof(T);
    }

private:
    std::unique_ptr<Velmor::Utils::File> m_pFile;
    uint64_t m_length = 0;
};
} // namespace Velmor3D
