/*
 * Looks an image up by name first, and decodes and registers the file only when the name is
 * unknown.
 */
#include <VelmorUtils/ImageLoader.h>
#include <VelmorUtils/ImageManager.h>

namespace Velmor::Resource
{
Velmor::Templates::SharedPtr<Image> ImageManager::LoadImage(const String& p_name, const String& p_path)
{
    String l_reason;
    return LoadImage(p_name, p_path, l_reason);
}

Velmor::Templates::SharedPtr<Image> ImageManager::LoadImage(const String& p_name, const String& p_path,
                                                            String& p_reason)
{
    Velmor::Templates::SharedPtr<Image> l_image = GetElementByName(p_name);
    // A known name wins: p_path is not read, even if it differs, and p_reason stays untouched.
    if (!l_image.null())
    {
        l_image->Ref();
        return l_image;
    }
    l_image = ImageLoader::LoadFromFile(p_path, p_reason);
    if (!l_image.null())
    {
        l_image->SetName(p_name);
        AddElement(l_image);
    }
    return l_image;
}
} // namespace Velmor::Resource
