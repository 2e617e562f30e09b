#pragma once

#include <VelmorUtils/Buffer.h>
#include <VelmorUtils/Resource.h>
#include <VelmorUtils/String.h>

#include <memory>

namespace Velmor::Resource
{
// The decoded pixels of one texture picture: 4 bytes a pixel (red, green, blue, alpha), left to right,
// rows bottom first with nothing between them.
class Image : public Resource
{
public:
    // Takes ownership of the pixels.
    Image(const String& p_path, Buffer<unsigned char>* p_pixels);
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetWidth(int p_width) { m_width = p_width; }
    void SetHeight(int p_height) { m_height = p_height; }
    unsigned char* GetBuffer() const { return m_pixels ? m_pixels->GetBuffer() : nullptr; }
    String GetPath() const { return m_path; }

    // The last user's release first takes the image out of the image manager, so that a later request
    // decodes the file again.
    void Release();

private:
    String m_path;
    std::unique_ptr<Buffer<unsigned char>> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
} // namespace Velmor::Resource
