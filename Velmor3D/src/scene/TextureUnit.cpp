/*
 * Joins an image, a colour, a mapping mode and a combining environment, and hands them to a
 * renderer. SetTexture2D marks the unit as textured but not initialised, and Initialise must run
 * after it before Apply and Remove reach the renderer. Write produces a text block while Read
 * takes a binary record, so the two do not form a pair.
 */
#include "BinaryReading.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/TextureRenderer.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <VelmorUtils/ImageManager.h>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Resource::ImageManager;
using Velmor::Utils::File;
using namespace Velmor3D::BinaryReading;

namespace Velmor3D
{
TextureUnit::TextureUnit() : m_pEnvironment(new TextureEnvironment) {}

TextureUnit::~TextureUnit() = default;

void TextureUnit::SetTexture2D(const String& p_path)
{
    // An empty path leaves the present image and flags as they are.
    if (p_path.empty())
    {
        return;
    }
    if (!m_pImage.null())
    {
        // Has to happen before the load, whose result overwrites the pointer to the former image.
        m_pImage->Release();
    }
    String l_reason;
    m_pImage = ImageManager::LoadImage(p_path, p_path, l_reason);
    if (m_pImage.null())
    {
        Log::LogMessage("TextureUnit :: SetTexture2D - can't load image " + p_path);
        Log::LogMessage("TextureUnit :: SetTexture2D - " + l_reason);
    }
    // Makes the next Initialise call the renderer again for the new image; until then Apply and
    // Remove do nothing.
    m_bTextureInitialised = false;
    m_bTextured = true;
    m_eTextureType = eTexture2D;
}

void TextureUnit::Initialise()
{
    if (!m_bTextured)
    {
        return;
    }
    if (m_eTextureType == eTexture2D && !m_bTextureInitialised)
    {
        m_pRenderer->Initialise();
    }
    m_bTextureInitialised = true;
}

void TextureUnit::Apply(eDRAW_TYPE)
{
    if (m_bTextured && m_bTextureInitialised)
    {
        m_pRenderer->Apply();
    }
}

void TextureUnit::Remove()
{
    if (m_bTextured && m_bTextureInitialised)
    {
        m_pRenderer->Remove();
    }
}

bool TextureUnit::Write(File& p_file) const
{
    // A unit without texture writes nothing and still reports success.
    if (!m_bTextured)
    {
        return true;
    }
    bool l_ok = p_file.WriteText("\t\ttexture_unit\n\t\t{\n") &&
                p_file.Print("\t\t\tcolour %f %f %f %f\n", m_primaryColour[0], m_primaryColour[1],
                             m_primaryColour[2], m_primaryColour[3]) &&
                p_file.Print("\t\t\tmap_type %i\n", int(m_eMapMode));
    if (l_ok && !m_pImage.null())
    {
        String l_path = m_pImage->GetPath();
        // The text uses forward slashes, so textures\wall.png is written as textures/wall.png.
        l_path.Replace("\\", "/");
        l_ok = p_file.WriteText("\t\t\timage " + l_path + "\n");
    }
    return l_ok && p_file.WriteText("\t\t}\n");
}

// A cleared flag is the whole record: nothing more is read and the unit stays as it was.
bool TextureUnit::Read(File& p_file)
{
    bool l_bTextured = false;
    if (!ReadFlag(p_file, l_bTextured))
    {
        return false;
    }
    if (!l_bTextured)
    {
        return true;
    }
    eDIMENSION l_eType = eTexture2D;
    Colour l_colour;
    eMAP_MODE l_eMapMode = eNormal;
    String l_path;
    if (!(ReadEnumeration(p_file, l_eType, eTexture3D) && l_colour.Read(p_file) &&
          ReadEnumeration(p_file, l_eMapMode, eSphereMap) && m_pEnvironment->Read(p_file) &&
          ReadText(p_file, l_path)))
    {
        return false;
    }
    // The colour and mapping mode are taken over only when the path, the last field, has been
    // read.
    m_primaryColour = l_colour;
    m_eMapMode = l_eMapMode;
    SetTexture2D(l_path);
    return true;
}

String TextureUnit::GetTexturePath() const
{
    // This getter and the three below go through _hasImage, so without an image they give an empty
    // path, 0 or null.
    return _hasImage() ? m_pImage->GetPath() : String();
}

unsigned int TextureUnit::GetWidth() const
{
    return _hasImage() ? unsigned(m_pImage->GetWidth()) : 0;
}

unsigned int TextureUnit::GetHeight() const
{
    return _hasImage() ? unsigned(m_pImage->GetHeight()) : 0;
}

const unsigned char* TextureUnit::GetImagePixels() const
{
    return _hasImage() ? m_pImage->GetBuffer() : nullptr;
}
} // namespace Velmor3D
