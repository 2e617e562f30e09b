#pragma once

#include <VelmorUtils/Image.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <cstdint>

namespace Velmor::Resource
{
// Decodes picture files through FreeImage into 32-bit images. Only the common texture formats are
// decoded (BMP, PNG, JPEG, TGA, GIF, TIFF, DDS, PSD, PBM, PGM, PPM), and only once the file's header
// gives a size within the limits below, so that a hostile file reaches no other decoder and no
// decoder allocates or decodes more than a sane texture needs.
class ImageLoader
{
public:
    static constexpr unsigned int MaxSide = 16384;
    // The 32-bit copy: 8192 x 8192 pixels, or a larger side with fewer rows.
    static constexpr uint64_t MaxPixelBytes = uint64_t(1) << 28;

    // Empty when the file is not a picture in one of those formats, its size is beyond the limits, it
    // does not decode, or it has no 32-bit form (16-bit greyscale, floating point).
    static Velmor::Templates::SharedPtr<Image> LoadFromFile(const String& p_path);
    // The same; when the result is empty, p_reason says why, for the caller's log.
    static Velmor::Templates::SharedPtr<Image> LoadFromFile(const String& p_path, String& p_reason);
};
} // namespace Velmor::Resource
