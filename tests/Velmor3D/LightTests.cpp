/*
 * Checks directional, point and spot lights from three sides: the calls they send to the recorded
 * renderer, the text block they write and the binary record they read. A setter sends its own
 * value at once, while rotations are held back until Apply, which sends the whole state. The
 * enabled flag is kept apart from what the renderer was told, so a light can be switched on there
 * and still report false. Most tests make a light, clear the shared CallRecorder, act and compare
 * the full list of calls, so an extra or misplaced call fails too.
 */
#include "MaterialEngine.h"

#include <Velmor3D/scene/DirectionalLight.h>
#include <Velmor3D/scene/PointLight.h>
#include <Velmor3D/scene/SpotLight.h>
#include <VelmorUtils/Angle.h>

#include <functional>
#include <memory>
#include <sstream>

using namespace Velmor3D;
using Velmor::Math::Colour;
using Velmor::Math::PiDiv2;
using Velmor::Math::Point;
using Velmor::Utils::File;

namespace
{
// Only a scene builds lights; the tests build them through this subclass.
template <class T>
class Built : public T
{
public:
    // Passes the name on to the light's own constructor, which a subclass can reach.
    explicit Built(const Velmor::String& p_name) : T(p_name) {}
};

// Copies four floats into a vector, so that EXPECT_EQ compares values rather than pointers and
// prints them when they differ. p_values must point to at least four floats.
std::vector<float> Four(const float* p_values)
{
    return std::vector<float>(p_values, p_values + 4);
}

class LightTest : public MaterialEngine
{
protected:
    // Hands the light over as a Light, so one table can mix the three kinds. A setter that only
    // one kind has must be reached through AsPoint or AsSpot.
    static std::unique_ptr<Light> Make(Light::eTYPE p_eType, const std::string& p_name = "Lamp")
    {
        switch (p_eType)
        {
        case Light::eDirectional:
            return std::make_unique<Built<DirectionalLight>>(p_name);
        case Light::ePoint:
            return std::make_unique<Built<PointLight>>(p_name);
        case Light::eSpot:
            return std::make_unique<Built<SpotLight>>(p_name);
        }
        // Reached only by a value outside the three kinds; the callers use the result without a
        // null check.
        return nullptr;
    }

    // The recorded calls as "function arguments", each checked to have been made for p_light.
    static std::vector<std::string> CallsFor(const Light& p_light)
    {
        // Each light call has the light's address as its first argument, followed by a space. This
        // is the prefix that is checked and then cut off.
        const std::string l_target = Address(&p_light) + " ";
        std::vector<std::string> l_calls;
        for (const RecordedCall& l_call : CallRecorder::Instance().Calls())
        {
            EXPECT_EQ(l_call.m_arguments.compare(0, l_target.size(), l_target), 0) << l_call.m_function;
            std::string l_text = l_call.m_function + " " + l_call.m_arguments.substr(l_target.size());
            // Removes the last space. Arguments are each followed by one, as in "1 2 3 1 ", and a
            // call with nothing after the address keeps the one put after the function name, so
            // Enable comes out as "LightRenderer::Enable".
            l_text.pop_back();
            l_calls.push_back(l_text);
        }
        return l_calls;
    }

    // Writes the light to a scratch file and returns the file's bytes. Each call writes to the
    // same path, so the text must be taken before the next one.
    std::string TextOf(const Light& p_light)
    {
        const std::string l_path = PathOf("light.vscn");
        {
            // The inner scope ends the File before the bytes are read back, so no text is still
            // waiting to be written.
            File l_file(l_path, File::eWrite);
            EXPECT_TRUE(p_light.Write(l_file));
        }
        return ReadBytes(l_path);
    }

