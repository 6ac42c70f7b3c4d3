/*
 * Exercises the grid's data without any drawing: its counts, its cell texts, its fixed rows and
 * columns, and the notification it sends on a change. Sizes that are too small are raised to one,
 * whereas bad cell indexes and fixed counts throw. The tests rely on the starting size of five by
 * five, from which they shrink or grow the grid.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

namespace {
struct CountingGrid : TGridModel {
    int changes = 0, rowChanges = 0;
    // Adding the flag as 0 or 1 makes rowChanges a subset of changes, so one counter shows how
    // many calls concerned rows.
    void GridChanged(bool rows) override {
        ++changes;
        rowChanges += rows;
    }
};

void Fill(TGridModel& grid) {
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
}
} // namespace

TEST(TGridModel, NewGridHasFiveByFiveEmptyCellsWithOneFixedRowAndColumn) {
    TGridModel grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.Cells(c, r), "");
}

TEST(TGridModel, CountsBelowOneGiveOne) {
    const struct { int request, rows; } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}};
    for (const auto& c : cases) {
        TGridModel grid;
        grid.SetRowCount(c.request);
        grid.SetColCount(c.request);
        EXPECT_EQ(grid.RowCount(), c.rows) << c.request;
        EXPECT_EQ(grid.ColCount(), c.rows) << c.request;
    }
}

TEST(TGridModel, ShrinkingLosesCellsGrowingAddsEmptyOnesAndTheRestStayInPlace) {
    TGridModel grid;
    Fill(grid);
    // Both sizes shrink before either grows, so what survives is the overlap of three rows and two
    // columns. Cells brought back by growing must be empty, not hold their former text.
    grid.SetRowCount(3);
    grid.SetColCount(2);
    grid.SetRowCount(6);
    grid.SetColCount(4);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool kept = r < 3 && c < 2;
            EXPECT_EQ(grid.Cells(c, r), kept ? std::to_string(c) + ":" + std::to_string(r) : "")
                << c << "," << r;
        }
}

TEST(TGridModel, CellOutsideTheGridThrowsNamingTheIndex) {
    TGridModel grid;
    grid.SetColCount(4);
    grid.SetRowCount(100000);
    const struct {
        int col, row, index;
    } cases[] = {{4, 0, 4}, {-1, 0, -1}, {0, 100000, 100000}, {3, -2, -2}};
    for (const auto& c : cases) {
        // The message must name the index at fault, whether column or row: (3, -2) reports -2,
        // since column 3 is valid.
        const AnsiString message = Format(Msg::kListIndex, {std::int64_t{c.index}});
        try {
            grid.SetCells(c.col, c.row, "x");
            // Reached when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.col << "," << c.row;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_THROW((void)grid.Cells(c.col, c.row), EListError);
    }
    grid.SetCells(3, 99999, "last");
    EXPECT_EQ(grid.Cells(3, 99999), "last");
}

TEST(TGridModel, FixedCountsStayBelowTheCounts) {
    TGridModel grid;
    grid.SetFixedRows(4);
    EXPECT_THROW(grid.SetFixedRows(5), EListError);
    EXPECT_THROW(grid.SetFixedCols(-1), EListError);
    EXPECT_EQ(grid.FixedRows(), 4);
    EXPECT_EQ(grid.FixedCols(), 1);

    // Shrinking lowers a fixed count that no longer fits instead of throwing: two rows leave one
    // fixed, and a column request of 0 gives one column with none fixed. Growing again does not
    // restore the former value.
    grid.SetRowCount(2);
    grid.SetColCount(0);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    grid.SetRowCount(8);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(TGridModel, EveryChangeAndOnlyAChangeCallsGridChanged) {
    CountingGrid grid;
    grid.SetRowCount(5);
    grid.SetColCount(5);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    EXPECT_EQ(grid.changes, 0);

    // Six effective calls, two of them changing the row count. Going from five rows to one also
    // lowers the fixed rows, yet it is reported once.
    grid.SetRowCount(0);
    grid.SetColCount(3);
    grid.SetFixedCols(0);
    grid.SetRowCount(4);
    grid.SetFixedRows(2);
    grid.SetCells(2, 3, "x");
    EXPECT_EQ(grid.changes, 6);
    // Rows added, removed or filled anew are told apart from other changes.
    EXPECT_EQ(grid.rowChanges, 2);
    // The whole fill counts as one change, and as a change of rows, however many cells it sets.
    grid.StartFill(2, 0);
    grid.FillCell(0, 2, "y");
    grid.EndFill();
    EXPECT_EQ(grid.changes, 7);
    EXPECT_EQ(grid.rowChanges, 3);
}
