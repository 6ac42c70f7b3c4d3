// The cells' byte store: texts of every length and byte, written over until the store is packed,
// and cut and grown, read back as written; against a plain vector of strings for a random mix.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CellTexts.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
// Lengths at the store's edges: inline up to three bytes, one length byte up to 127, the word
// copies up to 8 and 16; bytes the code page and the file format treat apart.
const std::vector<std::string> kTexts = {
    "",
    " ",
    "ab",
    "abc",
    "abcd",
    "\x83\x5C\x95\x5C", // ソ表: 0x5C trail bytes
    "\x81",             // a lone lead byte
    "a\0b"s,            // NUL inside, inline
    "\0\0\0\0\0"s,      // NUL only, stored
    "1234567",          // 7, 8, 9: the short copy's edges
    "12345678",
    "123456789",
    std::string(16, 'x'),
    std::string(17, 'y'),
    std::string(127, '\x82'), // the last length of one byte
    std::string(128, '\x5C'), // the first of two
    std::string(16384, 'q'),  // the first of three
    std::string(100000, '\0'),
};

// What the texts take in the store: those over three bytes, each with its length, seven bits a byte.
std::size_t LiveBytes(const std::vector<std::string>& texts) {
    std::size_t live = 0;
    for (const std::string& text : texts)
        if (text.size() > 3)
            for (std::size_t n = text.size(), lengthBytes = 1;; n >>= 7, ++lengthBytes)
                if (n < 0x80) {
                    live += text.size() + lengthBytes;
                    break;
                }
    return live;
}

// Every length up to 40, each byte different from its neighbours.
std::vector<std::string> EveryShortLength() {
    std::vector<std::string> texts;
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<char>('A' + (n * 7 + i) % 58);
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> Read(const TCellTexts& texts) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < texts.Count(); ++i)
        all.emplace_back(texts.Get(i));
    return all;
}
} // namespace

TEST(TCellTexts, EveryTextReadsBackAtTheFirstAndLastCellWithoutTouchingItsNeighbours) {
    for (const std::string& text : kTexts) {
        for (std::size_t at : {std::size_t{0}, std::size_t{2}, std::size_t{6}}) {
            TCellTexts texts(7);
            std::vector<std::string> expected(7);
            for (std::size_t i = 0; i < 7; ++i) {
                expected[i] = i % 2 ? "long neighbour " + std::to_string(i) : std::to_string(i);
                texts.Set(i, expected[i]);
            }
            texts.Set(at, text);
            expected[at] = text;
            EXPECT_EQ(Read(texts), expected) << text.size() << " bytes at " << at;
            // And over a text of every other length.
            for (const std::string& before : kTexts) {
                texts.Set(at, before);
                texts.Set(at, text);
                ASSERT_EQ(texts.Get(at), text) << text.size() << " bytes over " << before.size();
            }
            EXPECT_EQ(Read(texts), expected);
        }
    }
}

TEST(TCellTexts, TextsOfEveryShortLengthReadBackWhole) {
    const std::vector<std::string> all = EveryShortLength();
    TCellTexts texts(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        texts.Set(i, all[i]);
    EXPECT_EQ(Read(texts), all);
}

TEST(TCellTexts, ACellsOwnTextWrittenBackWhileTheStoreGrowsOrIsPacked) {
    for (const std::string& text : kTexts) {
        TCellTexts texts(4);
        texts.Set(0, text);
        texts.Set(1, texts.Get(0)); // the store is as large as it needs to be: this grows it
        texts.Set(0, texts.Get(0));
        for (int i = 0; i < 50; ++i) // dead bytes become the majority: packed while writing
            texts.Set(2, texts.Get(1));
        texts.Set(3, texts.Get(2).substr(texts.Get(2).size() / 2));
        EXPECT_EQ(Read(texts), (std::vector<std::string>{text, text, text, text.substr(text.size() / 2)}))
            << text.size() << " bytes";
    }
}

TEST(TCellTexts, WritingOverAndOverKeepsTheStoreNearItsLiveBytes) {
    TCellTexts texts(1000);
    for (std::size_t i = 0; i < 1000; ++i)
        texts.Set(i, "city " + std::to_string(i));
    std::size_t largest = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::size_t i = static_cast<std::size_t>(round * 7919 % 1000);
        texts.Set(i, std::string(static_cast<std::size_t>(round % 40), 'a' + round % 26));
        largest = std::max(largest, texts.StoreBytes());
    }
    const std::size_t live = LiveBytes(Read(texts));
    EXPECT_EQ(texts.StoreBytes() - texts.DeadBytes(), live);
    // Written: about 400 kB. Packed once dead bytes outnumber live ones and the cells.
    EXPECT_LE(largest, 3 * (live + 1000));
    for (int round = 20000 - 1000; round < 20000; ++round) {
        const std::size_t i = static_cast<std::size_t>(round * 7919 % 1000);
        EXPECT_EQ(texts.Get(i), std::string(static_cast<std::size_t>(round % 40), 'a' + round % 26));
    }
}

