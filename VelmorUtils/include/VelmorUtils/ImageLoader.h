#pragma once

#include <VelmorUtils/Image.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor::Resource
{
// Decodes picture files through FreeImage into 32-bit images.
class ImageLoader
{
public:
    // Empty when the file cannot be decoded or has no 32-bit form (16-bit greyscale, floating point),
    // without a report of its own: the caller logs.
    static Velmor::Templates::SharedPtr<Image> LoadFromFile(const String& p_path);
};
} // namespace Velmor::Resource
