#include "TemporaryFolder.h"

#include <VelmorUtils/Image.h>
#include <VelmorUtils/ImageLoader.h>
#include <VelmorUtils/ImageManager.h>
#include <VelmorUtils/Resource.h>
#include <VelmorUtils/ResourceLoader.h>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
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
    FIBITMAP* l_bitmap = FreeImage_AllocateT(p_type, p_width, unsigned(p_scanlines.size()), p_bpp);
    ASSERT_NE(l_bitmap, nullptr);
    for (unsigned int l_y = 0; l_y < p_scanlines.size(); ++l_y)
    {
        ASSERT_LE(p_scanlines[l_y].size(), FreeImage_GetPitch(l_bitmap));
        std::memcpy(FreeImage_GetScanLine(l_bitmap, l_y), p_scanlines[l_y].data(), p_scanlines[l_y].size());
    }
    const BOOL l_saved = FreeImage_Save(p_format, l_bitmap, p_path.c_str(), 0);
    FreeImage_Unload(l_bitmap);
    ASSERT_TRUE(l_saved);
}

Bytes PixelsOf(const Image& p_image)
{
    return Bytes(p_image.GetBuffer(),
                 p_image.GetBuffer() + size_t(p_image.GetWidth()) * p_image.GetHeight() * 4);
}

class ImageTest : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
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
    EXPECT_EQ(PixelsOf(*l_image), (Bytes{30, 20, 10, 255, 3, 2, 1, 4}));
    EXPECT_EQ(l_image->GetPath(), l_path);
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
    EXPECT_EQ(PixelsOf(*l_image), (Bytes{3,  2,  1,  255, 6,  5,  4,  255, 9,  8,  7,  255,
                                         13, 12, 11, 255, 16, 15, 14, 255, 19, 18, 17, 255}));
}

TEST_F(ImageTest, PicturesThatDoNotDecodeGiveNoImage)
{
    SavePicture(PathOf("grey16.png"), FIF_PNG, FIT_UINT16, 2, 16, {{0x00, 0x10, 0xff, 0xff}, {1, 2, 3, 4}});
    Bytes l_noise(16 * 16 * 3);
    for (size_t i = 0; i < l_noise.size(); ++i)
    {
        l_noise[i] = static_cast<unsigned char>(i * 7919 % 251);
    }
    SavePicture(PathOf("noise.png"), FIF_PNG, FIT_BITMAP, 16, 24,
                std::vector<Bytes>(16, Bytes(l_noise.begin(), l_noise.begin() + 48)));
    const std::string l_png = ReadBytes(PathOf("noise.png"));
    WriteBytes(PathOf("truncated.png"), l_png.substr(0, l_png.size() / 2));
    WriteBytes(PathOf("garbage.png"), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x5a'));

    const char* const l_cases[] = {"grey16.png", "truncated.png", "garbage.png", "missing.png"};
    for (const char* l_name : l_cases)
    {
        EXPECT_TRUE(ImageLoader::LoadFromFile(PathOf(l_name)).null()) << l_name;
        EXPECT_TRUE(ImageManager::LoadImage(l_name, PathOf(l_name)).null()) << l_name;
        EXPECT_FALSE(ImageManager::HasElement(l_name)) << l_name;
    }
    EXPECT_FALSE(ImageLoader::LoadFromFile(PathOf("noise.png")).null());
}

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
    EXPECT_EQ(l_first->GetUseCount(), 2);

    l_second->Release();
    EXPECT_TRUE(ImageManager::HasElement("wall"));
    l_first->Release();
    EXPECT_FALSE(ImageManager::HasElement("wall"));

    SavePicture(l_path, FIF_PNG, FIT_BITMAP, 1, 32, {{5, 6, 7, 8}});
    const SharedPtr<Image> l_again = ImageManager::LoadImage("wall", l_path);
    ASSERT_FALSE(l_again.null());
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
    l_namesake->Release();
    EXPECT_EQ(ImageManager::GetElementByName("wall"), l_managed);
}

TEST_F(ImageTest, TheLastReleaseMayLetTheManagerFreeTheImage)
{
    Image* l_image = ImageManager::LoadImage("wall", TwoPixels()).get();
    ASSERT_NE(l_image, nullptr);
    l_image->Release();
    EXPECT_FALSE(ImageManager::HasElement("wall"));
}

TEST(Resource, CopiesShareTheUseCount)
{
    auto l_original = std::make_unique<Resource>("mesh");
    const Resource l_copy(*l_original);
    Resource l_assigned("other");
    l_assigned = *l_original;
    EXPECT_EQ(l_assigned.GetName(), "mesh");
    EXPECT_EQ(l_copy.GetUseCount(), 1);

    l_original->Ref();
    EXPECT_EQ(l_copy.GetUseCount(), 2);
    l_original.reset();
    l_assigned.Release();
    EXPECT_EQ(l_copy.GetUseCount(), 1);

    l_assigned.SetName("renamed");
    EXPECT_EQ(l_copy.GetName(), "mesh");
    EXPECT_EQ(Resource("mesh").GetUseCount(), 1);
}

// A host's own resource type.
namespace Host
{
class Loaded
{
};
} // namespace Host

namespace
{
using Host::Loaded;

struct LoaderCase
{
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
            ADD_FAILURE() << "no exception for " << l_case.m_function;
        }
        catch (const ResourceLoadingError& l_error)
        {
            EXPECT_STREQ(l_error.what(), l_case.m_description);
            EXPECT_EQ(l_error.GetDescription(), l_case.m_description);
            EXPECT_EQ(l_error.GetFile(), "VelmorUtils/include/VelmorUtils/ResourceLoader.h");
            EXPECT_EQ(l_error.GetFunction(), l_case.m_function);
            EXPECT_GT(l_error.GetLine(), 0);
        }
    }
}
