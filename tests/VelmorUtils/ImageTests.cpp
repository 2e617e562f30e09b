/*
 * Checks how picture files become images of four bytes per pixel, red first and bottom row first,
 * and how the image manager shares them by name. Good pictures are written through FreeImage or
 * assembled byte by byte, then loaded and compared. The hostile ones are small files whose headers
 * claim too much or break off, and each must give no image, an exact reason and no manager entry.
 * The manager is state shared by the whole process, so the fixture clears it before and after each
 * test. The last tests cover use counts shared between copies and the default loaders that refuse
 * by throwing.
 */
#include "TemporaryFolder.h"

#include <VelmorUtils/Image.h>
#include <VelmorUtils/ImageLoader.h>
#include <VelmorUtils/ImageManager.h>
#include <VelmorUtils/Resource.h>
#include <VelmorUtils/ResourceLoader.h>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Velmor::String;
using Velmor::Resource::Image;
using Velmor::Resource::ImageLoader;
using Velmor::Resource::ImageManager;
using Velmor::Resource::Resource;
using Velmor::Resource::ResourceLoader;
using Velmor::Resource::ResourceLoadingError;
using Velmor::Templates::SharedPtr;

using Bytes = std::vector<unsigned char>;

namespace
{
// Writes a picture through FreeImage from its scanlines as FreeImage keeps them (bottom row first, its
// own channel order), each given without the padding of its pitch.
void SavePicture(const std::string& p_path, FREE_IMAGE_FORMAT p_format, FREE_IMAGE_TYPE p_type,
                 unsigned int p_width, unsigned int p_bpp, const std::vector<Bytes>& p_scanlines)
{
    // The height is the number of scanlines given, so the caller passes no separate height that
    // could disagree with them.
    FIBITMAP* l_bitmap = FreeImage_AllocateT(p_type, p_width, unsigned(p_scanlines.size()), p_bpp);
    // A failed ASSERT returns from this helper only, not from the test that called it, and it
    // needs the helper to return void.
    ASSERT_NE(l_bitmap, nullptr);
    for (unsigned int l_y = 0; l_y < p_scanlines.size(); ++l_y)
    {
        // FreeImage pads each row to its pitch. A row given here may be shorter than that, but a
        // longer one would spill into the next row or past the bitmap.
        ASSERT_LE(p_scanlines[l_y].size(), FreeImage_GetPitch(l_bitmap));
        std::memcpy(FreeImage_GetScanLine(l_bitmap, l_y), p_scanlines[l_y].data(), p_scanlines[l_y].size());
    }
    // The result is kept until the bitmap is freed, because the ASSERT after it may return at
    // once.
    const BOOL l_saved = FreeImage_Save(p_format, l_bitmap, p_path.c_str(), 0);
    FreeImage_Unload(l_bitmap);
    ASSERT_TRUE(l_saved);
}

Bytes PixelsOf(const Image& p_image)
{
    // The first factor is widened before the multiplication, so the byte count of a large picture
    // is not computed in int.
    return Bytes(p_image.GetBuffer(),
                 p_image.GetBuffer() + size_t(p_image.GetWidth()) * p_image.GetHeight() * 4);
}

class ImageTest : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        // Images left by an earlier test would otherwise be served by name without reading this
        // test's files.
        ImageManager::Clear();
    }

    void TearDown() override
    {
        ImageManager::Clear();
        TemporaryFolder::TearDown();
    }

    // Two pixels whose FreeImage bytes (blue, green, red, alpha) are (10, 20, 30, 255) and (1, 2, 3, 4).
    std::string TwoPixels(const std::string& p_name = "two-pixels.png")
    {
        const std::string l_path = PathOf(p_name);
        // One row of 2 pixels at 32 bits, which is 8 bytes.
        SavePicture(l_path, FIF_PNG, FIT_BITMAP, 2, 32, {{10, 20, 30, 255, 1, 2, 3, 4}});
        return l_path;
    }
};
} // namespace

TEST_F(ImageTest, PixelsAreRedGreenBlueAlpha)
{
    // A back slash is read as a folder separator; the image keeps the path as given.
    const String l_path = m_folder.string() + "\\two-pixels.png";
    TwoPixels();
    const SharedPtr<Image> l_image = ImageLoader::LoadFromFile(l_path);
    ASSERT_FALSE(l_image.null());
    EXPECT_EQ(l_image->GetWidth(), 2);
    EXPECT_EQ(l_image->GetHeight(), 1);
    // Blue and red change places: the stored 10, 20, 30, 255 is read as 30, 20, 10, 255. Green and
    // alpha stay where they are.
    EXPECT_EQ(PixelsOf(*l_image), (Bytes{30, 20, 10, 255, 3, 2, 1, 4}));
    EXPECT_EQ(l_image->GetPath(), l_path);
    // Only the manager gives a name. An image straight from the loader has none, and starts with
    // one use.
    EXPECT_EQ(l_image->GetName(), "");
    EXPECT_EQ(l_image->GetUseCount(), 1);
}