TEST(TCellTexts, ARandomMixOfWritesCutsGrowthsAndClearsAgreesWithPlainStrings) {
    std::mt19937 random(20261220);
    auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    TCellTexts texts(16);
    std::vector<std::string> model(16);
    for (int step = 0; step < 20000; ++step) {
        const std::size_t kind = below(100);
        if (kind < 85 && !model.empty()) {
            const std::size_t i = below(model.size());
            if (below(4) == 0) { // a text the store holds already
                const std::size_t j = below(model.size());
                texts.Set(i, texts.Get(j));
                model[i] = std::string(model[j]);
            } else {
                model[i].resize(below(below(3) == 0 ? 300 : 20));
                for (char& c : model[i])
                    c = static_cast<char>(below(256));
                texts.Set(i, model[i]);
            }
        } else if (kind < 95) {
            const std::size_t count = below(64);
            texts.Resize(count);
            model.resize(count);
        } else {
            const std::size_t first = below(model.size() + 1);
            texts.ClearFrom(first);
            for (std::size_t i = first; i < model.size(); ++i)
                model[i].clear();
        }
        ASSERT_EQ(Read(texts), model) << "step " << step;
        ASSERT_EQ(texts.StoreBytes() - texts.DeadBytes(), LiveBytes(model)) << "step " << step;
    }
}

namespace {
struct CountingGrid : TGridModel {
    int changes = 0;
    void GridChanged(bool) override { ++changes; }
};

std::string LongText(int c, int r) {
    return "cell " + std::to_string(c) + ":" + std::to_string(r) + " of the table";
}
} // namespace

TEST(TGridModel, LongTextsStayInPlaceWhenRowsAndColumnsAreCutAndAdded) {
    const struct {
        int cols, rows;
    } steps[] = {{5, 200}, {5, 3}, {2, 3}, {2, 300}, {7, 300}, {1, 1}, {4, 50}};
    TGridModel grid;
    grid.SetColCount(5);
    grid.SetRowCount(200);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 5; ++c)
            grid.SetCells(c, r, LongText(c, r));
    int keepCols = 5, keepRows = 200;
    for (const auto& step : steps) {
        grid.SetColCount(step.cols);
        grid.SetRowCount(step.rows);
        keepCols = std::min(keepCols, step.cols);
        keepRows = std::min(keepRows, step.rows);
        for (int r = 0; r < step.rows; ++r)
            for (int c = 0; c < step.cols; ++c)
                ASSERT_EQ(grid.Cells(c, r), c < keepCols && r < keepRows ? LongText(c, r) : "")
                    << step.cols << " x " << step.rows << ", cell " << c << "," << r;
    }
}

TEST(TGridModel, ABulkFillEmptiesItsRowsKeepsTheOnesBeforeAndSendsOneNotice) {
    CountingGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetCells(c, r, LongText(c, r));
    grid.changes = 0;

    grid.StartFill(1, 100);
    grid.FillCell(0, 1, "ロンドン");
    grid.FillCell(1, 1, "0");
    grid.FillCell(2, 3, "x\0y"s);
    grid.FillCell(2, 3, "written twice");
    EXPECT_EQ(grid.changes, 0);
    grid.EndFill();
    EXPECT_EQ(grid.changes, 1);

    const std::vector<std::vector<std::string>> expected = {
        {LongText(0, 0), LongText(1, 0), LongText(2, 0)},
        {"ロンドン", "0", ""},
        {"", "", ""},
        {"", "", "written twice"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.Cells(c, r), expected[r][c]) << c << "," << r;
    EXPECT_THROW(grid.FillCell(3, 0, "x"), EListError);
    EXPECT_THROW(grid.StartFill(4, 0), EListError);

    // A change after the fill: the one cell, and a notice.
    grid.SetCells(0, 1, "パリ, a longer name");
    EXPECT_EQ(grid.changes, 2);
    EXPECT_EQ(grid.Cells(0, 1), "パリ, a longer name");
    EXPECT_EQ(grid.Cells(1, 1), "0");
    EXPECT_EQ(grid.Cells(2, 0), LongText(2, 0));
}
