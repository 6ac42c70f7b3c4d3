/*
 * Checks the text CellDescription gives for a cell: its column's header and its data row, or
 * nothing for a fixed cell.
 */
#include "platform/ui/Grids.h"

#include <gtest/gtest.h>

TEST(CellDescription, NamesTheColumnsHeaderAndTheDataRow) {
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetFixedRows(1);
    const char* const headers[] = {"No", "都市名", "時差"};
    for (int c = 0; c < 3; ++c)
        grid.SetCells(c, 0, headers[c]);
    struct TCase {
        int Col, Row;
        const char* Expected;
    };
    const TCase cases[] = {
        {2, 3, "時差、3 行目"},
        {1, 1, "都市名、1 行目"},
        {0, 2, ""} /* the fixed column */,
        {1, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(CellDescription(grid, c.Col, c.Row), c.Expected);
    }
    // Without a header row the row still counts from one.
    grid.SetFixedRows(0);
    // Row 0 is now data, so its text no longer serves as a header and only the row is named.
    EXPECT_EQ(CellDescription(grid, 2, 0), "1 行目");
}