TEST_F(ImageTest, RowsComeBottomFirst)
{
    // A binary PPM lists its rows top first: (10, 11, 12) above (1, 2, 3).
    WriteBytes(PathOf("column.ppm"), std::string("P6\n1 2\n255\n") + "\x0a\x0b\x0c" + "\x01\x02\x03");
    const SharedPtr<Image> l_image = ImageLoader::LoadFromFile(PathOf("column.ppm"));
    ASSERT_FALSE(l_image.null());
    EXPECT_EQ(l_image->GetWidth(), 1);
    EXPECT_EQ(l_image->GetHeight(), 2);
    // The lower row (1, 2, 3) comes first, and each pixel gains an alpha of 255 because the format
    // stores none.
    EXPECT_EQ(PixelsOf(*l_image), (Bytes{1, 2, 3, 255, 10, 11, 12, 255}));
}

TEST_F(ImageTest, PaddedTwentyFourBitRowsAreConverted)
{
    // Rows of three 24-bit pixels take 9 bytes, padded to 12 in FreeImage and in the file.
    SavePicture(PathOf("odd-width.bmp"), FIF_BMP, FIT_BITMAP, 3, 24,
                {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 12, 13, 14, 15, 16, 17, 18, 19}});
    const SharedPtr<Image> l_image = ImageLoader::LoadFromFile(PathOf("odd-width.bmp"));
    ASSERT_FALSE(l_image.null());
    EXPECT_EQ(l_image->GetWidth(), 3);
    EXPECT_EQ(l_image->GetHeight(), 2);
    // The result has 3 x 4 = 12 bytes per row and 24 in all. Padding taken for pixels would shift
    // the second row, which should start at 13, 12, 11.
    EXPECT_EQ(PixelsOf(*l_image), (Bytes{3,  2,  1,  255, 6,  5,  4,  255, 9,  8,  7,  255,
                                         13, 12, 11, 255, 16, 15, 14, 255, 19, 18, 17, 255}));
}

