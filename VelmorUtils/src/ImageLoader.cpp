#include "FileSystemPath.h"

#include <VelmorUtils/File.h>
#include <VelmorUtils/ImageLoader.h>

#include <FreeImagePlus.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

using Velmor::Utils::File;

namespace Velmor::Resource
{
namespace
{
// In the order they are recognised; Targa last, as its signature is a guess from its header fields.
constexpr FREE_IMAGE_FORMAT s_textureFormats[] = {FIF_PNG,    FIF_JPEG, FIF_BMP,    FIF_GIF,    FIF_TIFF,
                                                  FIF_DDS,    FIF_PSD,  FIF_PBM,    FIF_PBMRAW, FIF_PGM,
                                                  FIF_PGMRAW, FIF_PPM,  FIF_PPMRAW, FIF_TARGA};

// By content, among the texture formats alone: FreeImage's own guess asks every decoder it has, and
// some of them parse any file at length.
FREE_IMAGE_FORMAT TextureFormatOf(const char* p_path)
{
    for (const FREE_IMAGE_FORMAT l_format : s_textureFormats)
    {
        if (FreeImage_Validate(l_format, p_path))
        {
            return l_format;
        }
    }
    return FIF_UNKNOWN;
}

struct Header
{
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    FREE_IMAGE_TYPE m_type = FIT_BITMAP;
    // Where the header knows it: the least a file of that size and coding holds. FreeImage decodes a
    // file cut short as if the rest were there, so a few bytes could make the largest picture allowed.
    uint64_t m_leastFileSize = 0;
};

// FreeImage decodes a GIF's first image at that image's own size, which may exceed the logical
// screen's: the blocks before it are walked to read it.
bool ReadGifHeader(const String& p_path, Header& p_header)
{
    File l_file(p_path, File::eRead | File::eBinary);
    char l_signature[6] = {};
    uint16_t l_screen[2] = {};
    uint8_t l_flags = 0;
    if (l_file.ReadArray(l_signature, 6) != 6 ||
        (std::memcmp(l_signature, "GIF87a", 6) != 0 && std::memcmp(l_signature, "GIF89a", 6) != 0) ||
        l_file.ReadArray(l_screen, 2) != sizeof(l_screen) || l_file.Read(l_flags) != 1 ||
        !l_file.Seek(2, File::eCurrent))
    {
        return false;
    }
    // The global colour table.
    if ((l_flags & 0x80) != 0 && !l_file.Seek(3 << ((l_flags & 7) + 1), File::eCurrent))
    {
        return false;
    }
    for (;;)
    {
        uint8_t l_block = 0;
        if (l_file.Read(l_block) != 1)
        {
            return false;
        }
        if (l_block == 0x2C)
        {
            // Left, top, width, height.
            uint16_t l_place[4] = {};
            if (l_file.ReadArray(l_place, 4) != sizeof(l_place))
            {
                return false;
            }
            p_header.m_width = l_place[2];
            p_header.m_height = l_place[3];
            return true;
        }
        uint8_t l_label = 0;
        if (l_block != 0x21 || l_file.Read(l_label) != 1)
        {
            return false;
        }
        // An extension's data: blocks, each after its length, up to an empty one.
        for (uint8_t l_length = 1; l_length != 0;)
        {
            if (l_file.Read(l_length) != 1 || !l_file.Seek(l_length, File::eCurrent))
            {
                return false;
            }
        }
    }
}

// "DDS ", then the surface description: its size, flags, height and width at 4, its pixel format's
// flags, code and bits per pixel at 80; the top level of pixels follows at 128.
bool ReadDdsHeader(const String& p_path, Header& p_header)
{
    File l_file(p_path, File::eRead | File::eBinary);
    char l_magic[4] = {};
    uint32_t l_fields[4] = {};
    uint32_t l_pixelFormat[3] = {};
    if (l_file.ReadArray(l_magic, 4) != 4 || std::memcmp(l_magic, "DDS ", 4) != 0 ||
        l_file.ReadArray(l_fields, 4) != sizeof(l_fields) || !l_file.Seek(80) ||
        l_file.ReadArray(l_pixelFormat, 3) != sizeof(l_pixelFormat))
    {
        return false;
    }
    p_header.m_width = l_fields[3];
    p_header.m_height = l_fields[2];
    const uint64_t l_blocks = (uint64_t(p_header.m_width) + 3) / 4 * ((uint64_t(p_header.m_height) + 3) / 4);
    const uint32_t l_code = l_pixelFormat[1];
    uint64_t l_pixelBytes = 0;
    if ((l_pixelFormat[0] & 0x4) == 0)
    {
        l_pixelBytes = uint64_t(p_header.m_width) * p_header.m_height * (l_pixelFormat[2] / 8);
    }
    else if (std::memcmp(&l_code, "DXT1", 4) == 0)
    {
        l_pixelBytes = l_blocks * 8;
    }
    else if (std::memcmp(&l_code, "DXT3", 4) == 0 || std::memcmp(&l_code, "DXT5", 4) == 0)
    {
        l_pixelBytes = l_blocks * 16;
    }
    p_header.m_leastFileSize = 128 + l_pixelBytes;
    return true;
}

uint16_t Le16(const uint8_t* p_bytes)
{
    return uint16_t(p_bytes[0] | (p_bytes[1] << 8));
}

// FreeImage trusts a Targa header's lengths: an identification field or a colour map that runs past the
// end of the file makes it ask for a negative size. Its fields are checked here, against the file.
bool ReadTgaHeader(const String& p_path, Header& p_header)
{
    File l_file(p_path, File::eRead | File::eBinary);
    uint8_t l_fields[18] = {};
    if (l_file.ReadArray(l_fields, sizeof(l_fields)) != sizeof(l_fields))
    {
        return false;
    }
    const uint8_t l_idLength = l_fields[0];
    const uint8_t l_mapType = l_fields[1];
    const uint8_t l_imageType = l_fields[2];
    const uint16_t l_mapLength = Le16(l_fields + 5);
    const uint8_t l_mapBits = l_fields[7];
    const uint8_t l_pixelBits = l_fields[16];
    const auto l_oneOf = [](unsigned int p_value, std::initializer_list<unsigned int> p_values)
    { return std::find(p_values.begin(), p_values.end(), p_value) != p_values.end(); };
    // Colour-mapped, true-colour and greyscale, plain or run-length encoded.
    const bool l_mapped = l_imageType == 1 || l_imageType == 9;
    if (l_mapType > 1 || !l_oneOf(l_imageType, {1, 2, 3, 9, 10, 11}) || (l_mapped && l_mapType != 1) ||
        !l_oneOf(l_pixelBits, {8, 15, 16, 24, 32}) ||
        (l_mapType == 1 && !l_oneOf(l_mapBits, {15, 16, 24, 32})))
    {
        return false;
    }
    const int64_t l_mapBytes = l_mapType == 1 ? int64_t(l_mapLength) * ((l_mapBits + 7) / 8) : 0;
    const int64_t l_pixelsStart = int64_t(sizeof(l_fields)) + l_idLength + l_mapBytes;
    if (l_pixelsStart > l_file.GetLength())
    {
        return false;
    }
    p_header.m_width = Le16(l_fields + 12);
    p_header.m_height = Le16(l_fields + 14);
    // A run-length packet gives at most 128 pixels for its header byte and one pixel value.
    const uint64_t l_pixels = uint64_t(p_header.m_width) * p_header.m_height;
    const uint64_t l_pixelBytes = (l_pixelBits + 7) / 8;
    p_header.m_leastFileSize =
        uint64_t(l_pixelsStart) +
        (l_imageType >= 9 ? (l_pixels + 127) / 128 * (1 + l_pixelBytes) : l_pixels * l_pixelBytes);
    return true;
}

uint32_t Le32(const uint8_t* p_bytes)
{
    return uint32_t(Le16(p_bytes)) | (uint32_t(Le16(p_bytes + 2)) << 16);
}

// The rows of an uncompressed BMP, each padded to four bytes, follow its file header and its info header
// (12 to 124 bytes). Compressed rows may end early or skip ahead, so they bound nothing.
uint64_t LeastBmpFileSize(const String& p_path, const Header& p_header)
{
    File l_file(p_path, File::eRead | File::eBinary);
    uint8_t l_fields[34] = {};
    if (l_file.ReadArray(l_fields, sizeof(l_fields)) != sizeof(l_fields))
    {
        return 0;
    }
    const uint32_t l_infoSize = Le32(l_fields + 14);
    const bool l_coreHeader = l_infoSize == 12;
    const uint16_t l_bits = Le16(l_fields + (l_coreHeader ? 24 : 28));
    const uint32_t l_compression = l_coreHeader ? 0 : Le32(l_fields + 30);
    // Plain pixels, or pixels with bit-field masks.
    if (l_compression != 0 && l_compression != 3 && l_compression != 6)
    {
        return 0;
    }
    const uint64_t l_headers = 14 + (l_infoSize >= 12 && l_infoSize <= 124 ? l_infoSize : 12);
    return l_headers + (uint64_t(p_header.m_width) * l_bits + 31) / 32 * 4 * p_header.m_height;
}

// A binary PBM, PGM or PPM holds at least a bit, a byte or three bytes a pixel; a plain one at least a
// character a sample.
uint64_t LeastPnmFileSize(const String& p_path, const Header& p_header)
{
    File l_file(p_path, File::eRead | File::eBinary);
    char l_magic[2] = {};
    if (l_file.ReadArray(l_magic, 2) != 2 || l_magic[0] != 'P')
    {
        return 0;
    }
    const uint64_t l_pixels = uint64_t(p_header.m_width) * p_header.m_height;
    switch (l_magic[1])
    {
    case '1':
    case '2':
    case '5':
        return l_pixels;
    case '3':
    case '6':
        return 3 * l_pixels;
    case '4':
        return (uint64_t(p_header.m_width) + 7) / 8 * p_header.m_height;
    default:
        return 0;
    }
}

uint16_t Be16(const uint8_t* p_bytes)
{
    return uint16_t((p_bytes[0] << 8) | p_bytes[1]);
}

uint32_t Be32(const uint8_t* p_bytes)
{
    return (uint32_t(Be16(p_bytes)) << 16) | Be16(p_bytes + 2);
}

// Whether the run-length coded row at p_row, p_count bytes, unpacks to exactly p_rowBytes.
bool IsPackedRowSound(const uint8_t* p_row, size_t p_count, uint64_t p_rowBytes)
{
    uint64_t l_made = 0;
    size_t l_at = 0;
    while (l_at < p_count)
    {
        const int8_t l_code = int8_t(p_row[l_at++]);
        if (l_code >= 0)
        {
            l_made += uint64_t(l_code) + 1;
            l_at += size_t(l_code) + 1;
        }
        else if (l_code != -128)
        {
            l_made += uint64_t(1 - l_code);
            ++l_at;
        }
        if (l_at > p_count || l_made > p_rowBytes)
        {
            return false;
        }
    }
    return l_made == p_rowBytes;
}

// FreeImage trusts a PSD's header and the lengths and runs of its pixel data: a depth the format does
// not have, or rows cut short or packed past their end, make it copy outside its buffers. Only the
// format's own values are read (version 1 or 2, 1 to 56 channels, enough of them for the colour mode, a
// depth of 1 for bitmaps only, else 8, 16 or 32), every section must lie in the file, and the merged
// picture's rows must be there whole, raw or run-length coded.
bool IsPsdSound(const String& p_path)
{
    File l_file(p_path, File::eRead | File::eBinary);
    const int64_t l_length = l_file.GetLength();
    if (l_length < 26)
    {
        return false;
    }
    std::vector<uint8_t> l_bytes(size_t(l_length), 0);
    if (l_file.ReadArray(l_bytes.data(), l_bytes.size()) != l_bytes.size() ||
        std::memcmp(l_bytes.data(), "8BPS", 4) != 0)
    {
        return false;
    }
    const uint8_t* l_header = l_bytes.data();
    const uint16_t l_version = Be16(l_header + 4);
    const uint64_t l_channels = Be16(l_header + 12);
    const uint64_t l_height = Be32(l_header + 14);
    const uint64_t l_width = Be32(l_header + 18);
    const uint16_t l_depth = Be16(l_header + 22);
    const uint16_t l_mode = Be16(l_header + 24);
    // Bitmap, greyscale, indexed, RGB, CMYK, multichannel, duotone, Lab.
    const uint16_t l_leastChannels[10] = {1, 1, 1, 3, 4, 0, 0, 1, 1, 3};
    if ((l_version != 1 && l_version != 2) || l_channels > 56 || l_mode >= 10 ||
        l_leastChannels[l_mode] == 0 || l_channels < l_leastChannels[l_mode] ||
        !(l_depth == 1 ? l_mode == 0 : l_mode != 0 && (l_depth == 8 || l_depth == 16 || l_depth == 32)))
    {
        return false;
    }
    const bool l_large = l_version == 2;
    const uint64_t l_size = l_bytes.size();
    uint64_t l_at = 26;
    // The colour mode data, the image resources, then the layers, whose length takes 8 bytes in a large
    // document.
    for (const unsigned int l_lengthBytes : {4u, 4u, l_large ? 8u : 4u})
    {
        if (l_size - l_at < l_lengthBytes)
        {
            return false;
        }
        uint64_t l_section = Be32(l_header + l_at);
        if (l_lengthBytes == 8)
        {
            l_section = (l_section << 32) | Be32(l_header + l_at + 4);
        }
        l_at += l_lengthBytes;
        if (l_section > l_size - l_at)
        {
            return false;
        }
        l_at += l_section;
    }
    if (l_size - l_at < 2)
    {
        return false;
    }
    const uint16_t l_compression = Be16(l_header + l_at);
    l_at += 2;
    const uint64_t l_rows = l_channels * l_height;
    const uint64_t l_rowBytes = (l_width * l_depth + 7) / 8;
    if (l_compression == 0)
    {
        return l_rowBytes * l_rows <= l_size - l_at;
    }
    const uint64_t l_countBytes = l_large ? 4 : 2;
    if (l_compression != 1 || l_rows * l_countBytes > l_size - l_at)
    {
        return false;
    }
    uint64_t l_row = l_at + l_rows * l_countBytes;
    for (uint64_t l_index = 0; l_index < l_rows; ++l_index)
    {
        const uint8_t* l_count = l_header + l_at + l_index * l_countBytes;
        const uint64_t l_packed = l_large ? Be32(l_count) : Be16(l_count);
        if (l_packed > l_size - l_row || !IsPackedRowSound(l_header + l_row, size_t(l_packed), l_rowBytes))
        {
            return false;
        }
        l_row += l_packed;
    }
    return true;
}

// FreeImage reads the header alone for the other formats.
bool ReadHeader(FREE_IMAGE_FORMAT p_format, const String& p_path, Header& p_header)
{
    if (p_format == FIF_GIF)
    {
        return ReadGifHeader(p_path, p_header);
    }
    if (p_format == FIF_DDS)
    {
        return ReadDdsHeader(p_path, p_header);
    }
    if (p_format == FIF_TARGA)
    {
        return ReadTgaHeader(p_path, p_header);
    }
    if (p_format == FIF_PSD && !IsPsdSound(p_path))
    {
        return false;
    }
    fipImage l_header;
    if (!FreeImage_FIFSupportsNoPixels(p_format) ||
        !l_header.load(p_format, p_path.c_str(), FIF_LOAD_NOPIXELS))
    {
        return false;
    }
    p_header.m_width = l_header.getWidth();
    p_header.m_height = l_header.getHeight();
    p_header.m_type = l_header.getImageType();
    // FreeImage decodes these cut short as if the rest of their pixels were there.
    if (p_format == FIF_BMP)
    {
        p_header.m_leastFileSize = LeastBmpFileSize(p_path, p_header);
    }
    else if (p_format == FIF_PBM || p_format == FIF_PBMRAW || p_format == FIF_PGM || p_format == FIF_PGMRAW ||
             p_format == FIF_PPM || p_format == FIF_PPMRAW)
    {
        p_header.m_leastFileSize = LeastPnmFileSize(p_path, p_header);
    }
    return true;
}

bool WithinLimits(unsigned int p_width, unsigned int p_height)
{
    return p_width <= ImageLoader::MaxSide && p_height <= ImageLoader::MaxSide &&
           uint64_t(p_width) * p_height * 4 <= ImageLoader::MaxPixelBytes;
}

// The pixel types FreeImage turns into 32 bits.
bool HasThirtyTwoBitForm(FREE_IMAGE_TYPE p_type)
{
    return p_type == FIT_BITMAP || p_type == FIT_RGB16 || p_type == FIT_RGBA16;
}

// FreeImage keeps the rows bottom first, each padded to its pitch, with its own channel order.
std::unique_ptr<Buffer<unsigned char>> CopyPixels(const fipImage& p_image, unsigned int p_width,
                                                  unsigned int p_height)
{
    const BYTE* l_bits = p_image.accessPixels();
    const unsigned int l_pitch = p_image.getScanWidth();
    if (!l_bits || l_pitch < p_width * 4)
    {
        return nullptr;
    }
    auto l_pixels = std::make_unique<Buffer<unsigned char>>();
    l_pixels->InitialiseBuffer(p_width * p_height * 4, 0);
    if (l_pixels->GetSize() == 0)
    {
        return nullptr;
    }
    for (unsigned int l_y = 0; l_y < p_height; ++l_y)
    {
        const BYTE* l_pixel = l_bits + size_t(l_y) * l_pitch;
        for (unsigned int l_x = 0; l_x < p_width; ++l_x, l_pixel += 4)
        {
            l_pixels->Add(l_pixel[FI_RGBA_RED]);
            l_pixels->Add(l_pixel[FI_RGBA_GREEN]);
            l_pixels->Add(l_pixel[FI_RGBA_BLUE]);
            l_pixels->Add(l_pixel[FI_RGBA_ALPHA]);
        }
    }
    return l_pixels;
}

String SizeText(unsigned int p_width, unsigned int p_height)
{
    return std::to_string(p_width) + " x " + std::to_string(p_height);
}
} // namespace

Velmor::Templates::SharedPtr<Image> ImageLoader::LoadFromFile(const String& p_path)
{
    String l_reason;
    return LoadFromFile(p_path, l_reason);
}

Velmor::Templates::SharedPtr<Image> ImageLoader::LoadFromFile(const String& p_path, String& p_reason)
{
    const auto l_refuse = [&p_reason](const String& p_why)
    {
        p_reason = p_why;
        return Velmor::Templates::SharedPtr<Image>();
    };
    String l_path = p_path;
    l_path.Replace("\\", "/");
    // A pipe or a device would be read without end.
    if (!Velmor::Utils::File::RegularFileExists(l_path))
    {
        return l_refuse("no such file");
    }
    const FREE_IMAGE_FORMAT l_format = TextureFormatOf(l_path.c_str());
    if (l_format == FIF_UNKNOWN)
    {
        return l_refuse(
            "not a picture in a texture format (BMP, PNG, JPEG, TGA, GIF, TIFF, DDS, PSD, PBM, PGM, "
            "PPM)");
    }
    const String l_formatName = FreeImage_GetFormatFromFIF(l_format);
    Header l_header;
    if (!ReadHeader(l_format, l_path, l_header))
    {
        return l_refuse("the " + l_formatName + " header cannot be read");
    }
    if (l_header.m_width == 0 || l_header.m_height == 0)
    {
        return l_refuse("the " + l_formatName + " header gives no pixels");
    }
    if (!WithinLimits(l_header.m_width, l_header.m_height))
    {
        return l_refuse("a " + l_formatName + " picture of " + SizeText(l_header.m_width, l_header.m_height) +
                        " pixels, beyond " + std::to_string(MaxSide) + " a side or " +
                        std::to_string(MaxPixelBytes) + " bytes in 32 bits");
    }
    std::error_code l_error;
    if (l_header.m_leastFileSize > std::filesystem::file_size(Velmor::Utils::FileSystemPath(l_path), l_error))
    {
        return l_refuse("the " + l_formatName + " file holds less than its " +
                        SizeText(l_header.m_width, l_header.m_height) + " pixels need");
    }
    if (!HasThirtyTwoBitForm(l_header.m_type))
    {
        return l_refuse("a " + l_formatName + " picture with no 32-bit form");
    }
    fipImage l_image;
    if (!l_image.load(l_format, l_path.c_str(), 0))
    {
        return l_refuse("the " + l_formatName + " picture does not decode");
    }
    // The header's size is what the limits were checked on: a picture that decodes to another size is
    // not converted.
    const unsigned int l_width = l_image.getWidth();
    const unsigned int l_height = l_image.getHeight();
    if (l_width != l_header.m_width || l_height != l_header.m_height)
    {
        return l_refuse("the " + l_formatName + " picture decodes to " + SizeText(l_width, l_height) +
                        " pixels, its header gives " + SizeText(l_header.m_width, l_header.m_height));
    }
    // A conversion that fails leaves the picture as it was.
    if (!HasThirtyTwoBitForm(l_image.getImageType()) || !l_image.convertTo32Bits() ||
        l_image.getImageType() != FIT_BITMAP || l_image.getBitsPerPixel() != 32)
    {
        return l_refuse("a " + l_formatName + " picture with no 32-bit form");
    }
    std::unique_ptr<Buffer<unsigned char>> l_pixels = CopyPixels(l_image, l_width, l_height);
    if (!l_pixels)
    {
        return l_refuse("the " + l_formatName + " picture's pixels cannot be copied");
    }
    Velmor::Templates::SharedPtr<Image> l_result(new Image(p_path, l_pixels.release()));
    l_result->SetWidth(int(l_width));
    l_result->SetHeight(int(l_height));
    return l_result;
}
} // namespace Velmor::Resource
