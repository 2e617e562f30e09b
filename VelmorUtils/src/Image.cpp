#include <VelmorUtils/Image.h>
#include <VelmorUtils/ImageManager.h>

namespace Velmor::Resource
{
Image::Image(const String& p_path, Buffer<unsigned char>* p_pixels)
    : Resource(String()), m_path(p_path), m_pixels(p_pixels)
{
}

Image::~Image() = default;

void Image::Release()
{
    // Held until the count has dropped: the manager's reference may be the last one to this image.
    Velmor::Templates::SharedPtr<Image> l_entry;
    if (GetUseCount() == 1)
    {
        l_entry = ImageManager::GetElementByName(GetName());
        // Only this image's own entry: another image may carry the same name.
        if (l_entry.get() == this)
        {
            ImageManager::RemoveElement(GetName());
        }
    }
    Resource::Release();
}
} // namespace Velmor::Resource
