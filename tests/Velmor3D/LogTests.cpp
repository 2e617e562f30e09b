/*
 * The tests send messages through the static Log and compare the resulting file byte for byte,
 * which pins down line ends, escapes and cut-off points together. The file lies in a temporary
 * folder prepared for the test, and the log is pointed at it before the first message. Because
 * Log's file name is shared by the whole process, the fixture replaces it again after the test
 * body.
 */
#include <Velmor3D/render_system/Log.h>

#include <TemporaryFolder.h>

#include <clocale>

using Velmor::String;
using Velmor3D::Log;

namespace
{
class LogTest : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        m_log = PathOf("engine.log");
    }
    void TearDown() override
    {
        // The name would otherwise carry over into the next test; it is replaced before the base
        // class tears down the folder.
        Log::SetFileName("");
        TemporaryFolder::TearDown();
    }
    std::string m_log;
};
} // namespace

TEST_F(LogTest, SetFileNameTruncatesAndMessagesAppendLines)
{
    WriteBytes(m_log, "old content\n");
    Log::SetFileName(m_log);
    // Reading before any message shows that SetFileName itself empties the file, not the first
    // write.
    EXPECT_EQ(ReadBytes(m_log), "");
    Log::LogMessage("Initialising Velmor3D");
    Log::LogMessage("CreateLight - Can't create light %s - max light number reached", "Sun");
    EXPECT_EQ(ReadBytes(m_log),
              "Initialising Velmor3D\nCreateLight - Can't create light Sun - max light number reached\n");
}

TEST_F(LogTest, TextFormsAreVerbatimAndNullFormatsWriteNothing)
{
    Log::SetFileName(m_log);
    // The casts pick the overload, as a bare nullptr would fit both pointer forms. Not even a line
    // end is written: the expected file starts with the next text.
    Log::LogMessage(static_cast<const char*>(nullptr));
    Log::LogMessage(static_cast<const wchar_t*>(nullptr));
    Log::LogMessage(std::string("100%d done"));
    Log::LogMessage(std::wstring(L"sc\u00e8ne"));
    Log::LogMessage(L"%d passes", 3);
    EXPECT_EQ(ReadBytes(m_log), "100%d done\nsc\xc3\xa8ne\n3 passes\n");
}

TEST_F(LogTest, FormattedMessagesStopAt255Characters)
{
    Log::SetFileName(m_log);
    const std::string l_exact(255, 'e');
    const std::string l_long(1000, 'l');
    Log::LogMessage("%s", l_exact.c_str());
    Log::LogMessage("%s", l_long.c_str());
    // The first accent would take bytes 255 and 256, so it is dropped whole and 254 characters
    // remain.
    const std::string l_accents = std::string(254, 'a') + "\xc3\xa9\xc3\xa9";
    Log::LogMessage("%s", l_accents.c_str());
    EXPECT_EQ(ReadBytes(m_log), l_exact + "\n" + l_long.substr(0, 255) + "\n" + std::string(254, 'a') + "\n");
}

namespace
{
struct EscapeCase
{
    // Ends the generated test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string text;
    std::string written;
};

void PrintTo(const EscapeCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

class LogEscapes : public LogTest, public ::testing::WithParamInterface<EscapeCase>
{
};
} // namespace

// Both the text forms and the formatted ones write the same escapes.
TEST_P(LogEscapes, WhatATerminalActsOn)
{
    Log::SetFileName(m_log);
    Log::LogMessage(GetParam().text);
    Log::LogMessage("%s", GetParam().text.c_str());
    Log::LogMessage(std::wstring(String(GetParam().text).wchar_str()));
    const std::string l_line = GetParam().written + "\n";
    EXPECT_EQ(ReadBytes(m_log), l_line + l_line + l_line);
}

INSTANTIATE_TEST_SUITE_P(
    Log, LogEscapes,
    ::testing::Values(EscapeCase{"Escape", "a\x1b[2Jb", "a\\x1b[2Jb"},
                      EscapeCase{"CarriageReturn", "shown\rhidden", "shown\\rhidden"},
                      EscapeCase{"LineFeed", "one\ntwo", "one\\ntwo"},
                      EscapeCase{"BellBackspaceAndDelete", "\x07\x08\x7f", "\\x07\\x08\\x7f"},
                      EscapeCase{"TabStays", "a\tb", "a\tb"},
                      EscapeCase{"ControlOfTheUpperHalf",
                                 "a\xc2\x9b"
                                 "31mb",
                                 "a\\u009b31mb"},
                      EscapeCase{"AccentsAndBackslashesStay", "sc\xc3\xa8ne C:\\x", "sc\xc3\xa8ne C:\\x"}),
    [](const ::testing::TestParamInfo<EscapeCase>& p_info) { return std::string(p_info.param.name); });

TEST_F(LogTest, BytesThatStartNoCharacterAreEscaped)
{
    Log::SetFileName(m_log);
    // The explicit length of 8 carries the text past its zero byte. 0x9b continues a character
    // that never began, and 0xe9 opens one that the zero byte breaks off.
    Log::LogMessage(std::string("a\x9b"
                                "31m\xe9\0z",
                                8));
    EXPECT_EQ(ReadBytes(m_log), "a\\x9b31m\\xe9\\x00z\n");
}

// The escapes count within the 255 characters, and none is cut in two.
TEST_F(LogTest, EscapesKeepFormattedMessagesWithin255Characters)
{
    Log::SetFileName(m_log);
    // Each escape character becomes four: 63 of them fill 252 places and a 64th would need 256.
    // After "aa" they reach 254, so 63 fit again.
    const std::string l_escapes(100, '\x1b');
    Log::LogMessage("%s", l_escapes.c_str());
    const std::string l_shifted = std::string(2, 'a') + l_escapes;
    Log::LogMessage("%s", l_shifted.c_str());
    std::string l_written;
    for (int i = 0; i < 63; ++i)
    {
        l_written += "\\x1b";
    }
    EXPECT_EQ(ReadBytes(m_log), l_written + "\n" + "aa" + l_written + "\n");
}

TEST_F(LogTest, NumbersUseADecimalPointWhateverTheLocale)
{
    Log::SetFileName(m_log);
    // This locale writes a decimal comma, so a formatter following it would give "0,50".
    ASSERT_NE(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"), nullptr) << "scripts/setup provides this locale";
    Log::LogMessage("%.2f", 0.5);
    // The locale is process-wide, so it is reset before the check.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ReadBytes(m_log), "0.50\n");
}

TEST_F(LogTest, UnusableLogFileDropsMessagesSilently)
{
    Log::SetFileName(PathOf("no-such-folder/engine.log"));
    Log::LogMessage("dropped");
    EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-folder")));
    Log::SetFileName("");
    Log::LogMessage("dropped too");
}