    // Puts p_bytes in a file and lets p_light read it, returning what Read returned. The path is
    // the caller's because the log lines about a bad record contain it.
    static bool ReadRecord(Light& p_light, const std::string& p_path, const std::string& p_bytes)
    {
        WriteBytes(p_path, p_bytes);
        // Records are binary, unlike the text blocks that Write makes, so the file is opened with
        // eBinary.
        File l_file(p_path, File::eRead | File::eBinary);
        return p_light.Read(l_file);
    }
};

// One action on a fresh light and the complete list of calls it must cause; an empty list means
// that nothing may be sent.
struct SetterCase
{
    const char* m_name;
    Light::eTYPE m_eType;
    std::function<void(Light&)> m_set;
    std::vector<std::string> m_calls;
};

void PrintTo(const SetterCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class LightSetter : public LightTest, public ::testing::WithParamInterface<SetterCase>
{
};

const float s_xyz[] = {-1.0f, 0.5f, 4.0f};

// The cast is unchecked, so the row must have made its light with ePoint.
PointLight& AsPoint(Light& p_light)
{
    return static_cast<PointLight&>(p_light);
}

// Unchecked as well: the row must have used eSpot.
SpotLight& AsSpot(Light& p_light)
{
    return static_cast<SpotLight&>(p_light);
}
} // namespace

TEST_P(LightSetter, ReachesTheRendererAtOnce)
{
    const std::unique_ptr<Light> l_pLight = Make(GetParam().m_eType);
    // Drops whatever making the light may have sent, leaving only the calls of the setter.
    CallRecorder::Instance().Clear();
    GetParam().m_set(*l_pLight);
    EXPECT_EQ(CallsFor(*l_pLight), GetParam().m_calls);
}

// A new light is at (0, 0, 1), so translating by (1, 2, 3) sends 1 2 4, and by (0, 0, -1) sends 0
// 0 0. The fourth position value is 0 for a directional light and 1 for the others, and neither
// setting nor moving changes it. Colour setters keep the light's own alpha: 0.4 passed as ambient
// is sent as 1, and a directional diffuse keeps its 0. One attenuation setter makes three calls,
// constant, linear, then quadratic.
INSTANTIATE_TEST_SUITE_P(
    Light, LightSetter,
    ::testing::Values(
        SetterCase{"PositionFromAPoint",
                   Light::ePoint,
                   [](Light& p_light) { p_light.SetPosition(Point<float, 3>(1.0f, 2.0f, 3.0f)); },
                   {"LightRenderer::ApplyPosition 1 2 3 1"}},
        SetterCase{"PositionFromThreeFloatsKeepsTheDirection",
                   Light::eDirectional,
                   [](Light& p_light) { p_light.SetPosition(1.0f, 2.0f, 3.0f); },
                   {"LightRenderer::ApplyPosition 1 2 3 0"}},
        SetterCase{"PositionFromAnArray",
                   Light::eSpot,
                   [](Light& p_light) { p_light.SetPosition(s_xyz); },
                   {"LightRenderer::ApplyPosition -1 0.5 4 1"}},
        SetterCase{"TranslationFromThreeFloats",
                   Light::ePoint,
                   [](Light& p_light) { p_light.Translate(1.0f, 2.0f, 3.0f); },
                   {"LightRenderer::ApplyPosition 1 2 4 1"}},
        SetterCase{"TranslationFromAPoint",
                   Light::eDirectional,
                   [](Light& p_light) { p_light.Translate(Point<float, 3>(0.0f, 0.0f, -1.0f)); },
                   {"LightRenderer::ApplyPosition 0 0 0 0"}},
        SetterCase{"TranslationFromAnArray",
                   Light::eSpot,
                   [](Light& p_light) { p_light.Translate(s_xyz); },
                   {"LightRenderer::ApplyPosition -1 0.5 5 1"}},
        SetterCase{"AmbientFromAColourKeepsTheAlpha",
                   Light::ePoint,
                   [](Light& p_light) { p_light.SetAmbient(Colour(0.1f, 0.2f, 0.3f, 0.4f)); },
                   {"LightRenderer::ApplyAmbient 0.1 0.2 0.3 1"}},
        SetterCase{"DiffuseFromAColourKeepsTheAlpha",
                   Light::eSpot,
                   [](Light& p_light) { p_light.SetDiffuse(Colour(0.5f, 0.25f, 1.0f, 0.2f)); },
                   {"LightRenderer::ApplyDiffuse 0.5 0.25 1 1"}},
        SetterCase{"DiffuseFromThreeFloatsKeepsTheAlpha",
                   Light::eDirectional,
                   [](Light& p_light) { p_light.SetDiffuse(0.5f, 0.25f, 1.0f); },
                   {"LightRenderer::ApplyDiffuse 0.5 0.25 1 0"}},
        SetterCase{"SpecularFromAnArrayKeepsTheAlpha",
                   Light::ePoint,
                   [](Light& p_light) { p_light.SetSpecular(s_xyz); },
                   {"LightRenderer::ApplySpecular -1 0.5 4 1"}},
        SetterCase{"PointAttenuationFromAPoint",
                   Light::ePoint,
                   [](Light& p_light)
                   { AsPoint(p_light).SetAttenuation(Point<float, 3>(2.0f, 0.5f, 0.25f)); },
                   {"LightRenderer::ApplyConstantAtt 2", "LightRenderer::ApplyLinearAtt 0.5",
                    "LightRenderer::ApplyQuadraticAtt 0.25"}},
        SetterCase{"PointAttenuationFromAnArray",
                   Light::ePoint,
                   [](Light& p_light) { AsPoint(p_light).SetAttenuation(s_xyz); },
                   {"LightRenderer::ApplyConstantAtt -1", "LightRenderer::ApplyLinearAtt 0.5",
                    "LightRenderer::ApplyQuadraticAtt 4"}},
        SetterCase{"SpotAttenuationFromThreeFloats",
                   Light::eSpot,
                   [](Light& p_light) { AsSpot(p_light).SetAttenuation(1.0f, 0.1f, 0.01f); },
                   {"LightRenderer::ApplyConstantAtt 1", "LightRenderer::ApplyLinearAtt 0.1",
                    "LightRenderer::ApplyQuadraticAtt 0.01"}},
        SetterCase{"SpotAttenuationFromAPoint",
                   Light::eSpot,
                   [](Light& p_light) { AsSpot(p_light).SetAttenuation(Point<float, 3>(3.0f, 2.0f, 1.0f)); },
                   {"LightRenderer::ApplyConstantAtt 3", "LightRenderer::ApplyLinearAtt 2",
                    "LightRenderer::ApplyQuadraticAtt 1"}},
        SetterCase{"Exponent",
                   Light::eSpot,
                   [](Light& p_light) { AsSpot(p_light).SetExponent(12.0f); },
                   {"LightRenderer::ApplyExponent 12"}},
        SetterCase{"CutOff",
                   Light::eSpot,
                   [](Light& p_light) { AsSpot(p_light).SetCutOff(45.0f); },
                   {"LightRenderer::ApplyCutOff 45"}},
        SetterCase{
            "Enable", Light::ePoint, [](Light& p_light) { p_light.Enable(); }, {"LightRenderer::Enable"}},
        SetterCase{
            "Disable", Light::ePoint, [](Light& p_light) { p_light.Disable(); }, {"LightRenderer::Disable"}},
        SetterCase{"SetEnabledFalseDisables",
                   Light::eSpot,
                   [](Light& p_light) { p_light.SetEnabled(false); },
                   {"LightRenderer::Disable"}},
        SetterCase{"SetEnabledTrueApplies",
                   Light::eDirectional,
                   [](Light& p_light) { p_light.SetEnabled(true); },
                   {"LightRenderer::Enable", "LightRenderer::ApplyPosition 0 0 1 0",
                    "LightRenderer::ApplyAmbient 1 1 1 1", "LightRenderer::ApplyDiffuse 0 0 0 0",
                    "LightRenderer::ApplySpecular 1 1 1 1"}},
        SetterCase{"RotationsWaitForTheNextApply",
                   Light::eSpot,
                   [](Light& p_light)
                   {
                       // Four kinds of rotation in a row must send nothing: the renderer gets the
                       // orientation as one matrix, and only when the light is applied.
                       SpotLight& l_spot = AsSpot(p_light);
                       l_spot.Yaw(0.5f);
                       l_spot.Pitch(0.5f);
                       l_spot.Roll(0.5f);
                       l_spot.Rotate(Velmor::Math::Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
                   },
                   {}}),
    [](const ::testing::TestParamInfo<SetterCase>& p_info) { return std::string(p_info.param.m_name); });

namespace
{
// The kind of light and every call that applying it with its default values must make, in order.
struct ApplyCase
{
    const char* m_name;
    Light::eTYPE m_eType;
    std::vector<std::string> m_calls;
};

void PrintTo(const ApplyCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class LightApply : public LightTest, public ::testing::WithParamInterface<ApplyCase>
{
};
} // namespace

TEST_P(LightApply, EnablesThenSendsTheDefaultsOfItsKindInOrder)
{
    const std::unique_ptr<Light> l_pLight = Make(GetParam().m_eType);
    // The type is read back as a plain int, which must equal the enumerator the light was made
    // from.
    EXPECT_EQ(l_pLight->GetLightType(), int(GetParam().m_eType));
    CallRecorder::Instance().Clear();
    l_pLight->Apply(eTriangles);
    EXPECT_EQ(CallsFor(*l_pLight), GetParam().m_calls);
    // Apply switches the light on in the renderer without changing the light's own flag, which is
    // false from the start.
    EXPECT_FALSE(l_pLight->IsEnabled());
}

// The kinds share the first five calls, but a directional light has 0 as the fourth value of both
// position and diffuse where the others have 1. A point light adds its three attenuations. A spot
// light adds those too, then exponent, cut-off and orientation, which is the identity matrix
// before any rotation. The linear attenuation also differs: 0.2 for a point light, 0 for a spot
// light.
INSTANTIATE_TEST_SUITE_P(
    Light, LightApply,
    ::testing::Values(ApplyCase{"Directional",
                                Light::eDirectional,
                                {"LightRenderer::Enable", "LightRenderer::ApplyPosition 0 0 1 0",
                                 "LightRenderer::ApplyAmbient 1 1 1 1", "LightRenderer::ApplyDiffuse 0 0 0 0",
                                 "LightRenderer::ApplySpecular 1 1 1 1"}},
                      ApplyCase{"Point",
                                Light::ePoint,
                                {"LightRenderer::Enable", "LightRenderer::ApplyPosition 0 0 1 1",
                                 "LightRenderer::ApplyAmbient 1 1 1 1", "LightRenderer::ApplyDiffuse 0 0 0 1",
                                 "LightRenderer::ApplySpecular 1 1 1 1", "LightRenderer::ApplyConstantAtt 1",
                                 "LightRenderer::ApplyLinearAtt 0.2", "LightRenderer::ApplyQuadraticAtt 0"}},
                      ApplyCase{"Spot",
                                Light::eSpot,
                                {"LightRenderer::Enable", "LightRenderer::ApplyPosition 0 0 1 1",
                                 "LightRenderer::ApplyAmbient 1 1 1 1", "LightRenderer::ApplyDiffuse 0 0 0 1",
                                 "LightRenderer::ApplySpecular 1 1 1 1", "LightRenderer::ApplyConstantAtt 1",
                                 "LightRenderer::ApplyLinearAtt 0", "LightRenderer::ApplyQuadraticAtt 0",
                                 "LightRenderer::ApplyExponent 0", "LightRenderer::ApplyCutOff 180",
                                 "LightRenderer::ApplyOrientation 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"}}),
    [](const ::testing::TestParamInfo<ApplyCase>& p_info) { return std::string(p_info.param.m_name); });

// Reads the defaults through the getters, with no Apply before, so they are set by the constructor
// and do not depend on anything having been sent.
TEST_F(LightTest, NewLightsHoldTheDefaultsOfTheirKind)
{
    Built<PointLight> l_point("Bulb");
    Built<SpotLight> l_spot("Torch");
    EXPECT_EQ(l_point.GetName(), "Bulb");
    // The getter gives a pointer to three floats, constant, linear and quadratic, which is why the
    // range ends at + 3.
    EXPECT_EQ(std::vector<float>(l_point.GetAttenuation(), l_point.GetAttenuation() + 3),
              (std::vector<float>{1.0f, 0.2f, 0.0f}));
    EXPECT_EQ(std::vector<float>(l_spot.GetAttenuation(), l_spot.GetAttenuation() + 3),
              (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(l_spot.GetExponent(), 0.0f);
    EXPECT_EQ(l_spot.GetCutOff(), 180.0f);
    EXPECT_EQ(Four(l_spot.GetAmbient()), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Four(l_spot.GetPosition()), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
}

// Enable and Disable speak to the renderer only, so after either of them the flag still says what
// SetEnabled last said.
TEST_F(LightTest, OnlySetEnabledChangesTheFlag)
{
    Built<PointLight> l_light("Bulb");
    l_light.Enable();
    EXPECT_FALSE(l_light.IsEnabled());
    l_light.SetEnabled(true);
    EXPECT_TRUE(l_light.IsEnabled());
    // The flag is true here, so this shows that Disable leaves it alone; calling it on a new
    // light, already false, would prove nothing.
    l_light.Disable();
    EXPECT_TRUE(l_light.IsEnabled());
    l_light.SetEnabled(false);
    EXPECT_FALSE(l_light.IsEnabled());
}

namespace
{
// A light's changes, the exact block it must then write and the log lines of that writing.
struct WriterCase
{
    // Used twice: as the test's suffix and as the name of the light, so it must also match the
    // name in m_text.
    const char* m_name;
    Light::eTYPE m_eType;
    std::function<void(Light&)> m_set;
    std::string m_text;
    // Only the directional row expects a line here; for the point and spot rows the log must stay
    // empty.
    std::vector<std::string> m_log;
};

void PrintTo(const WriterCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class LightWriter : public LightTest, public ::testing::WithParamInterface<WriterCase>
{
};
} // namespace

// The text is compared whole, so the order of the lines, the tabs and the six decimals are all
// part of the format.
TEST_P(LightWriter, WritesTheLightBlockOfItsKind)
{
    const std::unique_ptr<Light> l_pLight = Make(GetParam().m_eType, GetParam().m_name);
    GetParam().m_set(*l_pLight);
    EXPECT_EQ(TextOf(*l_pLight), GetParam().m_text);
    EXPECT_EQ(LogLines(), GetParam().m_log);
}

TEST_P(LightWriter, FailsOnAFileItCannotWrite)
{
    const std::unique_ptr<Light> l_pLight = Make(GetParam().m_eType, GetParam().m_name);
    const std::string l_path = PathOf("read-only.vscn");
    // Opening for reading needs an existing file, so an empty one is made first.
    WriteBytes(l_path, "");
    {
        File l_file(l_path, File::eRead);
        // The failure must come back as the return value, and for each of the three kinds.
        EXPECT_FALSE(l_pLight->Write(l_file));
    }
    // Read back after the File is gone, to show that nothing reached the disk.
    EXPECT_EQ(ReadBytes(l_path), "");
}

// Positions are written with three values, without the fourth, and colours with four. The ambient
// line is part of the directional block only. The spot block ends with its own exponent, cut-off
// and orientation lines, the last as x, y, z, w: a quarter turn about Y has the half angle 45
// degrees, so y and w are both 0.707107.
INSTANTIATE_TEST_SUITE_P(Light, LightWriter,
                         ::testing::Values(WriterCase{"Sun",
                                                      Light::eDirectional,
                                                      [](Light&) {},
                                                      "light Sun\n{\n"
                                                      "\ttype directional\n"
                                                      "\tposition 0.000000 0.000000 1.000000\n"
                                                      "\tdiffuse 0.000000 0.000000 0.000000 0.000000\n"
                                                      "\tspecular 1.000000 1.000000 1.000000 1.000000\n"
                                                      "\tambient 1.000000 1.000000 1.000000 1.000000\n"
                                                      "}\n",
                                                      {"Writing Light Sun"}},
                                           WriterCase{"Bulb",
                                                      Light::ePoint,
                                                      [](Light& p_light)
                                                      {
                                                          p_light.SetPosition(1.5f, -2.0f, 3.0f);
                                                          p_light.SetAmbient(0.1f, 0.1f, 0.1f);
                                                          // Three values leave the alpha at the point light's
                                                          // default, so the text shows 1.000000 as the fourth
                                                          // number.
                                                          p_light.SetDiffuse(0.25f, 0.5f, 0.75f);
                                                          p_light.SetSpecular(0.0f, 0.0f, 0.0f);
                                                          AsPoint(p_light).SetAttenuation(1.0f, 0.05f,
                                                                                          0.001f);
                                                      },
                                                      "light Bulb\n{\n"
                                                      "\ttype point_light\n"
                                                      "\tposition 1.500000 -2.000000 3.000000\n"
                                                      "\tdiffuse 0.250000 0.500000 0.750000 1.000000\n"
                                                      "\tspecular 0.000000 0.000000 0.000000 1.000000\n"
                                                      "\tattenuation 1.000000 0.050000 0.001000\n"
                                                      "}\n",
                                                      {}},
                                           WriterCase{"TorchYawedAQuarterTurn",
                                                      Light::eSpot,
                                                      [](Light& p_light)
                                                      {
                                                          SpotLight& l_spot = AsSpot(p_light);
                                                          l_spot.SetAttenuation(1.0f, 0.0f, 0.5f);
                                                          l_spot.SetExponent(10.0f);
                                                          l_spot.SetCutOff(30.0f);
                                                          // The angle is in radians, while the cut-off set
                                                          // above is written as the plain 30 it was given.
                                                          l_spot.Yaw(PiDiv2);
                                                      },
                                                      "light TorchYawedAQuarterTurn\n{\n"
                                                      "\ttype spot_light\n"
                                                      "\tposition 0.000000 0.000000 1.000000\n"
                                                      "\tdiffuse 0.000000 0.000000 0.000000 1.000000\n"
                                                      "\tspecular 1.000000 1.000000 1.000000 1.000000\n"
                                                      "\tattenuation 1.000000 0.000000 0.500000\n"
                                                      "\texponent 10.000000\n"
                                                      "\tcut_off 30.000000\n"
                                                      "\torientation 0.000000 0.707107 0.000000 0.707107\n"
                                                      "}\n",
                                                      {}}),
                         [](const ::testing::TestParamInfo<WriterCase>& p_info)
                         { return std::string(p_info.param.m_name); });

// The order of the product shows in the sign of z. With s = 0.707107, the yaw (0, s, 0, s) times
// the pitch (s, 0, 0, s) gives (0.5, 0.5, -0.5, 0.5); the other way round z would be +0.5.
TEST_F(LightTest, ASpotLightTurnsAsOrientationTimesRotation)
{
    Built<SpotLight> l_light("Torch");
    l_light.Yaw(PiDiv2);
    l_light.Pitch(PiDiv2);
    // Searches for the one line, since the rest of the block is covered by the writer tests.
    EXPECT_NE(TextOf(l_light).find("\torientation 0.500000 0.500000 -0.500000 0.500000\n"),
              std::string::npos);
}

TEST_F(LightTest, ApplyingASpotLightSendsTheRotationMatrixOfItsOrientation)
{
    Built<SpotLight> l_light("Torch");
    l_light.Yaw(PiDiv2);
    // The list is cleared after the yaw, so the matrix found below was sent by Apply.
    CallRecorder::Instance().Clear();
    l_light.Apply(eTriangles);
    const std::vector<RecordedCall> l_calls =
        CallRecorder::Instance().CallsTo("LightRenderer::ApplyOrientation");
    ASSERT_EQ(l_calls.size(), 1u);
    // The arguments begin with the light's address, which is not part of the matrix. Starting at
    // the first space skips it, and reading with >> passes over the space itself.
    std::istringstream l_stream(l_calls[0].m_arguments.substr(l_calls[0].m_arguments.find(' ')));
    // Row-major: a quarter turn about Y takes the X axis to -Z.
    const float l_expected[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    // The getter must give the same 16 values as the renderer received, so both are compared in
    // one loop.
    const float* l_matrix = l_light.Get4x4RotationMatrix();
    for (size_t i = 0; i < 16; ++i)
    {
        float l_sent = 0.0f;
        // Stops the test if fewer than 16 numbers were sent, naming the index where they ran out.
        ASSERT_TRUE(l_stream >> l_sent) << i;
        // The tolerance is needed because the cosine of a float quarter turn is not exactly 0.
        EXPECT_NEAR(l_sent, l_expected[i], 1e-6f) << i;
        EXPECT_NEAR(l_matrix[i], l_expected[i], 1e-6f) << i;
    }
}

namespace
{
// Builds a well-formed record: the name, one byte for the enabled flag, then position, diffuse and
// specular with four floats each. No two of these floats are equal, so a field read from the wrong
// place gives a wrong number.
std::string Record(const std::string& p_name)
{
    return Bytes()
        .Text(p_name)
        .U8(1)
        .Colour(1.0f, 2.0f, 3.0f, 0.0f)
        .Colour(0.1f, 0.2f, 0.3f, 0.4f)
        .Colour(0.5f, 0.6f, 0.7f, 0.8f)
        .str();
}
} // namespace

// Reading a record only fills in the light. It sends nothing to the renderer even though the flag
// becomes true, so the new values reach it at a later Apply.
TEST_F(LightTest, ALightRecordReplacesTheNameFlagPositionAndTwoColoursOnly)
{
    Built<PointLight> l_light("Old");
    // Gives the ambient a value other than its default 1, so that keeping it can be told from
    // resetting it; the record holds no ambient.
    l_light.SetAmbient(0.5f, 0.5f, 0.5f);
    CallRecorder::Instance().Clear();
    EXPECT_TRUE(ReadRecord(l_light, PathOf("lamp.light"), Record("Lamp")));
    EXPECT_EQ(l_light.GetName(), "Lamp");
    EXPECT_TRUE(l_light.IsEnabled());
    // The fourth value comes from the record as well: the 0 replaces the point light's 1. The
    // alphas 0.4 and 0.8 below are taken over too, where the colour setters would have kept the
    // old ones.
    EXPECT_EQ(Four(l_light.GetPosition()), (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(Four(l_light.GetDiffuse()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Four(l_light.GetSpecular()), (std::vector<float>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(Four(l_light.GetAmbient()), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    // The record has no attenuation either, so the point light's default linear 0.2 remains.
    EXPECT_FLOAT_EQ(l_light.GetAttenuation()[1], 0.2f);
    EXPECT_TRUE(CallRecorder::Instance().Calls().empty());
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Reading Light Lamp"});
}

namespace
{
// The bytes of a record that must be refused and the log lines that say why.
struct BadRecord
{
    // Also names the file, with .light added, so each row has its own path in the log.
    const char* m_name;
    std::string m_bytes;
    // The log lines, each with the file's path where it holds "%s".
    std::vector<std::string> m_log;
};

void PrintTo(const BadRecord& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class BadLightRecord : public LightTest, public ::testing::WithParamInterface<BadRecord>
{
};

// Shared by the three rows whose name cannot be read: a missing length and a length beyond the end
// give the same line.
const std::string s_noName = "Light :: Read - %s - the name is missing or longer than the file";
} // namespace

// Reading is all or nothing. Even when the name and the first colours could be read, a record cut
// short must not change any field of the light checked here.
TEST_P(BadLightRecord, IsRefusedWithALogLineAndLeavesTheLightAsItWas)
{
    const std::string l_path = PathOf(std::string(GetParam().m_name) + ".light");
    Built<SpotLight> l_light("Old");
    CallRecorder::Instance().Clear();
    EXPECT_FALSE(ReadRecord(l_light, l_path, GetParam().m_bytes));
    // In the truncated row the name Lamp has already been read and logged by the time the end is
    // missed, yet the light is still called Old.
    EXPECT_EQ(l_light.GetName(), "Old");
    EXPECT_FALSE(l_light.IsEnabled());
    EXPECT_EQ(Four(l_light.GetPosition()), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Four(l_light.GetDiffuse()), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(CallRecorder::Instance().Calls().empty());
    // A copy, because the test's parameter is const and the path is known only once the scratch
    // folder exists.
    std::vector<std::string> l_expected = GetParam().m_log;
    for (std::string& l_line : l_expected)
    {
        const size_t l_at = l_line.find("%s");
        // Lines without the mark, such as "Reading Light Lamp", are compared as they stand.
        if (l_at != std::string::npos)
        {
            // The 2 is the length of "%s"; the path takes its place.
            l_line.replace(l_at, 2, l_path);
        }
    }
    EXPECT_EQ(LogLines(), l_expected);
}

// Empty has no bytes even for the length. The next two rows give a length of their own:
// 0xFFFFFFFF, far more than follows, and 10 with only the 3 letters of "Lam" behind it. The last
// row takes 2 bytes off a good record, so the name is read and logged and the end falls inside the
// last colour, which gives two log lines instead of one.
INSTANTIATE_TEST_SUITE_P(
    Light, BadLightRecord,
    ::testing::Values(
        BadRecord{"Empty", "", {s_noName}},
        BadRecord{"HostileNameLength", Bytes().U32(0xFFFFFFFFu).Raw(Record("Lamp")).str(), {s_noName}},
        BadRecord{"NameLongerThanTheFile", Bytes().U32(10).Raw("Lam").str(), {s_noName}},
        BadRecord{"TruncatedLightRecord",
                  Record("Lamp").substr(0, Record("Lamp").size() - 2),
                  {"Reading Light Lamp", "Light :: Read - %s - truncated record of light Lamp"}}),
    [](const ::testing::TestParamInfo<BadRecord>& p_info) { return std::string(p_info.param.m_name); });
