/*
 * Checks the defaults, setters, binary record and rendering call of TextureEnvironment. Most tests
 * compare whole records: RecordOf writes an environment to a file and returns its bytes, so a
 * change in any stored field shows up without calling each getter. Customise and CustomRecord are
 * a pair, one setting values through the setters and the other spelling out the bytes they must
 * produce, so a change to one needs the same change in the other. The parameterised test at the
 * end damages that same record in one place at a time and expects the reader to reject it.
 */
#include "MaterialEngine.h"

#include <Velmor3D/scene/TextureEnvironment.h>

#include <cstring>

using namespace Velmor3D;
using Velmor::Utils::File;

namespace
{
class TextureEnvironmentTest : public MaterialEngine
{
protected:
    // Every field away from its default.
    static void Customise(TextureEnvironment& p_environment)
    {
        // The texture index is shared by the three sources of a group, so the call carrying the
        // wanted index comes last: argument 2 leaves 3 for RGB and 5 for alpha. Moving an earlier
        // call with index 0 below it would break CustomRecord.
        p_environment.SetMode(eEnvModeCombine);
        p_environment.SetRGBCombination(eRGBCombiDot3RGBA);
        p_environment.SetAlphaCombination(eAlphaCombiInterpolate);
        p_environment.SetRGBSource(0, eCombiSrcPrimaryColour, 0);
        p_environment.SetRGBSource(1, eCombiSrcConstant, 0);
        p_environment.SetRGBSource(2, eCombiSrcTexture, 3);
        p_environment.SetAlphaSource(0, eCombiSrcTexture, 0);
        p_environment.SetAlphaSource(1, eCombiSrcPrevious, 0);
        p_environment.SetAlphaSource(2, eCombiSrcCurrentTexture, 5);
        p_environment.SetRGBOperand(0, eRGBOpOneMinusSrcAlpha);
        p_environment.SetRGBOperand(1, eRGBOpOneMinusSrcColour);
        p_environment.SetRGBOperand(2, eRGBOpSrcColour);
        p_environment.SetAlphaOperand(1, eAlphaOpOneMinusSrcAlpha);
        p_environment.SetRGBScale(2.0f);
        p_environment.SetAlphaScale(4.0f);
        p_environment.SetSecondFlag(true);
    }

    // The record of a customised environment, field by field.
    static std::string CustomRecord()
    {
        // Seventeen 4-byte integers, two floats and two single bytes make 68 + 8 + 2 = 78. Mode
        // and the two combinations start at 0, 4 and 8, RGB sources at 12 with their index at 24,
        // alpha sources at 28 with their index at 40, RGB operands at 44, alpha operands at 56,
        // scales at 68 and flags at 76. The offsets of the BadRecord cases depend on this layout.
        return Bytes()
            .I32(4)
            .I32(6)
            .I32(5)
            .I32(3)
            .I32(2)
            .I32(0)
            .I32(3)
            .I32(0)
            .I32(4)
            .I32(1)
            .I32(5)
            .I32(3)
            .I32(1)
            .I32(0)
            .I32(0)
            .I32(1)
            .I32(0)
            .F32(2.0f)
            .F32(4.0f)
            .U8(0)
            .U8(1)
            .str();
    }

    std::string RecordOf(const TextureEnvironment& p_environment)
    {
        const std::string l_path = PathOf("environment.bin");
        {
            // The inner scope ends the life of the file object before the bytes are read back.
            // EXPECT is used because ASSERT cannot return from a function with a result.
            File l_file(l_path, File::eWrite | File::eBinary);
            EXPECT_TRUE(p_environment.Write(l_file));
        }
        return ReadBytes(l_path);
    }
};
} // namespace