TEST_F(ImageTest, PicturesThatDoNotDecodeGiveNoImage)
{
    // A well-formed greyscale PNG with two samples of 16 bits in each row. It is refused like the
    // damaged files.
    SavePicture(PathOf("grey16.png"), FIF_PNG, FIT_UINT16, 2, 16, {{0x00, 0x10, 0xff, 0xff}, {1, 2, 3, 4}});
    Bytes l_noise(16 * 16 * 3);
    for (size_t i = 0; i < l_noise.size(); ++i)
    {
        // The values run 0, 138, 25 and so on, always below 251, so neighbouring pixels differ.
        l_noise[i] = static_cast<unsigned char>(i * 7919 % 251);
    }
    SavePicture(PathOf("noise.png"), FIF_PNG, FIT_BITMAP, 16, 24,
                std::vector<Bytes>(16, Bytes(l_noise.begin(), l_noise.begin() + 48)));
    const std::string l_png = ReadBytes(PathOf("noise.png"));
    // Half of a good file: its beginning is right and the rest is absent.
    WriteBytes(PathOf("truncated.png"), l_png.substr(0, l_png.size() / 2));
    // The right PNG signature followed by bytes that form no chunk, so recognising the format is
    // not enough to load it.
    WriteBytes(PathOf("garbage.png"), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x5a'));

    const char* const l_cases[] = {"grey16.png", "truncated.png", "garbage.png", "missing.png"};
    for (const char* l_name : l_cases)
    {
        EXPECT_TRUE(ImageLoader::LoadFromFile(PathOf(l_name)).null()) << l_name;
        EXPECT_TRUE(ImageManager::LoadImage(l_name, PathOf(l_name)).null()) << l_name;
        // A failed load must not leave an entry behind, or later requests for the name would find
        // it.
        EXPECT_FALSE(ImageManager::HasElement(l_name)) << l_name;
    }
    // The uncut picture loads, so its truncated twin was refused for the cut and not for its
    // content.
    EXPECT_FALSE(ImageLoader::LoadFromFile(PathOf("noise.png")).null());
}

namespace
{
// A file of texture format written by FreeImage and read back: a 24-bit picture of 3 x 2, or an 8-bit
// greyscale one for GIF.
struct FormatCase
{
    // Serves as both the file's extension and the name of the test, so it must be unique and hold
    // only letters, digits and underscores.
    const char* m_name;
    FREE_IMAGE_FORMAT m_format;
    // 8 selects the greyscale picture with the added comment; 24 selects the colour picture.
    unsigned int m_bpp;
    // False for JPEG, whose pixels change when saved: only the size of the image is then compared.
    bool m_bLossless;
    // The file's bytes, for a format FreeImage writes with a leak of its own.
    std::string (*m_handMade)();
};

// googletest calls this to show a parameter; without it, a failure would print the raw bytes of
// the struct.
void PrintTo(const FormatCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class TextureFormat : public ImageTest, public ::testing::WithParamInterface<FormatCase>
{
};

// A comment before the first image: what the GIF header walk must step over.
std::string WithGifComment(const std::string& p_gif)
{
    // Byte 10 follows the 6-byte signature and two 16-bit screen sizes. A shorter file makes at()
    // throw.
    const unsigned char l_flags = static_cast<unsigned char>(p_gif.at(10));
    // The top bit says whether a colour table follows, and the low three bits give its size. With
    // flags of 0xf7 that is 3 << 8 = 768 bytes, or 256 colours of 3 bytes.
    const size_t l_colours = (l_flags & 0x80) != 0 ? size_t(3) << ((l_flags & 7) + 1) : 0;
    // The comment goes in after the 13 bytes of signature and screen data and the colour table. It
    // takes 7 bytes: two of marker, a length of 3, the text and a closing zero. The literal is
    // split after \x03 because "abc" would otherwise be read as more hex digits.
    return p_gif.substr(0, 13 + l_colours) +
           std::string("\x21\xfe\x03"
                       "abc"
                       "\x00",
                       7) +
           p_gif.substr(13 + l_colours);
}
std::string Be16(unsigned int p_value)
{
    // The high byte comes first: 0x1234 gives 12 34.
    return {char((p_value >> 8) & 0xff), char(p_value & 0xff)};
}

// The 3 x 2 picture of the 24-bit cases in Photoshop's form: rows top first, one plane per channel.
std::string HandMadePsd()
{
    // Each size is a 32-bit number, written as two zero bytes and a 16-bit value: height 2, then
    // width 3. The 12 zeros are the lengths of three empty sections, and the 0 after them means
    // uncompressed rows. The red plane starts with 23 41 5f, or 35, 65, 95, the reds of the upper
    // row, and 1e 3c 5a, or 30, 60, 90, the lower row, which the image lists first.
    return "8BPS" + Be16(1) + std::string(6, '\0') + Be16(3) + std::string(2, '\0') + Be16(2) +
           std::string(2, '\0') + Be16(3) + Be16(8) + Be16(3) + std::string(12, '\0') + Be16(0) +
           std::string("\x23\x41\x5f\x1e\x3c\x5a", 6) + std::string("\x19\x37\x55\x14\x32\x50", 6) +
           std::string("\x0f\x2d\x4b\x0a\x28\x46", 6);
}
// The same as a Targa file without the footer that signs it: recognised by its header fields alone.
std::string HandMadeTga()
{
    // The header takes 3 + 9 + 6 = 18 bytes: image type 2, width 3, height 2 and 0x18 = 24 bits
    // per pixel. The pixels start with 0a 14 1e, or blue 10, green 20, red 30, with the bottom row
    // first.
    return std::string("\x00\x00\x02", 3) + std::string(9, '\0') +
           std::string("\x03\x00\x02\x00\x18\x00", 6) +
           std::string("\x0a\x14\x1e\x28\x32\x3c\x46\x50\x5a\x0f\x19\x23\x2d\x37\x41\x4b\x55\x5f", 18);
}
} // namespace

TEST_P(TextureFormat, Loads)
{
    const FormatCase& l_case = GetParam();
    const std::string l_path = PathOf(std::string("picture.") + l_case.m_name);
    Bytes l_expected;
    if (l_case.m_bpp == 8)
    {
        SavePicture(l_path, l_case.m_format, FIT_BITMAP, 3, 8, {{1, 2, 3}, {4, 5, 6}});
        // The file is rewritten with a comment block in front of its image, which plain FreeImage
        // output does not exercise.
        WriteBytes(l_path, WithGifComment(ReadBytes(l_path)));
        // A grey value is copied into all three colours, so the stored 1 becomes 1, 1, 1, 255.
        l_expected = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5, 255, 6, 6, 6, 255};
    }
    else
    {
        if (l_case.m_handMade)
        {
            WriteBytes(l_path, l_case.m_handMade());
        }
        else
        {
            SavePicture(l_path, l_case.m_format, FIT_BITMAP, 3, 24,
                        {{10, 20, 30, 40, 50, 60, 70, 80, 90}, {15, 25, 35, 45, 55, 65, 75, 85, 95}});
        }
        // The written and hand-made files hold the same picture, so one expectation serves them
        // all.
        l_expected = {30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255,
                      35, 25, 15, 255, 65, 55, 45, 255, 95, 85, 75, 255};
    }
    String l_reason;
    const SharedPtr<Image> l_image = ImageLoader::LoadFromFile(l_path, l_reason);
    ASSERT_FALSE(l_image.null()) << l_reason;
    EXPECT_EQ(l_image->GetWidth(), 3);
    EXPECT_EQ(l_image->GetHeight(), 2);
    if (l_case.m_bLossless)
    {
        EXPECT_EQ(PixelsOf(*l_image), l_expected);
    }
}

// The extension "unsigned_tga" belongs to no format, so that file can be recognised only by its
// content. The lambda turns m_name into the test's name.
INSTANTIATE_TEST_SUITE_P(Image, TextureFormat,
                         ::testing::Values(FormatCase{"png", FIF_PNG, 24, true, nullptr},
                                           FormatCase{"bmp", FIF_BMP, 24, true, nullptr},
                                           FormatCase{"tga", FIF_TARGA, 24, true, nullptr},
                                           FormatCase{"unsigned_tga", FIF_TARGA, 24, true, HandMadeTga},
                                           FormatCase{"tif", FIF_TIFF, 24, true, nullptr},
                                           FormatCase{"psd", FIF_PSD, 24, true, HandMadePsd},
                                           FormatCase{"ppm", FIF_PPMRAW, 24, true, nullptr},
                                           FormatCase{"gif", FIF_GIF, 8, true, nullptr},
                                           FormatCase{"jpg", FIF_JPEG, 24, false, nullptr}),
                         [](const ::testing::TestParamInfo<FormatCase>& p_info)
                         { return p_info.param.m_name; });

namespace
{
// The low byte comes first: 0x1234 gives 34 12. Higher bits are dropped, so the value must stay
// below 65536.
std::string Le16(unsigned int p_value)
{
    return {char(p_value & 0xff), char((p_value >> 8) & 0xff)};
}

// The low half goes first, each half in its own low-first order: 124 gives 7c 00 00 00.
std::string Le32(uint32_t p_value)
{
    return Le16(p_value & 0xffff) + Le16(p_value >> 16);
}

std::string Be32(uint32_t p_value)
{
    return {char(p_value >> 24), char((p_value >> 16) & 0xff), char((p_value >> 8) & 0xff),
            char(p_value & 0xff)};
}

// A DDS file of uncompressed 32-bit pixels: the surface description, then the pixels.
std::string Dds(uint32_t p_width, uint32_t p_height, const std::string& p_pixels)
{
    // The height stands before the width in this header. The first 4 bytes are the signature; the
    // 124 announced after it are 28 of numbers, 44 reserved, 32 of pixel format and 20 of
    // capabilities.
    std::string l_file = "DDS " + Le32(124) + Le32(0x100f) + Le32(p_height) + Le32(p_width) +
                         Le32(p_width * 4) + Le32(0) + Le32(0) + std::string(44, '\0');
    // The pixel format: red, green, blue and alpha masks.
    l_file += Le32(32) + Le32(0x41) + Le32(0) + Le32(32) + Le32(0x00ff0000) + Le32(0x0000ff00) +
              Le32(0x000000ff) + Le32(0xff000000);
    // These last 20 bytes complete the 128 that come before the pixels. Read low byte first, the
    // red mask picks the third byte of a pixel, so pixels are stored blue, green, red, alpha.
    l_file += Le32(0x1000) + std::string(16, '\0');
    return l_file + p_pixels;
}

// The checksum that PNG stores after each chunk, worked out bit by bit. It starts from all ones
// and is inverted at the end.
uint32_t Crc32(const std::string& p_bytes)
{
    uint32_t l_crc = 0xffffffffu;
    for (const char l_byte : p_bytes)
    {
        // Without the cast, a byte such as 0x89 could be extended with its sign to 0xffffff89 and
        // disturb the upper bits.
        l_crc ^= static_cast<unsigned char>(l_byte);
        for (int l_bit = 0; l_bit < 8; ++l_bit)
        {
            // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
            // applied only when the bit shifted out was 1.
            l_crc = (l_crc >> 1) ^ (0xedb88320u & (0u - (l_crc & 1u)));
        }
    }
    return ~l_crc;
}

std::string PngChunk(const std::string& p_type, const std::string& p_data)
{
    // The length counts the data alone, while the checksum covers the type and the data. An empty
    // IEND chunk is thus 00 00 00 00, "IEND", ae 42 60 82.
    return Be32(uint32_t(p_data.size())) + p_type + p_data + Be32(Crc32(p_type + p_data));
}

// A PNG whose header gives the size, with an empty image after it.
std::string Png(uint32_t p_width, uint32_t p_height)
{
    // The header chunk holds 13 bytes: two 32-bit sizes, then 8 bits per channel, colour type 6
    // (red, green, blue, alpha) and three zeros. Its checksum is right, so the size it claims is
    // what gets the file refused.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", Be32(p_width) + Be32(p_height) + std::string("\x08\x06\x00\x00\x00", 5)) +
           PngChunk("IDAT", "") + PngChunk("IEND", "");
}

// A GIF whose logical screen is 10 x 10 and whose one image, empty, has the size given.
std::string Gif(unsigned int p_width, unsigned int p_height)
{
    // The image block starts at 2c and carries its own size, which may exceed the screen's. A
    // check of the screen alone would pass 10 x 10 and miss an image of 60000 x 40000. The sizes
    // are 16-bit, so 65535 is the most this can express.
    return "GIF89a" + Le16(10) + Le16(10) + std::string(3, '\0') + "\x2c" + Le16(0) + Le16(0) +
           Le16(p_width) + Le16(p_height) + std::string("\x00\x02\x00\x3b", 4);
}

std::string Bmp(int32_t p_width, int32_t p_height)
{
    // 14 bytes of file header and 40 of picture header make the 54 given as both file size and
    // pixel offset, so no pixels follow. A 3 x 2 picture needs rows of 9 bytes padded to 12, or 24
    // bytes; the case that adds 23 is one short.
    return "BM" + Le32(54) + Le32(0) + Le32(54) + Le32(40) + Le32(uint32_t(p_width)) +
           Le32(uint32_t(p_height)) + Le16(1) + Le16(24) + std::string(24, '\0');
}

// A 4 x 3 RGB Photoshop file of three channels of p_depth bits, its sections empty, then its pixel data
// as p_compression codes it.
std::string Psd(unsigned int p_depth, unsigned int p_compression, const std::string& p_data)
{
    // Three channels of three rows of four samples: raw data at 8 bits takes 36 bytes, so the case
    // with 35 stops one byte early. The two values before the depth are the height 3 and the width
    // 4.
    return "8BPS" + Be16(1) + std::string(6, '\0') + Be16(3) + Be32(3) + Be32(4) + Be16(p_depth) + Be16(3) +
           std::string(12, '\0') + Be16(p_compression) + p_data;
}

// Nine run-length coded rows of four bytes, each "three times 7, then 9", their counts first.
std::string PackedRows(unsigned int p_lastCount, const std::string& p_lastRow)
{
    // All nine counts stand before the first row, so counts and rows are gathered apart and joined
    // at the end.
    std::string l_counts;
    std::string l_rows;
    for (int l_row = 0; l_row < 8; ++l_row)
    {
        l_counts += Be16(4);
        // fe is -2 as a signed byte and repeats the next byte 1 + 2 = 3 times; 00 copies one byte
        // as it is. The row therefore unpacks to 7, 7, 7, 9.
        l_rows += std::string("\xfe\x07\x00\x09", 4);
    }
    // Only the last row can vary, so a decoder gets through eight good rows first. A last row
    // starting with fc repeats 7 five times, past the width of 4. One starting with 03 announces
    // four plain bytes, more than its count of 3 can hold.
    return l_counts + Be16(p_lastCount) + l_rows + p_lastRow;
}

// A run-length encoded 4 x 3 Targa header of 16-bit pixels, with a colour map of p_mapLength 24-bit
// entries when p_mapType is 1, and a few bytes after it.
std::string Tga(char p_mapType, unsigned int p_mapLength, char p_idLength = 0)
{
    // The braces build the string from single characters, zeros included. A map of 0x1000 entries
    // of 3 bytes would need 12288 bytes, and an identification of 200 bytes is also more than the
    // 48 zeros and the footer after the header provide.
    return std::string{p_idLength, p_mapType, 10} + Le16(0) + Le16(p_mapLength) + "\x18" + Le16(0) + Le16(0) +
           Le16(4) + Le16(3) + std::string("\x10\x00", 2) + std::string(48, '\0');
}

// A Targa header of true-colour 24-bit pixels, plain (type 2) or run-length encoded (type 10), with
// p_bytes bytes after it.
std::string TgaPixels(char p_imageType, unsigned int p_width, unsigned int p_height, size_t p_bytes)
{
    // 100 x 100 plain pixels need 30000 bytes, so 29000 and the 26 of the footer fall short. One
    // run-length packet covers at most 128 pixels in 4 bytes, so 8192 x 8192 pixels need at least
    // 2 MB, against the 30 bytes given.
    return std::string{0, 0, p_imageType} + std::string(9, '\0') + Le16(p_width) + Le16(p_height) +
           std::string("\x18\x00", 2) + std::string(p_bytes, '\x01');
}

// What signs a Targa file, and makes FreeImage take it for one whatever its header holds.
const std::string g_tgaFooter = std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');

// The beginning of an OpenEXR file. The 18 is the size of the channel list, which is the "R" and
// the 17 zeros after it.
const std::string g_exr = std::string("\x76\x2f\x31\x01\x02\x00\x00\x00", 8) + "channels" +
                          std::string(1, '\0') + "chlist" + std::string(1, '\0') + Le32(18) + "R" +
                          std::string(17, '\0');

// The reason given when the content matches none of the listed formats, whatever the file's
// extension says.
const char* const g_formats =
    "not a picture in a texture format (BMP, PNG, JPEG, TGA, GIF, TIFF, DDS, PSD, PBM, PGM, "
    "PPM)";

std::string Beyond(const std::string& p_format, const std::string& p_size)
{
    // The byte limit equals 8192 x 8192 pixels of 4 bytes. One more row, 8192 x 8193, is refused
    // although both sides are under 16384, while exactly 8192 x 8192 passes here and is judged by
    // the amount of data in the file.
    return "a " + p_format + " picture of " + p_size +
           " pixels, beyond 16384 a side or 268435456 bytes in 32 bits";
}

struct HostileCase
{
    const char* m_name;
    // The extension need not fit the content: one case stores OpenEXR bytes under a .png name.
    const char* m_file;
    // Empty means that no file is written, which is how the missing file is tested.
    std::string m_bytes;
    // Compared as a whole, so a change to the loader's wording has to be made here too.
    std::string m_reason;
};

void PrintTo(const HostileCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class HostilePicture : public ImageTest, public ::testing::WithParamInterface<HostileCase>
{
};
} // namespace

TEST_F(ImageTest, ARunLengthCodedPsdIsRead)
{
    WriteBytes(PathOf("packed.psd"), Psd(8, 1, PackedRows(4, std::string("\xfe\x07\x00\x09", 4))));
    String l_reason;
    const SharedPtr<Image> l_image = ImageLoader::LoadFromFile(PathOf("packed.psd"), l_reason);
    ASSERT_FALSE(l_image.null()) << l_reason;
    EXPECT_EQ(l_image->GetWidth(), 4);
    EXPECT_EQ(l_image->GetHeight(), 3);
    Bytes l_row;
    // The three colour planes hold the same rows, so each value appears as red, green and blue of
    // one pixel, with alpha 255.
    for (const unsigned char l_value : {7, 7, 7, 9})
    {
        l_row.insert(l_row.end(), {l_value, l_value, l_value, 255});
    }
    Bytes l_pixels;
    for (int l_rowIndex = 0; l_rowIndex < 3; ++l_rowIndex)
    {
        l_pixels.insert(l_pixels.end(), l_row.begin(), l_row.end());
    }
    EXPECT_EQ(PixelsOf(*l_image), l_pixels);
}

TEST_F(ImageTest, ADdsPictureIsReadFromItsOwnHeader)
{
    WriteBytes(PathOf("two-pixels.dds"), Dds(2, 1, std::string("\x0a\x14\x1e\xff\x01\x02\x03\x04", 8)));
    String l_reason;
    const SharedPtr<Image> l_image = ImageLoader::LoadFromFile(PathOf("two-pixels.dds"), l_reason);
    ASSERT_FALSE(l_image.null()) << l_reason;
    EXPECT_EQ(l_image->GetWidth(), 2);
    EXPECT_EQ(l_image->GetHeight(), 1);
    // The bytes 0a 14 1e ff are blue 10, green 20, red 30 and alpha 255, and come out red first.
    EXPECT_EQ(PixelsOf(*l_image), (Bytes{30, 20, 10, 255, 3, 2, 1, 4}));
}

// Refused before any pixel is decoded or converted: no decoder allocates for the size a header claims,
// and none outside the texture formats runs.
TEST_P(HostilePicture, GivesNoImageAndSaysWhy)
{
    const HostileCase& l_case = GetParam();
    const std::string l_path = PathOf(l_case.m_file);
    if (!l_case.m_bytes.empty())
    {
        WriteBytes(l_path, l_case.m_bytes);
    }
    String l_reason;
    EXPECT_TRUE(ImageLoader::LoadFromFile(l_path, l_reason).null());
    EXPECT_EQ(l_reason, l_case.m_reason);
    // Cleared so that the text checked next must come from the manager and cannot be left over
    // from the loader.
    l_reason.clear();
    EXPECT_TRUE(ImageManager::LoadImage(l_path, l_path, l_reason).null());
    EXPECT_EQ(l_reason, l_case.m_reason);
    EXPECT_FALSE(ImageManager::HasElement(l_path));
}

// Cases of size, of missing data and of broken structure stand side by side, each with the reason
// that belongs to its stage. The lambda makes m_name the name of the test.
INSTANTIATE_TEST_SUITE_P(
    Image, HostilePicture,
    ::testing::Values(
        HostileCase{"GifImageOf60000By40000OnASmallScreen", "huge.gif", Gif(60000, 40000),
                    Beyond("GIF", "60000 x 40000")},
        HostileCase{"PngOf100000By100000", "huge.png", Png(100000, 100000), Beyond("PNG", "100000 x 100000")},
        HostileCase{"PngWiderThanTheLimit", "wide.png", Png(16385, 1), Beyond("PNG", "16385 x 1")},
        HostileCase{"PngOfMoreBytesThanTheLimit", "large.png", Png(8192, 8193), Beyond("PNG", "8192 x 8193")},
        HostileCase{"BmpOf100000By100000", "huge.bmp", Bmp(100000, 100000), Beyond("BMP", "100000 x 100000")},
        HostileCase{"DdsOf100000By100000", "huge.dds", Dds(100000, 100000, ""),
                    Beyond("DDS", "100000 x 100000")},
        HostileCase{"GifImageWithoutPixels", "empty.gif", Gif(0, 5), "the GIF header gives no pixels"},
        HostileCase{"GifCutInsideItsScreen", "cut.gif", "GIF89a\x0a", "the GIF header cannot be read"},
        HostileCase{"GifWithoutAnImage", "no-image.gif",
                    "GIF89a" + Le16(1) + Le16(1) + std::string(3, '\0') + "\x3b",
                    "the GIF header cannot be read"},
        HostileCase{"PngCutInsideItsHeader", "cut.png", Png(2, 2).substr(0, 20),
                    "the PNG header cannot be read"},
        HostileCase{"DdsCutInsideItsHeader", "cut.dds", Dds(2, 1, "").substr(0, 64), g_formats},
        HostileCase{"Exr", "picture.exr", g_exr, g_formats},
        HostileCase{"ExrNamedPng", "picture.png", g_exr, g_formats},
        HostileCase{"TgaColourMapPastTheEnd", "map.tga", Tga(1, 0x1000) + g_tgaFooter,
                    "the TARGA header cannot be read"},
        HostileCase{"TgaShorterThanItsPixels", "short.tga", TgaPixels(2, 100, 100, 29000) + g_tgaFooter,
                    "the TARGA file holds less than its 100 x 100 pixels need"},
        HostileCase{"RunLengthTgaOf8192By8192InAFewBytes", "bomb.tga",
                    TgaPixels(10, 8192, 8192, 30) + g_tgaFooter,
                    "the TARGA file holds less than its 8192 x 8192 pixels need"},
        HostileCase{"BmpHeaderOf4096By4096WithoutItsPixels", "bomb.bmp", Bmp(4096, 4096),
                    "the BMP file holds less than its 4096 x 4096 pixels need"},
        HostileCase{"BmpOneByteShortOfItsLastRow", "short.bmp", Bmp(3, 2) + std::string(23, '\x01'),
                    "the BMP file holds less than its 3 x 2 pixels need"},
        HostileCase{"BinaryPpmHeaderOf8192By8192", "bomb.ppm", "P6\n8192 8192\n255\n",
                    "the PBM file holds less than its 8192 x 8192 pixels need"},
        HostileCase{"BinaryPgmHeaderOf8192By8192", "bomb.pgm", "P5\n8192 8192\n255\n",
                    "the PBM file holds less than its 8192 x 8192 pixels need"},
        HostileCase{"BinaryPbmHeaderOf8192By8192", "bomb.pbm", "P4\n8192 8192\n",
                    "the PBM file holds less than its 8192 x 8192 pixels need"},
        HostileCase{"PsdOfADepthTheFormatHasNot", "depth.psd", Psd(15, 0, std::string(36, '\x01')),
                    "the PSD header cannot be read"},
        HostileCase{"PsdShorterThanItsRawRows", "short.psd", Psd(8, 0, std::string(35, '\x01')),
                    "the PSD header cannot be read"},
        HostileCase{"PsdRowCountsPastTheFile", "counts.psd", Psd(8, 1, Be16(4) + Be16(4)),
                    "the PSD header cannot be read"},
        HostileCase{"PsdRowPackedPastItsWidth", "wide-run.psd",
                    Psd(8, 1, PackedRows(4, std::string("\xfc\x07\x00\x09", 4))),
                    "the PSD header cannot be read"},
        HostileCase{"PsdRowPackedPastItsCount", "long-run.psd",
                    Psd(8, 1, PackedRows(3, std::string("\x03\x07\x07\x07", 4))),
                    "the PSD header cannot be read"},
        HostileCase{"DdsShorterThanItsPixels", "short.dds", Dds(100, 100, std::string(39999, '\x01')),
                    "the DDS file holds less than its 100 x 100 pixels need"},
        HostileCase{"TgaIdentificationPastTheEnd", "id.tga", Tga(0, 0, 200) + g_tgaFooter,
                    "the TARGA header cannot be read"},
        HostileCase{"Hdr", "picture.hdr",
                    "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 2\n" + std::string(16, '\x7f'), g_formats},
        HostileCase{"Missing", "missing.png", "", "no such file"}),
    [](const ::testing::TestParamInfo<HostileCase>& p_info) { return p_info.param.m_name; });

TEST_F(ImageTest, TheManagerSharesAnImageByName)
{
    const std::string l_path = TwoPixels();
    const SharedPtr<Image> l_first = ImageManager::LoadImage("wall", l_path);
    ASSERT_FALSE(l_first.null());
    EXPECT_EQ(l_first->GetName(), "wall");
    // Gone from the disk: the second request is served without decoding.
    std::filesystem::remove(l_path);
    const SharedPtr<Image> l_second = ImageManager::LoadImage("wall", l_path);
    EXPECT_EQ(l_second.get(), l_first.get());
    // Each request for the name counts as a use, so each needs its own Release. Copies of the
    // shared pointer do not replace these calls.
    EXPECT_EQ(l_first->GetUseCount(), 2);

    l_second->Release();
    EXPECT_TRUE(ImageManager::HasElement("wall"));
    // The second release brings the count to zero, and that removes the name from the manager.
    l_first->Release();
    EXPECT_FALSE(ImageManager::HasElement("wall"));

    SavePicture(l_path, FIF_PNG, FIT_BITMAP, 1, 32, {{5, 6, 7, 8}});
    const SharedPtr<Image> l_again = ImageManager::LoadImage("wall", l_path);
    ASSERT_FALSE(l_again.null());
    // l_first still holds the old image, so its address cannot have been reused, and a different
    // pointer means that the file was really read again.
    EXPECT_NE(l_again.get(), l_first.get());
    EXPECT_EQ(PixelsOf(*l_again), (Bytes{7, 6, 5, 8}));
    EXPECT_EQ(l_again->GetUseCount(), 1);
    EXPECT_EQ(ImageManager::GetElementByName("wall"), l_again);
}

TEST_F(ImageTest, ReleaseRemovesOnlyItsOwnEntry)
{
    const std::string l_path = TwoPixels();
    const SharedPtr<Image> l_managed = ImageManager::LoadImage("wall", l_path);
    const SharedPtr<Image> l_namesake = ImageLoader::LoadFromFile(l_path);
    ASSERT_FALSE(l_namesake.null());
    l_namesake->SetName("wall");
    // This image was never in the manager and only bears the same name. Its last release must
    // compare the image itself, or it would throw out the managed one.
    l_namesake->Release();
    EXPECT_EQ(ImageManager::GetElementByName("wall"), l_managed);
}

TEST_F(ImageTest, TheLastReleaseMayLetTheManagerFreeTheImage)
{
    // Only the raw pointer is kept: the temporary shared pointer is gone at the end of this
    // statement. The manager may then hold the last reference, so Release must not touch the
    // object after giving up its entry, and l_image may not be used afterwards.
    Image* l_image = ImageManager::LoadImage("wall", TwoPixels()).get();
    ASSERT_NE(l_image, nullptr);
    l_image->Release();
    EXPECT_FALSE(ImageManager::HasElement("wall"));
}

TEST(Resource, CopiesShareTheUseCount)
{
    // Held by pointer so that the original can be destroyed while its copies live on.
    auto l_original = std::make_unique<Resource>("mesh");
    const Resource l_copy(*l_original);
    Resource l_assigned("other");
    l_assigned = *l_original;
    EXPECT_EQ(l_assigned.GetName(), "mesh");
    // Neither copying nor assigning counts as a use; only Ref and Release change the number.
    EXPECT_EQ(l_copy.GetUseCount(), 1);

    l_original->Ref();
    EXPECT_EQ(l_copy.GetUseCount(), 2);
    l_original.reset();
    l_assigned.Release();
    // The count was 2 and the one Release makes it 1. Destroying the original took nothing off,
    // and the shared counter outlived it.
    EXPECT_EQ(l_copy.GetUseCount(), 1);

    l_assigned.SetName("renamed");
    // The name is each copy's own, unlike the use count.
    EXPECT_EQ(l_copy.GetName(), "mesh");
    EXPECT_EQ(Resource("mesh").GetUseCount(), 1);
}

// A host's own resource type.
namespace Host
{
// Declared in a named namespace because its full name, Host::Loaded, is part of the function name
// the exception must report.
class Loaded
{
};
} // namespace Host

namespace
{
using Host::Loaded;

struct LoaderCase
{
    // Makes the one call that is expected to throw, on a loader supplied by the test.
    std::function<void(ResourceLoader<Loaded>&)> m_call;
    const char* m_description;
    const char* m_function;
};
} // namespace

TEST(ResourceLoader, DefaultsRefuseWithTheirTexts)
{
    const LoaderCase l_cases[] = {
        {[](ResourceLoader<Loaded>& p_loader) { p_loader.LoadFromFile("a.vmsh"); },
         "Le loader enregistr\xc3\xa9 pour ce format ne prend pas en charge l'importation",
         "Velmor::Resource::ResourceLoader<class Host::Loaded>::LoadFromFile"},
        {[](ResourceLoader<Loaded>& p_loader)
         {
             Loaded l_loaded;
             p_loader.SaveToFile("a.vmsh", &l_loaded);
         },
         "Le loader enregistr\xc3\xa9 pour ce format ne prend pas en charge l'exportation",
         "Velmor::Resource::ResourceLoader<class Host::Loaded>::SaveToFile"},
    };
    for (const LoaderCase& l_case : l_cases)
    {
        ResourceLoader<Loaded> l_loader;
        try
        {
            l_case.m_call(l_loader);
            // Unlike FAIL, this does not leave the test, so the remaining case still runs.
            ADD_FAILURE() << "no exception for " << l_case.m_function;
        }
        catch (const ResourceLoadingError& l_error)
        {
            EXPECT_STREQ(l_error.what(), l_case.m_description);
            EXPECT_EQ(l_error.GetDescription(), l_case.m_description);
            EXPECT_EQ(l_error.GetFile(), "VelmorUtils/include/VelmorUtils/ResourceLoader.h");
            EXPECT_EQ(l_error.GetFunction(), l_case.m_function);
            // The exact line would change with each edit of the header, so it need only be
            // positive.
            EXPECT_GT(l_error.GetLine(), 0);
        }
    }
}
