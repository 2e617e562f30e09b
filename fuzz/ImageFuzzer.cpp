#include "FuzzEngine.h"

#include <VelmorUtils/ImageLoader.h>

#include <cstddef>
#include <cstdint>
#include <string>

using Velmor::Resource::Image;
using Velmor::Resource::ImageLoader;

namespace
{
std::string g_folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = FuzzEngine::Start("ImageFuzzer");
    return 0;
}

// Any input decodes or is refused with a reason; what decodes is within the limits and its pixels are
// all there. The format is taken from the content alone, whatever the name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_input = g_folder + "/input";
    FuzzEngine::WriteInput(l_input, p_data, p_size);
    Velmor::String l_reason;
    const Velmor::Templates::SharedPtr<Image> l_image = ImageLoader::LoadFromFile(l_input, l_reason);
    if (l_image.null())
    {
        if (l_reason.empty())
        {
            FuzzEngine::Fail("ImageFuzzer", "a picture was refused without a reason");
        }
        return 0;
    }
    const uint64_t l_width = uint64_t(l_image->GetWidth());
    const uint64_t l_height = uint64_t(l_image->GetHeight());
    if (l_width == 0 || l_height == 0 || l_width > ImageLoader::MaxSide || l_height > ImageLoader::MaxSide ||
        l_width * l_height * 4 > ImageLoader::MaxPixelBytes || !l_image->GetBuffer())
    {
        FuzzEngine::Fail("ImageFuzzer", "a picture beyond the limits or without pixels was decoded");
    }
    // Every pixel byte is read, as the plug-in reads them: the sanitizer sees any that is missing.
    volatile unsigned char l_sink = 0;
    for (uint64_t l_byte = 0; l_byte < l_width * l_height * 4; ++l_byte)
    {
        l_sink = l_sink ^ l_image->GetBuffer()[l_byte];
    }
    return 0;
}