TEST_F(TextureEnvironmentTest, ANewEnvironmentModulatesWithCurrentPreviousAndConstant)
{
    const TextureEnvironment l_environment;
    EXPECT_EQ(l_environment.GetMode(), eEnvModeModulate);
    EXPECT_EQ(l_environment.GetRGBCombination(), eRGBCombiNone);
    EXPECT_EQ(l_environment.GetAlphaCombination(), eAlphaCombiNone);
    for (const CombinationSource* l_sources :
         {l_environment.GetRGBSources(), l_environment.GetAlphaSources()})
    {
        EXPECT_EQ(
            std::vector<CombinationSource>(l_sources, l_sources + 3),
            (std::vector<CombinationSource>{eCombiSrcCurrentTexture, eCombiSrcPrevious, eCombiSrcConstant}));
    }
    // Starting at -1 proves that the getter writes the index, even for a source that is not a
    // texture.
    int l_textureIndex = -1;
    EXPECT_EQ(l_environment.GetRGBSource(2, l_textureIndex), eCombiSrcConstant);
    EXPECT_EQ(l_textureIndex, 0);
    EXPECT_EQ(l_environment.GetAlphaTextureSourceIndex(), 0);
    EXPECT_EQ(l_environment.GetRGBOperand(0), eRGBOpSrcColour);
    EXPECT_EQ(l_environment.GetRGBOperand(2), eRGBOpSrcAlpha);
    EXPECT_EQ(l_environment.GetAlphaOperand(2), eAlphaOpSrcAlpha);
    EXPECT_FLOAT_EQ(l_environment.GetRGBScale(), 1.0f);
    EXPECT_FLOAT_EQ(l_environment.GetAlphaScale(), 1.0f);
    EXPECT_FALSE(l_environment.GetFirstFlag());
    EXPECT_FALSE(l_environment.GetSecondFlag());
}

TEST_F(TextureEnvironmentTest, ArgumentsAboveTwoChangeNothingAndReadAsDefaults)
{
    TextureEnvironment l_environment;
    const std::string l_before = RecordOf(l_environment);
    // Index 7 would show in the record if a refused argument still reached the shared index.
    l_environment.SetRGBSource(3, eCombiSrcTexture, 7);
    l_environment.SetAlphaSource(3, eCombiSrcTexture, 7);
    l_environment.SetRGBOperand(3, eRGBOpOneMinusSrcAlpha);
    l_environment.SetAlphaOperand(3, eAlphaOpOneMinusSrcAlpha);
    EXPECT_EQ(RecordOf(l_environment), l_before);

    // With customised values stored, a default read back cannot come from a real slot: RGB
    // argument 0 now holds the primary colour and the index is 3, yet argument 3 must give the
    // current texture and 0.
    Customise(l_environment);
    int l_textureIndex = -1;
    EXPECT_EQ(l_environment.GetRGBSource(3, l_textureIndex), eCombiSrcCurrentTexture);
    EXPECT_EQ(l_textureIndex, 0);
    l_textureIndex = -1;
    EXPECT_EQ(l_environment.GetAlphaSource(3, l_textureIndex), eCombiSrcCurrentTexture);
    EXPECT_EQ(l_textureIndex, 0);
    EXPECT_EQ(l_environment.GetRGBOperand(3), eRGBOpSrcColour);
    EXPECT_EQ(l_environment.GetAlphaOperand(3), eAlphaOpSrcAlpha);
}

TEST_F(TextureEnvironmentTest, OneTextureIndexServesTheThreeArgumentsOfAGroup)
{
    TextureEnvironment l_environment;
    l_environment.SetRGBSource(1, eCombiSrcTexture, 2);
    // Setting argument 0 with index 0 replaces the 2 just stored for argument 1, whose source
    // stays a texture.
    l_environment.SetRGBSource(0, eCombiSrcPrimaryColour, 0);
    int l_textureIndex = -1;
    EXPECT_EQ(l_environment.GetRGBSource(1, l_textureIndex), eCombiSrcTexture);
    EXPECT_EQ(l_textureIndex, 0);
    l_environment.SetAlphaSource(2, eCombiSrcTexture, 6);
    EXPECT_EQ(l_environment.GetAlphaSource(0, l_textureIndex), eCombiSrcCurrentTexture);
    EXPECT_EQ(l_textureIndex, 6);
    EXPECT_EQ(l_environment.GetRGBTextureSourceIndex(), 0);
}

