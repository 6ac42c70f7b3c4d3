/*
 * Checks, with tables of texts and expected fields, how a line of comma text is split into a
 * limited number of cells, how a cell is quoted so that the split gives it back, and how a text is
 * cut at a chosen separator. The quoting is tested alone, then in a round trip through the split.
 * Double-byte texts are included because a second byte can equal an ASCII character.
 */
#include "platform/rtl/CommaText.h"

#include <gtest/gtest.h>

using Fields = std::vector<AnsiString>;

TEST(SplitCommaText, FillsARowByTheCommaTextRule) {
    // The limit of 4 drops what follows the fourth field. An empty field between commas reads as
    // one blank, yet "a, " gives only "a". The last row passes its length, 7, because a view made
    // from the bare literal would already stop at the NUL.
    const struct {
        std::string_view line;
        Fields fields;
    } cases[] = {
        {"ロンドン,0,169,58", {"ロンドン", "0", "169", "58"}},
        {"ロンドン,0,169", {"ロンドン", "0", "169"}},
        {"a,b,c,d,e,f", {"a", "b", "c", "d"}},
        {"ロンドン,0,169,58,", {"ロンドン", "0", "169", "58"}},
        {"ロンドン,,169,58", {"ロンドン", " ", "169", "58"}},
        {"a, ,b", {"a", " ", "b"}},
        {"a,", {"a", " "}},
        {"a, ", {"a"}},
        {",", {" ", " "}},
        {",a", {" ", "a"}},
        {"", {}},
        {" \t ", {}},
        {"\t  a , b\t,c  ", {"a", "b", "c"}},
        {"New York,-5,94,74", {"New", "York", "-5", "94"}},
        {"\"New York\",-5,94,74", {"New York", "-5", "94", "74"}},
        {"a\x01"
         "b\x1F"
         "c",
         {"a", "b", "c"}},
        {"東京　都,9", {"東京　都", "9"}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"\",x", {" ", "x"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"\"ab\" ,e", {"ab", "e"}},
        {"a\"b,c", {"a\"b", "c"}},
        {std::string_view("a,b\0c,d", 7), {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaText(c.line, 4), c.fields) << c.line;
    // With room for a fifth field, the trailing comma that the limit of 4 cut off above yields one
    // blank.
    EXPECT_EQ(SplitCommaText("a,b,c,d,", 5), (Fields{"a", "b", "c", "d", " "}));
}

// A doubled quote counts as one character, so ab"" loses it and leaves ab; 京 goes with both its
// bytes. When nothing is left, the field is one blank.
TEST(SplitCommaText, UnclosedQuoteTakesTheRestLessItsLastWholeCharacter) {
    const struct {
        std::string_view line;
        Fields fields;
    } cases[] = {
        {"\"abc,d", {"abc,"}},   {"x,\"ab\"\"", {"x", "ab"}}, {"x,\"東京", {"x", "東"}},
        {"x,\"aソ", {"x", "a"}}, {"x,\"表", {"x", " "}},      {"\"", {" "}},
        {"\"a  b", {"a  "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaText(c.line, 4), c.fields) << c.line;
}

TEST(QuoteCommaField, QuotesOnlyWhatTheReaderWouldChange) {
    const struct {
        AnsiString cell;
        AnsiString field;
    } cases[] = {
        {"New York", "\"New York\""},
        {"Washington, D.C.", "\"Washington, D.C.\""},
        {"\"x", "\"\"\"x\""},
        {"a\"b", "a\"b"},
        {"a\tb", "\"a\tb\""},
        {"東京", "東京"},
        {"ソ表", "ソ表"},
        {"5.5", "5.5"},
        {"", ""},
        {" ", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteCommaField(c.cell), c.field) << c.cell;
}

// The empty cell is missing here because it is written as nothing and would come back as one
// blank. The cell of one blank must not stand last, where the split would lose it.
TEST(QuoteCommaField, QuotedCellsComeBackUnchanged) {
    const Fields cells = {"New York",  "Washington, D.C.",
                          "\"x",       "a\"b",
                          "tab\there", " ",
                          "東京　都",  "ソ表",
                          "\"",        "\"\"",
                          ",",         "x\"",
                          " lead",     "trail ",
                          "\x01",      "a\"\"b",
                          "\"ab\"cd",  "ロンドン"};
    AnsiString line;
    for (const AnsiString& cell : cells)
        line += (line.empty() ? "" : ",") + QuoteCommaField(cell);
    EXPECT_EQ(SplitCommaText(line, cells.size()), cells) << line;
}

// Unlike the comma split, this one drops empty parts, keeps blanks and leaves the quotes in the
// part. Either kind of quote shields the separator, and an unclosed one does so to the end of the
// text.
TEST(ExtractStrings, SplitsAVersionTextAtDots) {
    const struct {
        std::string_view text;
        Fields parts;
    } cases[] = {
        {"2.6.2.113", {"2", "6", "2", "113"}},
        {"1..2.3.4", {"1", "2", "3", "4"}},
        {".1.2.", {"1", "2"}},
        {"1.2.3.4.5", {"1", "2", "3", "4", "5"}},
        {"1, 0, 0, 1", {"1, 0, 0, 1"}},
        {" 1 . 2", {" 1 ", " 2"}},
        {"1\r\n2.3\n", {"1", "2", "3"}},
        {"\"1.2\".3", {"\"1.2\"", "3"}},
        {"'a.b'c.d", {"'a.b'c", "d"}},
        {"a\"b'c\".d", {"a\"b'c\"", "d"}},
        {"'a.b", {"'a.b"}},
        {"", {}},
        {"...", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractStrings(c.text, '.'), c.parts) << c.text;
    // 0x5C is the second byte of ソ and 表: it must not cut them.
    EXPECT_EQ(ExtractStrings("ソ\\表", '\\'), (Fields{"ソ", "表"}));
}
