#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/scene/TextureEnvironment.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/Image.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <cstdint>

namespace Velmor3D
{
// One texture stage of a pass: an image shared through the image cache, the environment that combines it
// with the earlier stages, a primary colour and a texture-coordinate mapping mode.
class VELMOR3D_API TextureUnit : public Renderable<TextureUnit, TextureRenderer>
{
public:
    enum eDIMENSION
    {
        eTexture1D = 0,
        eTexture2D = 1,
        eTexture3D = 2,
    };

    enum eMAP_MODE
    {
        eNormal = 0,
        eReflexionMap = 1,
        eSphereMap = 2,
    };

    // An untextured unit's record is its textured flag alone.
    static constexpr uint32_t sm_minRecordSize = 1;

    TextureUnit();
    ~TextureUnit() override;

    // An empty path does nothing. Otherwise the previous image is released and the path (also its name
    // in the image cache) loaded; the unit is textured, and to be initialised again. An image that does
    // not load is logged and leaves the unit textured without an image.
    void SetTexture2D(const Velmor::String& p_path);
    // Creates the render system's texture once, for a textured unit.
    void Initialise();
    // Both only for a textured unit that was initialised.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;
    void Remove() override;

    // The texture_unit block of the text formats; an untextured unit writes nothing.
    bool Write(Velmor::Utils::File& p_file) const override;
    // The binary record of material files; a failed read leaves the colour, the mode and the image
    // unchanged.
    bool Read(Velmor::Utils::File& p_file) override;

    // Empty, 0 or null for a unit without an image.
    Velmor::String GetTexturePath() const;
    unsigned int GetWidth() const;
    unsigned int GetHeight() const;
    const unsigned char* GetImagePixels() const;

    unsigned int GetIndex() const { return m_uiIndex; }
    void SetIndex(unsigned int p_index) { m_uiIndex = p_index; }
    eDIMENSION GetTextureType() const { return m_eTextureType; }
    bool IsTextured() const { return m_bTextured; }
    bool TextureInitialised() const { return m_bTextureInitialised; }
    eMAP_MODE GetTextureMapMode() const { return m_eMapMode; }
    void SetTextureMapMode(eMAP_MODE p_eMode) { m_eMapMode = p_eMode; }
    Velmor::Templates::SharedPtr<TextureEnvironment> GetEnvironment() const { return m_pEnvironment; }

    const float* GetPrimaryColour() const { return m_primaryColour.GetConstPtr(); }
    void SetPrimaryColour(const Velmor::Math::Colour& p_colour) { m_primaryColour = p_colour; }
    void SetPrimaryColour(float p_red, float p_green, float p_blue, float p_alpha)
    {
        m_primaryColour = Velmor::Math::Colour(p_red, p_green, p_blue, p_alpha);
    }
    void SetPrimaryColour(const float* p_rgba) { m_primaryColour = Velmor::Math::Point<float, 4>(p_rgba); }
    void SetPrimaryColour(const float* p_rgb, float p_alpha)
    {
        m_primaryColour = Velmor::Math::Colour(p_rgb[0], p_rgb[1], p_rgb[2], p_alpha);
    }

private:
    bool _hasImage() const { return m_bTextured && !m_pImage.null(); }

    unsigned int m_uiIndex = 0;
    Velmor::Templates::SharedPtr<Velmor::Resource::Image> m_pImage;
    Velmor::Templates::SharedPtr<TextureEnvironment> m_pEnvironment;
    eDIMENSION m_eTextureType = eTexture2D;
    bool m_bTextureInitialised = false;
    bool m_bTextured = false;
    Velmor::Math::Colour m_primaryColour{1.0f, 1.0f, 1.0f, 1.0f};
    eMAP_MODE m_eMapMode = eNormal;
};
} // namespace Velmor3D