TEST_F(TextureEnvironmentTest, TheRecordIs78BytesInFieldOrderAndRoundTrips)
{
    TextureEnvironment l_written;
    Customise(l_written);
    const std::string l_record = RecordOf(l_written);
    ASSERT_EQ(l_record.size(), TextureEnvironment::sm_recordSize);
    EXPECT_EQ(l_record, CustomRecord());

    // The four extra bytes make the file 82 long, so a position of 78 after reading shows that the
    // reader stops at the end of its record.
    WriteBytes(PathOf("environment.bin"), l_record + "tail");
    File l_file(PathOf("environment.bin"), File::eRead | File::eBinary);
    TextureEnvironment l_read;
    ASSERT_TRUE(l_read.Read(l_file));
    EXPECT_EQ(l_file.Tell(), 78);
    // RecordOf rewrites environment.bin, so the read and the position check have to come first.
    EXPECT_EQ(RecordOf(l_read), l_record);
    EXPECT_FLOAT_EQ(l_read.GetAlphaScale(), 4.0f);
    EXPECT_EQ(l_read.GetAlphaTextureSourceIndex(), 5);
    EXPECT_TRUE(l_read.GetSecondFlag());
}

TEST_F(TextureEnvironmentTest, ApplyGoesToTheEnvironmentRenderer)
{
    TextureEnvironment l_environment;
    CallRecorder::Instance().Clear();
    l_environment.Apply(eTriangles);
    const std::vector<RecordedCall> l_calls =
        CallRecorder::Instance().CallsTo("TextureEnvironmentRenderer::Apply");
    // An assertion that stops the test, since the next line indexes the first call.
    ASSERT_EQ(l_calls.size(), 1u);
    EXPECT_EQ(l_calls[0].m_arguments, Address(&l_environment) + " ");
}

namespace
{
// A change to the custom record: a 4-byte or 1-byte value at an offset, or the record cut there.
struct BadRecord
{
    const char* m_name;
    size_t m_offset;
    // Zero means that the record is cut at m_offset and m_value is ignored; otherwise it is the
    // number of bytes overwritten.
    size_t m_width;
    int32_t m_value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecord. Failures then show the case name instead of raw bytes.
void PrintTo(const BadRecord& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class BadEnvironmentRecord : public TextureEnvironmentTest, public ::testing::WithParamInterface<BadRecord>
{
};
} // namespace

TEST_P(BadEnvironmentRecord, IsRefusedAndLeavesTheEnvironmentUnchanged)
{
    const BadRecord& l_case = GetParam();
    std::string l_record = CustomRecord();
    if (l_case.m_width == 0)
    {
        l_record.resize(l_case.m_offset);
    }
    else
    {
        // Copies the leading bytes of the integer, so the 1-byte cases rely on a little-endian
        // host: 255 then gives the byte FF.
        std::memcpy(&l_record[l_case.m_offset], &l_case.m_value, l_case.m_width);
    }
    WriteBytes(PathOf("bad.bin"), l_record);
    TextureEnvironment l_environment;
    // Values other than the defaults, so a failed read that resets the environment is caught as
    // well as one that stores only some fields.
    l_environment.SetMode(eEnvModeAdd);
    l_environment.SetFirstFlag(true);
    const std::string l_before = RecordOf(l_environment);
    File l_file(PathOf("bad.bin"), File::eRead | File::eBinary);
    EXPECT_FALSE(l_environment.Read(l_file));
    EXPECT_EQ(RecordOf(l_environment), l_before);
}

// Source and operand cases hit the third argument of their group, for example 12 + 2 * 4 = 20 for
// RGB sources. The cut at 70 falls inside the first scale, which spans 68 to 71, and the cut at 77
// loses just the final byte. Names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    TextureEnvironment, BadEnvironmentRecord,
    ::testing::Values(BadRecord{"UnknownMode", 0, 4, 5}, BadRecord{"NegativeMode", 0, 4, -1},
                      BadRecord{"UnknownRGBCombination", 4, 4, 8},
                      BadRecord{"UnknownAlphaCombination", 8, 4, 6}, BadRecord{"UnknownRGBSource", 20, 4, 5},
                      BadRecord{"UnknownAlphaSource", 36, 4, 5}, BadRecord{"UnknownRGBOperand", 52, 4, 4},
                      BadRecord{"UnknownAlphaOperand", 64, 4, 2}, BadRecord{"FirstFlagNotABoolean", 76, 1, 2},
                      BadRecord{"SecondFlagNotABoolean", 77, 1, 255}, BadRecord{"CutInTheScales", 70, 0, 0},
                      BadRecord{"CutBeforeTheLastFlag", 77, 0, 0}),
    [](const ::testing::TestParamInfo<BadRecord>& p_info) { return p_info.param.m_name; });
