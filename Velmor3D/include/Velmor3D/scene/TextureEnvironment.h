#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Renderable.h>

#include <cstdint>

namespace Velmor3D
{
// The values are those stored in material files and offered by the viewer's combo boxes; they mirror the
// fixed-function texture environment and combine settings that the render system drives.
enum EnvironmentMode
{
    eEnvModeReplace = 0,
    eEnvModeModulate = 1,
    eEnvModeBlend = 2,
    eEnvModeAdd = 3,
    eEnvModeCombine = 4,
};

enum RGBCombination
{
    eRGBCombiNone = 0,
    eRGBCombiReplace = 1,
    eRGBCombiModulate = 2,
    eRGBCombiAdd = 3,
    eRGBCombiAddSigned = 4,
    eRGBCombiDot3RGB = 5,
    eRGBCombiDot3RGBA = 6,
    eRGBCombiInterpolate = 7,
};

enum AlphaCombination
{
    eAlphaCombiNone = 0,
    eAlphaCombiReplace = 1,
    eAlphaCombiModulate = 2,
    eAlphaCombiAdd = 3,
    eAlphaCombiAddSigned = 4,
    eAlphaCombiInterpolate = 5,
};

// eCombiSrcTexture names the texture unit given by the texture index of its group.
enum CombinationSource
{
    eCombiSrcTexture = 0,
    eCombiSrcCurrentTexture = 1,
    eCombiSrcConstant = 2,
    eCombiSrcPrimaryColour = 3,
    eCombiSrcPrevious = 4,
};

enum RGBOperand
{
    eRGBOpSrcColour = 0,
    eRGBOpOneMinusSrcColour = 1,
    eRGBOpSrcAlpha = 2,
    eRGBOpOneMinusSrcAlpha = 3,
};

enum AlphaOperand
{
    eAlphaOpSrcAlpha = 0,
    eAlphaOpOneMinusSrcAlpha = 1,
};

// How one texture unit combines with the earlier stages: a mode and, for the combine mode, an RGB and an
// alpha function of up to three arguments (0, 1, 2), each a source and an operand, with a scale.
class VELMOR3D_API TextureEnvironment : public Renderable<TextureEnvironment, TextureEnvironmentRenderer>
{
public:
    static constexpr uint32_t sm_recordSize = 78;

    TextureEnvironment();
    ~TextureEnvironment() override;

    // The render system's texture renderer is the entry for drawing; this one is offered to hosts.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;

    // The binary record of material files. A read that fails, short or with a value out of its
    // enumeration or a flag other than 0 or 1, leaves the environment unchanged.
    bool Write(Velmor::Utils::File& p_file) const override;
    bool Read(Velmor::Utils::File& p_file) override;

    void SetMode(EnvironmentMode p_mode) { m_mode = p_mode; }
    EnvironmentMode GetMode() const { return m_mode; }
    void SetRGBCombination(RGBCombination p_combination) { m_rgbCombination = p_combination; }
    RGBCombination GetRGBCombination() const { return m_rgbCombination; }
    void SetAlphaCombination(AlphaCombination p_combination) { m_alphaCombination = p_combination; }
    AlphaCombination GetAlphaCombination() const { return m_alphaCombination; }
    void SetRGBScale(float p_scale) { m_rgbScale = p_scale; }
    float GetRGBScale() const { return m_rgbScale; }
    void SetAlphaScale(float p_scale) { m_alphaScale = p_scale; }
    float GetAlphaScale() const { return m_alphaScale; }

    // One texture index serves the three arguments of a group: setting a source sets it. An argument
    // above 2 changes nothing.
    void SetRGBSource(unsigned int p_argument, CombinationSource p_source, int p_textureIndex);
    void SetAlphaSource(unsigned int p_argument, CombinationSource p_source, int p_textureIndex);
    void SetRGBOperand(unsigned int p_argument, RGBOperand p_operand);
    void SetAlphaOperand(unsigned int p_argument, AlphaOperand p_operand);
    // An argument above 2 gives eCombiSrcCurrentTexture with texture index 0, or the operand 0.
    CombinationSource GetRGBSource(unsigned int p_argument, int& p_textureIndex) const;
    CombinationSource GetAlphaSource(unsigned int p_argument, int& p_textureIndex) const;
    RGBOperand GetRGBOperand(unsigned int p_argument) const;
    AlphaOperand GetAlphaOperand(unsigned int p_argument) const;

    const CombinationSource* GetRGBSources() const { return m_rgbSources; }
    const CombinationSource* GetAlphaSources() const { return m_alphaSources; }
    const RGBOperand* GetRGBOperands() const { return m_rgbOperands; }
    const AlphaOperand* GetAlphaOperands() const { return m_alphaOperands; }
    int GetRGBTextureSourceIndex() const { return m_rgbTextureSourceIndex; }
    int GetAlphaTextureSourceIndex() const { return m_alphaTextureSourceIndex; }

    // Two flags the record carries for the render system; the engine gives them no meaning.
    void SetFirstFlag(bool p_value) { m_bFirstFlag = p_value; }
    bool GetFirstFlag() const { return m_bFirstFlag; }
    void SetSecondFlag(bool p_value) { m_bSecondFlag = p_value; }
    bool GetSecondFlag() const { return m_bSecondFlag; }

private:
    EnvironmentMode m_mode = eEnvModeModulate;
    RGBCombination m_rgbCombination = eRGBCombiNone;
    AlphaCombination m_alphaCombination = eAlphaCombiNone;
    CombinationSource m_rgbSources[3] = {eCombiSrcCurrentTexture, eCombiSrcPrevious, eCombiSrcConstant};
    int m_rgbTextureSourceIndex = 0;
    CombinationSource m_alphaSources[3] = {eCombiSrcCurrentTexture, eCombiSrcPrevious, eCombiSrcConstant};
    int m_alphaTextureSourceIndex = 0;
    RGBOperand m_rgbOperands[3] = {eRGBOpSrcColour, eRGBOpSrcColour, eRGBOpSrcAlpha};
    AlphaOperand m_alphaOperands[3] = {eAlphaOpSrcAlpha, eAlphaOpSrcAlpha, eAlphaOpSrcAlpha};
    float m_rgbScale = 1.0f;
    float m_alphaScale = 1.0f;
    bool m_bFirstFlag = false;
    bool m_bSecondFlag = false;
};
} // namespace Velmor3D
