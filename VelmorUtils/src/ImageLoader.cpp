#include <VelmorUtils/ImageLoader.h>

#include <FreeImagePlus.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace Velmor::Resource
{
namespace
{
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
} // namespace

Velmor::Templates::SharedPtr<Image> ImageLoader::LoadFromFile(const String& p_path)
{
    String l_path = p_path;
    l_path.Replace("\\", "/");
    fipImage l_image(FIT_BITMAP, 0, 0, 0);
    if (!l_image.load(l_path.c_str(), 0))
    {
        return {};
    }
    // A 16-bit greyscale or floating-point picture has no 32-bit form: the conversion fails and leaves
    // the picture as it was.
    if (!l_image.convertTo32Bits() || l_image.getImageType() != FIT_BITMAP || l_image.getBitsPerPixel() != 32)
    {
        return {};
    }
    const unsigned int l_width = l_image.getWidth();
    const unsigned int l_height = l_image.getHeight();
    // The pixel bytes are counted by the buffer's unsigned 32-bit size.
    if (l_width == 0 || l_height == 0 ||
        uint64_t(l_width) * l_height * 4 > std::numeric_limits<unsigned int>::max())
    {
        return {};
    }
    std::unique_ptr<Buffer<unsigned char>> l_pixels = CopyPixels(l_image, l_width, l_height);
    if (!l_pixels)
    {
        return {};
    }
    Velmor::Templates::SharedPtr<Image> l_result(new Image(p_path, l_pixels.release()));
    l_result->SetWidth(int(l_width));
    l_result->SetHeight(int(l_height));
    return l_result;
}
} // namespace Velmor::Resource
