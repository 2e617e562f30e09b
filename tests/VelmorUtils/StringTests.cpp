/*
 * Checks the text and path classes against fixed examples: two tables drive splitting and
 * trimming, while single tests cover replacing, wide conversion, searching, appending and path
 * parts. Byte text is UTF-8, so positions count bytes rather than characters. The wide literals
 * rely on a 32-bit wchar_t, where a code point above U+FFFF is one unit. A case's name becomes its
 * test's suffix, so names within a table must differ.
 */
#include <VelmorUtils/Path.h>
#include <VelmorUtils/String.h>

#include <gtest/gtest.h>

using Velmor::Path;
using Velmor::String;

namespace
{
struct SplitCase
{
    const char* m_name;
    const char* m_text;
    const char* m_delimiters;
    // Zero sets no limit; otherwise it is the number of cutting steps, after which the rest stays
    // whole: 10 steps on twelve numbers give ten pieces and then "11 12".
    unsigned int m_maxSplits;
    std::vector<String> m_pieces;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SplitCase.
void PrintTo(const SplitCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class StringSplit : public ::testing::TestWithParam<SplitCase>
{
};

struct TrimCase
{
    const char* m_name;
    const char* m_text;
    bool m_left;
    bool m_right;
    const char* m_expected;
};

void PrintTo(const TrimCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class StringTrim : public ::testing::TestWithParam<TrimCase>
{
};
} // namespace

TEST_P(StringSplit, GivesThePieces)
{
    const SplitCase& l_case = GetParam();
    EXPECT_EQ(String(l_case.m_text).Split(l_case.m_delimiters, l_case.m_maxSplits), l_case.m_pieces);
}

// A skipped run of delimiters yields no empty piece but still spends a step: " a b" with one step
// loses its leading space and keeps "a b" whole. Empty text and an empty delimiter set both give
// no pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringSplit,
    ::testing::Values(SplitCase{"RunsOfDelimitersAreOne", "a  b", " ", 10, {"a", "b"}},
                      SplitCase{"NoDelimiters", "a b", "", 10, {}}, SplitCase{"EmptyText", "", " ", 10, {}},
                      SplitCase{"NoDelimiterInText", "abc", " ", 10, {"abc"}},
                      SplitCase{"MaxSplitsKeepsTheRest",
                                "1 2 3 4 5 6 7 8 9 10 11 12",
                                " ",
                                10,
                                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11 12"}},
                      SplitCase{"Extension", "mesh.vmsh", ".", 10, {"mesh", "vmsh"}},
                      SplitCase{"TrailingDelimiter", "mesh.", ".", 10, {"mesh"}},
                      SplitCase{"LeadingDelimiterUsesAStep", " a b", " ", 1, {"a b"}},
                      SplitCase{"KeywordAndRest", "ambient 1 0.5\t0", " \t", 1, {"ambient", "1 0.5\t0"}},
                      SplitCase{"NoLimit", "a,b, c", ", \t", 0, {"a", "b", "c"}}),
    [](const auto& p_info) { return std::string(p_info.param.m_name); });

// Spaces go first and tabs second, in one pass: "\t abc" has no leading space to remove, then
// loses its tab and keeps the space behind it.
TEST_P(StringTrim, RemovesSpacesThenTabs)
{
    const TrimCase& l_case = GetParam();
    String l_text(l_case.m_text);
    // Trimming works in place and returns the same object, hence the comparison of addresses.
    EXPECT_EQ(&l_text.Trim(l_case.m_left, l_case.m_right), &l_text);
    EXPECT_EQ(l_text, l_case.m_expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringTrim,
                         ::testing::Values(TrimCase{"BothEnds", "  abc  ", true, true, "abc"},
                                           TrimCase{"TabThenSpaceKeepsSpace", "\t abc", true, true, " abc"},
                                           TrimCase{"OnlySpaces", "   ", true, true, ""},
                                           TrimCase{"SpaceThenTabKeepsSpace", "abc \t", true, true, "abc "},
                                           TrimCase{"RightOnly", "abc ", false, true, "abc"},
                                           TrimCase{"LeftOnly", " abc ", true, false, "abc "},
                                           TrimCase{"Empty", "", true, true, ""}),
                         [](const auto& p_info) { return std::string(p_info.param.m_name); });

TEST(String, ReplaceEveryOccurrenceOnce)
{
    String l_text("a/b/c");
    l_text.Replace("/", "\\");
    EXPECT_EQ(l_text, "a\\b\\c");
    String l_grow("aXa");
    // Inserted text is not searched again, or replacing "a" by "aa" would never end.
    l_grow.Replace("a", "aa");
    EXPECT_EQ(l_grow, "aaXaa");
    String l_same("abc");
    l_same.Replace("", "x");
    EXPECT_EQ(l_same, "abc");
}

TEST(String, WideTextConvertsThroughUtf8)
{
    EXPECT_EQ(String(L"caf\u00e9"), "caf\xc3\xa9");
    EXPECT_EQ(String(L"caf\u00e9").wchar_str(), L"caf\u00e9");
    EXPECT_EQ(String(std::wstring(L"\U0001F600")), "\xf0\x9f\x98\x80");
    EXPECT_EQ(String(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(String(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(String(L'x'), "x");
    EXPECT_TRUE(String("caf\xc3\xa9") == L"caf\u00e9");
}

TEST(String, WhatDoesNotConvertBecomesQuestionMark)
{
    // A lone surrogate is no character, so it becomes one question mark.
    const wchar_t l_unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_EQ(String(l_unpaired), "a?b");
    const wchar_t l_beyond[] = {static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(String(l_beyond), "?");
    // The literal is split because the hex escape would otherwise take the following b as another
    // digit.
    EXPECT_EQ(String("a\xff"
                     "b")
                  .wchar_str(),
              L"a?b");
    EXPECT_EQ(String("\xc3").wchar_str(), L"?");
    // An overlong form is rejected byte by byte: two bytes, two marks.
    EXPECT_EQ(String("\xc0\xaf").wchar_str(), L"??");
}

TEST(String, WideSearchesGiveBytePositions)
{
    // Byte layout: é at 0 and 3, t at 2, space at 5, o at 6, k at 7. A match on é reports its
    // first byte, even when the search starts at 1, inside the first é.
    const String l_text("\xc3\xa9t\xc3\xa9 ok");
    EXPECT_EQ(l_text.find(L"t\u00e9"), 2u);
    EXPECT_EQ(l_text.find(L'o'), 6u);
    EXPECT_EQ(l_text.find(L'\u00e9', 1), 3u);
    EXPECT_EQ(l_text.find_first_of(std::wstring(L" k")), 5u);
    EXPECT_EQ(l_text.find_last_of(L'\u00e9'), 3u);
    EXPECT_EQ(l_text.find_first_not_of(L'\u00e9'), 2u);
    EXPECT_EQ(l_text.find_last_not_of(std::wstring(L"ok")), 5u);
    EXPECT_EQ(l_text.find(L"absent"), String::npos);
    EXPECT_EQ(l_text.find('t'), 2u);
}

TEST(String, AppendsValuesInTheCLocale)
{
    String l_text("L# ");
    l_text << 549 << " " << -12 << " " << 7u;
    EXPECT_EQ(l_text, "L# 549 -12 7");
}

TEST(Path, UsesSlashAsItsOnlySeparator)
{
    const Path l_path("dir\\sub/file.vmsh");
    EXPECT_EQ(l_path, "dir/sub/file.vmsh");
    EXPECT_EQ(l_path.GetFileName(), "file.vmsh");
    EXPECT_EQ(l_path.GetPath(), "dir/sub");
    const Path l_bare("file.vmsh");
    EXPECT_EQ(l_bare.GetFileName(), "file.vmsh");
    EXPECT_EQ(l_bare.GetPath(), "");
    // The part before the last slash is empty here; the root slash is not kept.
    EXPECT_EQ(Path("/abs").GetPath(), "");
}
