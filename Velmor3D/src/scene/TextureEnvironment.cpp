/*
 * Holds how colour and alpha are combined for a texture, and stores it as a binary record of fixed
 * size. Write and Read pass through the fields in the same order, and that order is the format, so
 * a change to one needs the same change in the other and in the size check. Read works on locals
 * and touches the members only when the whole record has been accepted. The accessors for single
 * arguments check their index before they use the arrays.
 */
#include "BinaryReading.h"

#include <Velmor3D/render_system/TextureEnvironmentRenderer.h>
#include <Velmor3D/scene/TextureEnvironment.h>

#include <algorithm>

using Velmor::Utils::File;
using namespace Velmor3D::BinaryReading;

namespace Velmor3D
{
namespace
{
// Sizes the arrays that go into the record, so another value changes the format and stops the
// build at the check below. With 3 the sum is 12 + 32 + 24 + 8 + 2 = 78 bytes.
constexpr unsigned int s_argumentCount = 3;

// The three enumerations, the three groups of sources with their texture index, the two groups of
// operands, the two scales and the two one-byte flags.
static_assert(3 * sizeof(int32_t) + 2 * (s_argumentCount + 1) * sizeof(int32_t) +
                      2 * s_argumentCount * sizeof(int32_t) + 2 * sizeof(float) + 2 * sizeof(uint8_t) ==
                  TextureEnvironment::sm_recordSize,
              "the texture environment record is 78 bytes");

// Enumerations are stored as 32 bits whatever size the compiler gives them. A byte count other
// than 4 is taken as a failed write.
template <typename T>
bool WriteInt32(File& p_file, T p_value)
{
    const int32_t l_value = static_cast<int32_t>(p_value);
    return p_file.Write(l_value) == sizeof(l_value);
}

// Taking the array by reference lets the compiler reject one of another length. The values are
// converted to 32 bits first and written in one call, which must report 12 bytes.
template <typename T>
bool WriteInt32s(File& p_file, const T (&p_values)[s_argumentCount])
{
    int32_t l_values[s_argumentCount];
    std::transform(p_values, p_values + s_argumentCount, l_values,
                   [](T p_value) { return int32_t(p_value); });
    return p_file.WriteArray(l_values, s_argumentCount) == sizeof(l_values);
}

// The size of bool is left to the compiler, so a flag is stored as one byte holding 0 or 1.
bool WriteFlag(File& p_file, bool p_flag)
{
    const uint8_t l_byte = p_flag ? 1 : 0;
    return p_file.Write(l_byte) == sizeof(l_byte);
}
} // namespace

TextureEnvironment::TextureEnvironment() = default;

TextureEnvironment::~TextureEnvironment() = default;

void TextureEnvironment::Apply(eDRAW_TYPE)
{
    m_pRenderer->Apply();
}

// The chain stops at the first short write. Bytes written before it stay in the file, so after
// false the record is incomplete.
bool TextureEnvironment::Write(File& p_file) const
{
    return WriteInt32(p_file, m_mode) && WriteInt32(p_file, m_rgbCombination) &&
           WriteInt32(p_file, m_alphaCombination) && WriteInt32s(p_file, m_rgbSources) &&
           WriteInt32(p_file, m_rgbTextureSourceIndex) && WriteInt32s(p_file, m_alphaSources) &&
           WriteInt32(p_file, m_alphaTextureSourceIndex) && WriteInt32s(p_file, m_rgbOperands) &&
           WriteInt32s(p_file, m_alphaOperands) && p_file.Write(m_rgbScale) == sizeof(float) &&
           p_file.Write(m_alphaScale) == sizeof(float) && WriteFlag(p_file, m_bFirstFlag) &&
           WriteFlag(p_file, m_bSecondFlag);
}

// Returns false on a short read or a value that the reading helpers refuse, and the environment
// then keeps its former settings. The file position has moved on by then and is not restored.
bool TextureEnvironment::Read(File& p_file)
{
    EnvironmentMode l_mode = eEnvModeReplace;
    RGBCombination l_rgbCombination = eRGBCombiNone;
    AlphaCombination l_alphaCombination = eAlphaCombiNone;
    CombinationSource l_rgbSources[s_argumentCount] = {};
    int32_t l_rgbTextureSourceIndex = 0;
    CombinationSource l_alphaSources[s_argumentCount] = {};
    int32_t l_alphaTextureSourceIndex = 0;
    RGBOperand l_rgbOperands[s_argumentCount] = {};
    AlphaOperand l_alphaOperands[s_argumentCount] = {};
    float l_rgbScale = 0.0f;
    float l_alphaScale = 0.0f;
    bool l_bFirstFlag = false;
    bool l_bSecondFlag = false;
    if (!(ReadEnumeration(p_file, l_mode, eEnvModeCombine) &&
          ReadEnumeration(p_file, l_rgbCombination, eRGBCombiInterpolate) &&
          ReadEnumeration(p_file, l_alphaCombination, eAlphaCombiInterpolate) &&
          ReadEnumerations(p_file, l_rgbSources, eCombiSrcPrevious) &&
          p_file.Read(l_rgbTextureSourceIndex) == sizeof(int32_t) &&
          ReadEnumerations(p_file, l_alphaSources, eCombiSrcPrevious) &&
          p_file.Read(l_alphaTextureSourceIndex) == sizeof(int32_t) &&
          ReadEnumerations(p_file, l_rgbOperands, eRGBOpOneMinusSrcAlpha) &&
          ReadEnumerations(p_file, l_alphaOperands, eAlphaOpOneMinusSrcAlpha) &&
          p_file.Read(l_rgbScale) == sizeof(float) && p_file.Read(l_alphaScale) == sizeof(float) &&
          ReadFlag(p_file, l_bFirstFlag) && ReadFlag(p_file, l_bSecondFlag)))
    {
        return false;
    }
    // Nothing from here on can fail, so the members change all together or not at all.
    m_mode = l_mode;
    m_rgbCombination = l_rgbCombination;
    m_alphaCombination = l_alphaCombination;
    std::copy(l_rgbSources, l_rgbSources + s_argumentCount, m_rgbSources);
    m_rgbTextureSourceIndex = l_rgbTextureSourceIndex;
    std::copy(l_alphaSources, l_alphaSources + s_argumentCount, m_alphaSources);
    m_alphaTextureSourceIndex = l_alphaTextureSourceIndex;
    std::copy(l_rgbOperands, l_rgbOperands + s_argumentCount, m_rgbOperands);
    std::copy(l_alphaOperands, l_alphaOperands + s_argumentCount, m_alphaOperands);
    m_rgbScale = l_rgbScale;
    m_alphaScale = l_alphaScale;
    m_bFirstFlag = l_bFirstFlag;
    m_bSecondFlag = l_bSecondFlag;
    return true;
}

// One texture index serves all three colour arguments, so the last call decides it: argument 0
// with index 1, then argument 1 with index 2, leaves 2 for both. An argument of 3 or more changes
// neither the source nor the index.
void TextureEnvironment::SetRGBSource(unsigned int p_argument, CombinationSource p_source, int p_textureIndex)
{
    if (p_argument < s_argumentCount)
    {
        m_rgbSources[p_argument] = p_source;
        m_rgbTextureSourceIndex = p_textureIndex;
    }
}

// The alpha sources share an index of their own, separate from the colour one.
void TextureEnvironment::SetAlphaSource(unsigned int p_argument, CombinationSource p_source,
                                        int p_textureIndex)
{
    if (p_argument < s_argumentCount)
    {
        m_alphaSources[p_argument] = p_source;
        m_alphaTextureSourceIndex = p_textureIndex;
    }
}

void TextureEnvironment::SetRGBOperand(unsigned int p_argument, RGBOperand p_operand)
{
    // The argument is unsigned, so a negative number passed by a caller arrives as a large one and
    // is ignored too.
    if (p_argument < s_argumentCount)
    {
        m_rgbOperands[p_argument] = p_operand;
    }
}

void TextureEnvironment::SetAlphaOperand(unsigned int p_argument, AlphaOperand p_operand)
{
    if (p_argument < s_argumentCount)
    {
        m_alphaOperands[p_argument] = p_operand;
    }
}

// p_textureIndex is set on both paths, so the caller can use it without checking the argument
// first. Out of range, the answer is the current texture with index 0.
CombinationSource TextureEnvironment::GetRGBSource(unsigned int p_argument, int& p_textureIndex) const
{
    if (p_argument >= s_argumentCount)
    {
        p_textureIndex = 0;
        return eCombiSrcCurrentTexture;
    }
    p_textureIndex = m_rgbTextureSourceIndex;
    return m_rgbSources[p_argument];
}

CombinationSource TextureEnvironment::GetAlphaSource(unsigned int p_argument, int& p_textureIndex) const
{
    if (p_argument >= s_argumentCount)
    {
        p_textureIndex = 0;
        return eCombiSrcCurrentTexture;
    }
    p_textureIndex = m_alphaTextureSourceIndex;
    return m_alphaSources[p_argument];
}

RGBOperand TextureEnvironment::GetRGBOperand(unsigned int p_argument) const
{
    // The source colour is the answer for an argument out of range, so callers get a usable
    // operand without an error signal.
    return p_argument < s_argumentCount ? m_rgbOperands[p_argument] : eRGBOpSrcColour;
}

AlphaOperand TextureEnvironment::GetAlphaOperand(unsigned int p_argument) const
{
    // Falls back on the source alpha in the same way.
    return p_argument < s_argumentCount ? m_alphaOperands[p_argument] : eAlphaOpSrcAlpha;
}
} // namespace Velmor3D
