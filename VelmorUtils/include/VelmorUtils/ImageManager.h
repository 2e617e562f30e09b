#pragma once

#include <VelmorUtils/Image.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/UniqueManager.h>

namespace Velmor::Resource
{
// The process-wide images by name: every user of one name shares a single decoded image.
class ImageManager : public Velmor::Templates::UniqueManager<Image, ImageManager>
{
    friend class Velmor::Templates::UniqueManager<Image, ImageManager>;

public:
    // The image already held under p_name, with one more use; otherwise p_path decoded and kept under
    // p_name. Empty, adding nothing, when the file does not decode.
    static Velmor::Templates::SharedPtr<Image> LoadImage(const String& p_name, const String& p_path);
    // The same; when the result is empty, p_reason says why the file did not decode.
    static Velmor::Templates::SharedPtr<Image> LoadImage(const String& p_name, const String& p_path,
                                                         String& p_reason);

private:
    ImageManager() = default;
    ~ImageManager() = default;
};
} // namespace Velmor::Resource
