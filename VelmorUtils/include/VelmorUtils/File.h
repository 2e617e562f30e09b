#pragma once

#include <VelmorUtils/Path.h>

#include <cstdint>
#include <fstream>
#include <type_traits>
#include <vector>

namespace Velmor::Utils
{
// The one file type of the system: text lines, words and formatted text, raw binary values and
// arrays, and the file-system helpers.
class File
{
public:
    enum eOPEN_MODE
    {
        eRead = 0x1,
        eWrite = 0x10,
        eAppend = 0x100,
        eBinary = 0x1000,
    };

    enum eOFFSET_MODE
    {
        eBeginning = 0,
        eCurrent = 1,
        eEnd = 2,
    };

    // Reading only never creates the file. Writing without eAppend truncates it; eAppend writes at the
    // end. Both create a missing file.
    File(const String& p_fileName, int p_mode);
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOk() const;
    String GetFileName() const { return m_path.GetFileName(); }
    String GetFilePath() const { return m_path.GetPath(); }
    const Path& GetFileFullPath() const { return m_path; }

    // Moves the read position with eRead and an OK stream, otherwise the write position.
    bool Seek(int32_t p_offset, eOFFSET_MODE p_origin = eBeginning);
    int32_t Tell();
    int64_t GetLength();

    // The next line, whatever its length, without its line feed or a carriage return before it.
    bool ReadLine(String& p_line);
    // The next blank-delimited word.
    bool ReadWord(String& p_word);
    // Every line followed by a line feed; the final failing read adds one more.
    void CopyToString(String& p_text);

    // Text reaches the file at once: false when it did not.
    bool WriteText(const String& p_text);
    // False when the format is null, writing is not allowed or the write failed.
    bool Print(const char* p_format, ...) __attribute__((format(printf, 2, 3)));
    File& operator<<(const char* p_text);

    // Binary values are buffered: their counts say what the buffer took, and only Close says whether it
    // all reached the file (a full disk reports itself when the buffer is written). False when an
    // earlier operation failed or the last bytes could not be written; the file is no longer ok.
    bool Close();

    // Binary values are fixed-width little-endian images: long and unsigned long, whose width differs
    // between platforms, and whole objects, which may pad or carry pointers, are never written.
    template <typename T>
    size_t Write(const T& p_value)
    {
        static_assert(IsFileValue<T>, "write fixed-width numbers, enumerations or bools");
        return _write(&p_value, sizeof(T));
    }

    // A short read stores the bytes it got from the start of the value and leaves the rest unchanged.
    template <typename T>
    size_t Read(T& p_value)
    {
        static_assert(IsFileValue<T>, "read fixed-width numbers, enumerations or bools");
        return _read(&p_value, sizeof(T));
    }

    // Byte counts, which callers compare with count × sizeof(T).
    template <typename T>
    size_t WriteArray(const T* p_values, size_t p_count)
    {
        static_assert(IsFileValue<T>, "write arrays of fixed-width numbers, enumerations or bools");
        return _write(p_values, p_count * sizeof(T));
    }

    template <typename T>
    size_t ReadArray(T* p_values, size_t p_count)
    {
        static_assert(IsFileValue<T>, "read arrays of fixed-width numbers, enumerations or bools");
        return _read(p_values, p_count * sizeof(T));
    }

    static bool FileExists(const String& p_path);
    static bool DirectoryExists(const String& p_path);
    // A regular file, or a link to one: what may be read to its end, unlike a folder, a pipe or a device.
    static bool RegularFileExists(const String& p_path);
    // Creates missing parent folders first; false when the folder already existed.
    static bool DirectoryCreate(const String& p_path);
    static bool FileDelete(const String& p_path);
    // Deletes the folder and everything in it; a symbolic link is removed, never followed.
    static bool DirectoryDelete(const String& p_path);
    // Appends folder/name for each entry; recursion never follows a symbolic link.
    static bool ListDirectoryFiles(const String& p_folder, std::vector<String>& p_files, bool p_recursive);

private:
    template <typename T>
    static constexpr bool IsFileValue = (std::is_arithmetic_v<T> ||
                                         std::is_enum_v<T>)&&!std::is_same_v<T, long> &&
                                        !std::is_same_v<T, unsigned long> && !std::is_same_v<T, long double>;

    bool _canRead() const { return (m_iMode & eRead) != 0; }
    bool _canWrite() const { return (m_iMode & (eWrite | eAppend)) != 0; }
    size_t _write(const void* p_data, size_t p_size);
    size_t _read(void* p_data, size_t p_size);
    bool _flush();

    int m_iMode;
    Path m_path;
    std::fstream m_stream;
};

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the binary file formats are little-endian memory images"
#endif
} // namespace Velmor::Utils
