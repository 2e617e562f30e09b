/*
 * Checks the viewer's small conversions against tables of inputs and results, then the scripted
 * dialogs that stand in for the toolkit's. The tables hold the edges as well as plain values:
 * empty text, numbers too large, infinities, a wildcard without letters. The dialog test depends
 * on its order, since each question uses up a queued answer or fails for want of one.
 */
#include "ColourConverter.h"
#include "IndexText.h"
#include "ScriptedDialogs.h"
#include "ViewerDialogs.h"
#include "WxDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The sign and digits must fill the whole text: "1a" and " 1" are refused, though atoi would read
// 1 from both. The word for a new entry is matched with its case. The lowest int is written as a
// subtraction because 2147483648 does not fit an int.
TEST(IndexText, ReadsANumberNewOrNothing)
{
    struct Case
    {
        const char* m_text;
        int m_iIndex;
    };
    // As atoi would, but never past an int: such a number names nothing.
    const Case l_cases[] = {{"0", 0},
                            {"12", 12},
                            {"+3", 3},
                            {"-4", -4},
                            {"", 0},
                            {"New...", IndexText::sm_iNew},
                            {"new...", IndexText::sm_iNone},
                            {"1a", IndexText::sm_iNone},
                            {" 1", IndexText::sm_iNone},
                            {"1.5", IndexText::sm_iNone},
                            {"99999999999", IndexText::sm_iNone},
                            {"-2147483648", -2147483647 - 1}};
    for (const Case& l_case : l_cases)
    {
        EXPECT_EQ(IndexText::Read(wxString::FromUTF8(l_case.m_text), "Test"), l_case.m_iIndex)
            << l_case.m_text;
    }
}

// The fraction is dropped, not rounded: 0.5 * 255 is 127.5 and gives 127, 0.25 * 255 is 63.75 and
// gives 63. Values outside 0 to 1 are limited first, as converting an out-of-range float to a byte
// is undefined; NaN gives 0.
TEST(ColourConverter, ClampsBeforeTheByte)
{
    struct Case
    {
        float m_value;
        unsigned char m_byte;
    };
    const Case l_cases[] = {{0.0f, 0},
                            {1.0f, 255},
                            {0.5f, 127},
                            {0.25f, 63},
                            {2.0f, 255},
                            {-1.0f, 0},
                            {std::numeric_limits<float>::infinity(), 255},
                            {std::nanf(""), 0}};
    for (const Case& l_case : l_cases)
    {
        EXPECT_EQ(ColourConverter::ToByte(l_case.m_value), l_case.m_byte) << l_case.m_value;
    }
    const float l_rgb[3] = {1.5f, 0.5f, -0.5f};
    EXPECT_EQ(ColourConverter::ToWx(l_rgb), wxColour(255, 127, 0));
}

// Each pattern is followed by its upper-case form, while the descriptions stay as they are. A lone
// "*" has no other case and is not doubled.
TEST(ViewerDialogs, FileWildcardsMatchEitherCaseAndAnyFile)
{
    struct Case
    {
        const char* m_wildcard;
        const char* m_offered;
    };
    const Case l_cases[] = {
        {"Velmor3D scene files (*.vscn)|*.vscn",
         "Velmor3D scene files (*.vscn)|*.vscn;*.VSCN|All files (*)|*"},
        {"Images (*.bmp;*.png)|*.bmp;*.png|GLSL File (*.glsl)|*.glsl",
         "Images (*.bmp;*.png)|*.bmp;*.BMP;*.png;*.PNG|GLSL File (*.glsl)|*.glsl;*.GLSL|All files (*)|*"},
        {"", "All files (*)|*"},
        {"Any (*)|*", "Any (*)|*|All files (*)|*"},
    };
    for (const Case& l_case : l_cases)
    {
        EXPECT_EQ(ViewerDialogs::AnyCaseWildcard(l_case.m_wildcard), l_case.m_offered) << l_case.m_wildcard;
    }
}
// The tests' answerer answers in the script's order, and fails the test on a dialog it does not expect.
TEST(ScriptedDialogs, AnswersInOrderAndFailsOnADialogItDoesNotExpect)
{
    {
        // Lives in a block of its own, so that it is gone before the last check.
        ScriptedDialogs l_dialogs;
        ViewerDialogs& l_asked = ViewerDialogs::Get();
        l_dialogs.AnswerColour(wxColour(255, 128, 0));
        l_dialogs.AnswerFile("/tmp/scene.vscn");
        wxColour l_colour;
        EXPECT_TRUE(l_asked.ChooseColour(nullptr, l_colour));
        EXPECT_EQ(l_colour, wxColour(255, 128, 0));
        // The unexpected question is answered with a cancel and leaves the queued file answer in
        // place for the next call.
        EXPECT_NONFATAL_FAILURE(EXPECT_EQ(l_asked.ShowMessage(nullptr, "Sure?", "Title", wxYES_NO), wxCANCEL),
                                "unexpected a message box \"Title\": Sure?");
        EXPECT_EQ(l_asked.ChooseFile(nullptr, "Open", "Scenes (*.vscn)|*.vscn", 0), "/tmp/scene.vscn");
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(l_asked.ChooseColour(nullptr, l_colour)),
                                "unexpected a colour dialog");
        l_dialogs.CancelColour();
        EXPECT_FALSE(l_asked.ChooseColour(nullptr, l_colour));
        // The two refused questions are counted with the three answered ones. Index 2 is the file
        // dialog, whose wildcard has been widened by then.
        EXPECT_EQ(l_dialogs.GetQuestions().size(), 5u);
        EXPECT_EQ(l_dialogs.GetQuestions()[2].m_text, "Scenes (*.vscn)|*.vscn;*.VSCN|All files (*)|*");
    }
    // Gone, it leaves the toolkit's dialogs in force.
    EXPECT_NE(dynamic_cast<WxDialogs*>(&ViewerDialogs::Get()), nullptr);
}
} // namespace
