#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <cstdint>
#include <vector>

namespace Velmor3D
{
class Material;

// One rendering pass of a material: lighting colours, shininess, alpha, whether both faces are drawn, an
// optional shader program and the texture units in order. Made by Material::CreatePass.
class VELMOR3D_API Pass : public Renderable<Pass, PassRenderer>
{
public:
    using TextureUnitPtr = Velmor::Templates::SharedPtr<TextureUnit>;
    using TextureUnitPtrArray = std::vector<TextureUnitPtr>;

    // Four colours, the shininess, the texture base colour, the double-face flag and a unit count.
    static constexpr uint32_t sm_minRecordSize = 4 * 16 + 4 + 16 + 1 + 4;

    ~Pass() override;

    // The four-value and colour forms set all four components, the array form red, green and blue.
    void SetDiffuse(float p_red, float p_green, float p_blue, float p_alpha);
    void SetDiffuse(const Velmor::Math::Colour& p_colour) { m_diffuse = p_colour; }
    void SetDiffuse(const float* p_rgb);
    void SetAmbient(float p_red, float p_green, float p_blue, float p_alpha);
    void SetAmbient(const Velmor::Math::Colour& p_colour) { m_ambient = p_colour; }
    void SetAmbient(const float* p_rgb);
    void SetSpecular(float p_red, float p_green, float p_blue, float p_alpha);
    void SetSpecular(const Velmor::Math::Colour& p_colour) { m_specular = p_colour; }
    void SetSpecular(const float* p_rgb);
    void SetEmissive(float p_red, float p_green, float p_blue, float p_alpha);
    void SetEmissive(const Velmor::Math::Colour& p_colour) { m_emissive = p_colour; }
    void SetEmissive(const float* p_rgb);

    const float* GetDiffuse() const { return m_diffuse.GetConstPtr(); }
    const float* GetAmbient() const { return m_ambient.GetConstPtr(); }
    const float* GetSpecular() const { return m_specular.GetConstPtr(); }
    const float* GetEmissive() const { return m_emissive.GetConstPtr(); }
    const float* GetTexBaseColour() const { return m_texBaseColour.GetConstPtr(); }

    void SetShininess(float p_shininess) { m_shininess = p_shininess; }
    float GetShininess() const { return m_shininess; }
    // Also the alpha of the four lighting colours.
    void SetAlpha(float p_alpha);
    float GetAlpha() const { return m_alpha; }
    void SetDoubleFace(bool p_bDoubleFace) { m_bDoubleFace = p_bDoubleFace; }
    bool IsDoubleFace() const { return m_bDoubleFace; }
    // Also the primary colour of every texture unit.
    void SetTexBaseColour(float p_red, float p_green, float p_blue, float p_alpha);
    void SetTexBaseColour(const Velmor::Math::Colour& p_colour);

    // The shader manager owns the program: the pass draws without it once it is gone.
    void SetShader(Velmor::Templates::SharedPtr<ShaderProgram> p_pProgram) { m_pShader = p_pProgram; }
    Velmor::Templates::SharedPtr<ShaderProgram> GetShader() const { return m_pShader.lock(); }
    bool HasShader() const { return !m_pShader.null(); }

    // Appended with its position as index and the texture base colour as primary colour; null is ignored.
    void AddTextureUnit(TextureUnitPtr p_pUnit);
    // Null, or an empty path, for an index out of range.
    TextureUnitPtr GetTextureUnit(unsigned int p_index) const;
    Velmor::String GetTexturePath(unsigned int p_index) const;
    TextureUnitPtrArray GetTextureUnits() const { return m_textureUnits; }
    unsigned int GetNbTexUnits() const { return static_cast<unsigned int>(m_textureUnits.size()); }
    // The following units move down one place; false for an index out of range.
    bool DestroyTextureUnit(unsigned int p_index);

    // The material that holds the pass, shared with its other owners; null once the material is gone or
    // no longer holds the pass, and for a material the material manager did not make.
    Velmor::Templates::SharedPtr<Material> GetParent() const { return m_pParent.lock(); }

    // The texture units, then the render system's pass.
    void Initialise();
    // The shader program (initialised, then begun), the render system's pass, the texture units.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;
    void Apply2D(eDRAW_TYPE p_eDisplayMode) override;
    // The texture units, the render system's pass, then the end of the shader program.
    void Remove() override;

    // The pass block of the text formats, without the alpha value or the shader program.
    bool Write(Velmor::Utils::File& p_file) const override;
    // The binary pass record of material files; a failed read leaves the pass unchanged.
    bool Read(Velmor::Utils::File& p_file) override;

protected:
    friend class Material;

    explicit Pass(const Velmor::Templates::WeakPtr<Material>& p_pParent);

private:
    void _applyShader();

    Velmor::Math::Colour m_diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Velmor::Math::Colour m_ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Velmor::Math::Colour m_specular{1.0f, 1.0f, 1.0f, 1.0f};
    Velmor::Math::Colour m_emissive{0.0f, 0.0f, 0.0f, 1.0f};
    float m_shininess = 50.0f;
    float m_alpha = 1.0f;
    Velmor::Math::Colour m_texBaseColour{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bDoubleFace = false;
    Velmor::Templates::WeakPtr<ShaderProgram> m_pShader;
    TextureUnitPtrArray m_textureUnits;
    Velmor::Templates::WeakPtr<Material> m_pParent;
};
} // namespace Velmor3D
