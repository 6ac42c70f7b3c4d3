/*
 * Feeds timed characters to a TTypeToFind and checks which name in a list has the focus after each
 * one. The object keeps the text typed so far and the time of the last key, while the caller keeps
 * the focus and passes it in with each character. A second test checks StartsWithFolded, the
 * comparison that ignores letter case without damaging double-byte characters.
 */
#include "app/TypeToFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TKey {
    std::string Character;
    std::uint32_t Ms;
    int Expected; // the index focused afterwards
};

// Focused is the index before the first key, or -1 for none.
struct TCase {
    const char* What;
    std::vector<std::string> Names;
    int Focused;
    std::vector<TKey> Keys;
};

const std::vector<std::string> kLatin{"London", "Lima", "los angeles", "Tokyo", "Lisbon"};

TEST(TypeToFind, FindsTheNextNameStartingWithTheText) {
    // The search begins after the focused name for a new or repeated letter and at the focused
    // name for a growing text; it wraps and may come back to where it began. A gap of exactly 1000
    // ms still extends the text, 1001 starts it afresh. In the clock case 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms, in unsigned arithmetic. After the blank, "o" stands alone and finds
    // nothing; had "l" survived, "lo" would have moved the focus to index 2.
    const TCase cases[] = {
        {"a new letter looks after the focused name", kLatin, 0, {{"l", 0, 1}}},
        {"either case", kLatin, 0, {{"T", 0, 3}, {"t", 2000, 3}}},
        {"a repeated letter steps through its names, wrapping",
         kLatin,
         0,
         {{"l", 0, 1}, {"l", 400, 2}, {"l", 800, 4}, {"l", 1200, 0}, {"L", 1600, 1}}},
        {"a growing text may keep the focused name", kLatin, 0, {{"L", 0, 1}, {"I", 300, 1}, {"s", 600, 4}}},
        {"a growing text looks on from the focused name, wrapping",
         kLatin,
         1,
         {{"l", 0, 2}, {"o", 900, 2}, {"n", 1800, 0}}},
        {"a second after the last key the text starts again",
         kLatin,
         0,
         {{"l", 0, 1}, {"i", 1000, 1}, {"i", 2001, 1}}},
        {"no name fits: the focus stays", kLatin, 2, {{"x", 0, 2}, {"l", 5000, 4}, {"q", 5100, 4}}},
        {"a text that stopped fitting goes on growing",
         kLatin,
         0,
         {{"t", 0, 3}, {"x", 100, 3}, {"l", 200, 3}}},
        {"the clock wrapping keeps the text",
         kLatin,
         0,
         {{"l", 0xFFFFFF00u, 1}, {"i", 0x100, 1}, {"s", 0x200, 4}}},
        {"a control character or blank ends the text", kLatin, 0, {{"l", 0, 1}, {" ", 10, 1}, {"o", 20, 1}}},
        {"no focus yet: from the first name", kLatin, -1, {{"l", 0, 0}}},
        {"double-byte names",
         {"東京", "ソウル", "東ティモール", "ソフィア"},
         0,
         {{"ソ", 0, 1}, {"フ", 100, 3}, {"東", 5000, 0}, {"東", 5100, 2}}},
        {"past four bytes the names themselves are read",
         {"Lisboa", "Lisbon", "Lis"},
         1,
         {{"l", 0, 2}, {"i", 100, 2}, {"s", 200, 2}, {"b", 300, 0}, {"o", 400, 0}, {"N", 500, 1}}},
        {"a trail byte never folds: ア is not ヂ",
         {"大阪", "ヂ", "アテネ"},
         0,
         {{"ア", 0, 2}, {"ア", 5000, 2}}},
        {"letters after double-byte and half-width characters fold",
         {"東京Tower", "ｱThens", "東京tokyo", "ｱtlas"},
         2,
         {{"東", 0, 0}, {"京", 100, 0}, {"t", 200, 0}, {"ｱ", 5000, 1}, {"t", 5100, 1}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTypeToFind find;
        // The callback reads names through the pointer given beside it, so c.Names has to stay in
        // place while find is used.
        find.SetNames(
            [](const void* names, int i) -> std::string_view {
                return (*static_cast<const std::vector<std::string>*>(names))[static_cast<std::size_t>(i)];
            },
            &c.Names);
        for (const std::string& name : c.Names)
            find.Add(name);
        int focused = c.Focused;
        for (const TKey& k : c.Keys) {
            SCOPED_TRACE(k.Character);
            const int found = find.Type(k.Character, k.Ms, focused);
            // A negative result means nothing fits, and the caller then keeps its focus.
            if (found >= 0) focused = found;
            EXPECT_EQ(focused, k.Expected);
        }
    }
}

TEST(TypeToFind, FoldsOnlySingleByteLettersAtCharacterBoundaries) {
    struct TFold {
        std::string Name, Prefix;
        bool Expected;
    };
    // The literals are split because a hex escape would otherwise swallow a following A or a. The
    // bytes 0x41 and 0x61 are a letter pair when they stand alone but not as the second byte of a
    // character. "[" and "{" differ by 0x20, as letter cases do, and still must not match.
    const TFold cases[] = {
        {"London", "LON", true},
        {"London", "Londonderry", false},
        {"", "", true},
        {"\x83\x41", "\x83\x61", false}, // ア against ヂ
        {"\x83\x61", "\x83\x41", false},
        {"\x93\x8c"
         "A",
         "\x93\x8c"
         "a",
         true}, // 東A
        {"\xb1"
         "a",
         "\xb1"
         "A",
         true},            // half-width katakana is one byte
        {"[", "{", false}, // only letters fold
    };
    for (const TFold& c : cases) {
        SCOPED_TRACE(c.Name + " / " + c.Prefix);
        EXPECT_EQ(StartsWithFolded(c.Name, c.Prefix), c.Expected);
    }
}

} // namespace
