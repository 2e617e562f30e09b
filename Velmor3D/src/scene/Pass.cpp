/*
 * Holds the material colours, shininess and texture units of one rendering pass and turns them
 * into draw state. For a draw, Apply or Apply2D begins the shader, if there is one, then applies
 * the renderer and the texture units; Remove has to follow to undo this and end the shader. The
 * units form a list in which a unit's index equals its position, and they share one base colour
 * that the pass hands down. Write produces text, while Read takes binary records and changes the
 * pass only once the whole record has been read.
 */
#include "BinaryReading.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/PassRenderer.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/scene/Pass.h>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;
using Velmor::Utils::File;
using namespace Velmor3D::BinaryReading;

namespace Velmor3D
{
namespace
{
// Takes three floats from p_rgb, which must point to at least that many, and carries the alpha
// over: (1, 0, 0) put into a colour with alpha 0.5 gives (1, 0, 0, 0.5).
void SetRGB(Colour& p_colour, const float* p_rgb)
{
    p_colour = Colour(p_rgb[0], p_rgb[1], p_rgb[2], p_colour[3]);
}

bool PrintColour(File& p_file, const char* p_keyword, const Colour& p_colour)
{
    return p_file.Print("\t\t%s %f %f %f %f\n", p_keyword, p_colour[0], p_colour[1], p_colour[2],
                        p_colour[3]);
}
} // namespace

Pass::Pass(const WeakPtr<Material>& p_pParent) : m_pParent(p_pParent) {}

Pass::~Pass() = default;

void Pass::SetDiffuse(float p_red, float p_green, float p_blue, float p_alpha)
{
    m_diffuse = Colour(p_red, p_green, p_blue, p_alpha);
}

void Pass::SetDiffuse(const float* p_rgb)
{
    SetRGB(m_diffuse, p_rgb);
}

void Pass::SetAmbient(float p_red, float p_green, float p_blue, float p_alpha)
{
    m_ambient = Colour(p_red, p_green, p_blue, p_alpha);
}

void Pass::SetAmbient(const float* p_rgb)
{
    SetRGB(m_ambient, p_rgb);
}

void Pass::SetSpecular(float p_red, float p_green, float p_blue, float p_alpha)
{
    m_specular = Colour(p_red, p_green, p_blue, p_alpha);
}

void Pass::SetSpecular(const float* p_rgb)
{
    SetRGB(m_specular, p_rgb);
}

void Pass::SetEmissive(float p_red, float p_green, float p_blue, float p_alpha)
{
    m_emissive = Colour(p_red, p_green, p_blue, p_alpha);
}

void Pass::SetEmissive(const float* p_rgb)
{
    SetRGB(m_emissive, p_rgb);
}

void Pass::SetAlpha(float p_alpha)
{
    m_alpha = p_alpha;
    // Replaces the alpha that the four-value setters gave these colours; the texture base colour
    // keeps its own.
    for (Colour* l_pColour : {&m_diffuse, &m_ambient, &m_specular, &m_emissive})
    {
        (*l_pColour)[3] = p_alpha;
    }
}

void Pass::SetTexBaseColour(float p_red, float p_green, float p_blue, float p_alpha)
{
    SetTexBaseColour(Colour(p_red, p_green, p_blue, p_alpha));
}

void Pass::SetTexBaseColour(const Colour& p_colour)
{
    m_texBaseColour = p_colour;
    // Units already added have to be told of the change; later ones get the colour in
    // AddTextureUnit.
    for (const TextureUnitPtr& l_pUnit : m_textureUnits)
    {
        l_pUnit->SetPrimaryColour(m_texBaseColour);
    }
}

void Pass::AddTextureUnit(TextureUnitPtr p_pUnit)
{
    if (p_pUnit.null())
    {
        return;
    }
    m_textureUnits.push_back(p_pUnit);
    // The unit is in the list by now, so the count less one is its position: the third unit gets
    // index 2.
    p_pUnit->SetIndex(GetNbTexUnits() - 1);
    p_pUnit->SetPrimaryColour(m_texBaseColour);
}

Pass::TextureUnitPtr Pass::GetTextureUnit(unsigned int p_index) const
{
    return p_index < m_textureUnits.size() ? m_textureUnits[p_index] : TextureUnitPtr();
}

String Pass::GetTexturePath(unsigned int p_index) const
{
    return p_index < m_textureUnits.size() ? m_textureUnits[p_index]->GetTexturePath() : String();
}

bool Pass::DestroyTextureUnit(unsigned int p_index)
{
    Log::LogMessage("Destroying TextureUnit %d", static_cast<int>(p_index));
    if (p_index >= m_textureUnits.size())
    {
        return false;
    }
    m_textureUnits.erase(m_textureUnits.begin() + p_index);
    // The units behind the gap have moved down by one: with 4 units and index 1 destroyed, the
    // former 2 and 3 become 1 and 2.
    for (unsigned int l_index = p_index; l_index < m_textureUnits.size(); ++l_index)
    {
        m_textureUnits[l_index]->SetIndex(l_index);
    }
    return true;
}

void Pass::Initialise()
{
    for (const TextureUnitPtr& l_pUnit : m_textureUnits)
    {
        l_pUnit->Initialise();
    }
    m_pRenderer->Initialise();
}

void Pass::Apply(eDRAW_TYPE p_eDisplayMode)
{
    _applyShader();
    m_pRenderer->Apply(p_eDisplayMode);
    for (const TextureUnitPtr& l_pUnit : m_textureUnits)
    {
        l_pUnit->Apply(p_eDisplayMode);
    }
}

void Pass::Apply2D(eDRAW_TYPE p_eDisplayMode)
{
    _applyShader();
    m_pRenderer->Apply2D(p_eDisplayMode);
    for (const TextureUnitPtr& l_pUnit : m_textureUnits)
    {
        l_pUnit->Apply(p_eDisplayMode);
    }
}

void Pass::Remove()
{
    for (const TextureUnitPtr& l_pUnit : m_textureUnits)
    {
        l_pUnit->Remove();
    }
    m_pRenderer->Remove();
    // The shader is begun first and ended last. It is looked up again here, so swapping it between
    // Apply and Remove would end a program other than the one begun.
    const SharedPtr<ShaderProgram> l_pProgram = GetShader();
    if (!l_pProgram.null())
    {
        l_pProgram->End();
    }
}

void Pass::_applyShader()
{
    const SharedPtr<ShaderProgram> l_pProgram = GetShader();
    if (!l_pProgram.null())
    {
        l_pProgram->Initialise();
        l_pProgram->Begin();
    }
}

bool Pass::Write(File& p_file) const
{
    bool l_ok = p_file.WriteText("\tpass\n\t{\n") && PrintColour(p_file, "ambient", m_ambient) &&
                PrintColour(p_file, "diffuse", m_diffuse) && PrintColour(p_file, "emissive", m_emissive) &&
                PrintColour(p_file, "specular", m_specular) &&
                p_file.Print("\t\tshininess %f\n", m_shininess) &&
                PrintColour(p_file, "tex_base", m_texBaseColour) &&
                p_file.WriteText(String("\t\tdouble_face ") + (m_bDoubleFace ? "true" : "false") + "\n");
    // A blank line separates units, so it goes before each one but the first: 3 units get 2 blank
    // lines.
    for (size_t l_index = 0; l_ok && l_index < m_textureUnits.size(); ++l_index)
    {
        l_ok = (l_index == 0 || p_file.WriteText("\n")) && m_textureUnits[l_index]->Write(p_file);
    }
    return l_ok && p_file.WriteText("\t}\n");
}

bool Pass::Read(File& p_file)
{
    Colour l_ambient;
    Colour l_diffuse;
    Colour l_specular;
    Colour l_emissive;
    float l_shininess = 0.0f;
    Colour l_texBaseColour;
    bool l_bDoubleFace = false;
    uint32_t l_unitCount = 0;
    // The fields come in this fixed order, which is not the order of the text from Write. A unit
    // count that the file cannot hold at the smallest record size is refused before any unit is
    // created.
    if (!(l_ambient.Read(p_file) && l_diffuse.Read(p_file) && l_specular.Read(p_file) &&
          l_emissive.Read(p_file) && p_file.Read(l_shininess) == sizeof(float) &&
          l_texBaseColour.Read(p_file) && ReadFlag(p_file, l_bDoubleFace) &&
          p_file.Read(l_unitCount) == sizeof(l_unitCount) &&
          FileCanHold(p_file, l_unitCount, TextureUnit::sm_minRecordSize)))
    {
        return false;
    }
    TextureUnitPtrArray l_units;
    for (uint32_t l_index = 0; l_index < l_unitCount; ++l_index)
    {
        TextureUnitPtr l_pUnit(new TextureUnit);
        if (!l_pUnit->Read(p_file))
        {
            return false;
        }
        l_units.push_back(l_pUnit);
    }
    // Until here the values stood in locals, so an early return leaves the pass as it was,
    // although the file position has moved.
    m_ambient = l_ambient;
    m_diffuse = l_diffuse;
    m_specular = l_specular;
    m_emissive = l_emissive;
    m_shininess = l_shininess;
    m_bDoubleFace = l_bDoubleFace;
    SetTexBaseColour(l_texBaseColour);
    for (const TextureUnitPtr& l_pUnit : l_units)
    {
        AddTextureUnit(l_pUnit);
    }
    return true;
}
} // namespace Velmor3D
