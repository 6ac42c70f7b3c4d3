/*
 * Pins down the pixel arithmetic of a string grid: turning points into cells and cells into
 * rectangles, and working out where keys, the pointer, scroll bars and the wheel lead. The fixture
 * holds one small grid, and each check builds a fresh geometry from it with a given top row and
 * horizontal offset. The geometry answers with proposed cells and positions, which the tests
 * compare with tables. Vertical scrolling counts whole rows, while horizontal scrolling counts
 * pixels.
 */
#include "platform/ui/GridGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Ten rows of 25 pixels a pitch, one of them fixed; columns 31 (fixed), 65, 101 and 51 pixels a
// pitch; a view of 200 x 110, which shows three scrollable rows and 169 pixels of the scrollable
// columns (217 in all).
struct GridGeometry : ::testing::Test {
    void SetUp() override {
        grid = std::make_unique<TStringGrid>(nullptr);
        grid->SetColCount(4);
        grid->SetRowCount(10);
        for (int col : {0, 1, 2, 3})
            grid->SetColWidths(col, col == 0 ? 30 : col == 1 ? 64 : col == 2 ? 100 : 50);
    }
    // Puts the top row into the shared grid before measuring. Tests that need a current cell call
    // Current first, so the top row measured is the one given here, whatever the selection did to
    // it.
    TGridGeometry At(int topRow, int leftOffset = 0) {
        grid->SetTopRow(topRow);
        return TGridGeometry(*grid, leftOffset, TSize{200, 110});
    }
    void Current(int col, int row) {
        grid->SetCol(col);
        grid->SetRow(row);
    }
    std::unique_ptr<TStringGrid> grid;
};
} // namespace

TEST_F(GridGeometry, MeasuresTheFixedAndScrollablePartsAndTheirLimits) {
    const TGridGeometry g = At(1);
    EXPECT_EQ(g.FixedWidth(), 31);
    EXPECT_EQ(g.FixedHeight(), 25);
    EXPECT_EQ(g.ScrollWidth(), 217);
    // Below the fixed row 85 of the 110 pixels remain: three whole rows of 25, and a partial
    // fourth that is not counted.
    EXPECT_EQ(g.VisibleRows(), 3);
    // The last page starts at 10 - 3 = 7.
    EXPECT_EQ(g.MaxTopRow(), 7);
    // 217 pixels of columns less the 169 in view.
    EXPECT_EQ(g.MaxLeftOffset(), 48);
}

TEST_F(GridGeometry, APointMeansTheCellUnderItOrNone) {
    // A grid line belongs to the cell on its left or above it, so x 30 is still column 0 and x 31
    // begins column 1. With offset 48, x 48 lies 48 - 31 + 48 = 65 pixels into the scrollable
    // columns, where column 2 starts. The fixed row ignores the top row but follows the horizontal
    // offset. Points past the last column or row give {-1, -1}.
    const struct {
        int top, left, x, y;
        TGridCell cell;
    } cases[] = {
        {1, 0, 0, 0, {0, 0}},      {1, 0, 30, 24, {0, 0}},  {1, 0, 31, 24, {1, 0}},  {1, 0, 30, 25, {0, 1}},
        {1, 0, 95, 25, {1, 1}},    {1, 0, 96, 25, {2, 1}},  {1, 0, 96, 75, {2, 3}},  {1, 0, 247, 30, {3, 1}},
        {1, 0, 248, 30, {-1, -1}}, {1, 0, -1, 5, {-1, -1}}, {1, 0, 5, -1, {-1, -1}}, {8, 0, 40, 74, {1, 9}},
        {8, 0, 40, 75, {-1, -1}},  {4, 48, 31, 30, {1, 4}}, {4, 48, 48, 30, {2, 4}}, {4, 48, 20, 0, {0, 0}},
        {4, 48, 40, 0, {1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.top, c.left).CellAt(c.x, c.y), c.cell)
            << c.top << " " << c.left << " " << c.x << "," << c.y;
}

TEST_F(GridGeometry, ACellLiesWhereThePointsThatMeanItLie) {
    // Rectangles leave out the grid line, so a column with a pitch of 65 is 64 wide. Scrolled
    // cells are not clipped: column 1 at offset 48 starts at 31 - 48 = -17, and row 2 under top
    // row 4 starts at 25 - 2 * 25 = -25.
    const struct {
        int top, left, col, row;
        TRect rect;
    } cases[] = {
        {1, 0, 0, 0, {0, 0, 30, 24}},     {1, 0, 1, 1, {31, 25, 95, 49}},  {1, 0, 2, 3, {96, 75, 196, 99}},
        {4, 48, 1, 5, {-17, 50, 47, 74}}, {4, 48, 2, 0, {48, 0, 148, 24}}, {4, 48, 0, 6, {0, 75, 30, 99}},
        {4, 0, 1, 2, {31, -25, 95, -1}},
    };
    for (const auto& c : cases) {
        const TGridGeometry g = At(c.top, c.left);
        const TRect r = g.CellRect(c.col, c.row);
        EXPECT_EQ(r, c.rect) << c.col << "," << c.row;
        // Every cell in view is found again at its corners.
        if (r.Left >= 0 && r.Top >= 0 && r.Right < 200 && r.Bottom < 110) {
            EXPECT_EQ(g.CellAt(r.Left, r.Top), (TGridCell{c.col, c.row}));
            // Right and Bottom lie on the grid line, which CellAt still counts as part of this
            // cell.
            EXPECT_EQ(g.CellAt(r.Right, r.Bottom), (TGridCell{c.col, c.row}));
        }
    }
}

TEST_F(GridGeometry, TheCurrentCellIsScrolledIntoViewAsLittleAsItTakes) {
    // With top row 4, rows 4 to 6 are in view: row 7 needs top 5, and row 2 becomes the top
    // itself. Column 3 ends at 217, so it needs offset 217 - 169 = 48. Column 2 spans 65 to 166
    // and fits at offsets 0, 30 and 48, so those stay as they are.
    const struct {
        int top, left, col, row;
        int shownTop, shownLeft;
    } cases[] = {
        {4, 0, 1, 2, 2, 0},   {4, 0, 1, 4, 4, 0},   {4, 0, 1, 6, 4, 0},  {4, 0, 1, 7, 5, 0},
        {4, 0, 1, 9, 7, 0},   {4, 0, 3, 5, 4, 48},  {4, 48, 1, 5, 4, 0}, {4, 0, 2, 5, 4, 0},
        {4, 30, 2, 5, 4, 30}, {4, 48, 2, 5, 4, 48},
    };
    for (const auto& c : cases) {
        Current(c.col, c.row);
        const TGridGeometry g = At(c.top, c.left);
        EXPECT_EQ(g.TopRowShowingCurrent(), c.shownTop) << c.col << "," << c.row;
        EXPECT_EQ(g.LeftOffsetShowingCurrent(), c.shownLeft) << c.col << "," << c.row;
    }
}

TEST_F(GridGeometry, TheModelAndTheViewShareOneRuleForTheTopRow) {
    // Row 0 is fixed and leaves the top row alone. Otherwise a row above the top becomes the top,
    // and one below the page becomes its last row: row 7 with three rows gives 7 - 3 + 1 = 5.
    const struct {
        int top, row, rows, shown;
    } cases[] = {{4, 0, 3, 4}, {4, 2, 3, 2}, {4, 4, 3, 4}, {4, 6, 3, 4}, {4, 7, 3, 5}, {4, 9, 1, 9}};
    for (const auto& c : cases) {
        grid->SetTopRow(c.top);
        EXPECT_EQ(grid->TopRowShowing(c.row, c.rows), c.shown) << c.row << " in " << c.rows;
    }
    // Adding both borders to the height leaves the same 110 pixels inside, so the model also
    // counts three rows and row 8 gives top 6.
    grid->SetBounds(0, 0, 200, 110 + 2 * TStringGrid::kBorderWidth);
    grid->SetTopRow(4);
    grid->ScrollRowIntoView(8);
    EXPECT_EQ(grid->TopRow(), 6);
}

TEST_F(GridGeometry, PressAndDragMoveOnlyToScrollableCells) {
    // A press on a fixed cell has no target, but a drag there is pulled to the nearest scrollable
    // cell, so (-50, -50) gives {1, 4}. Past the last column neither has a target.
    const struct {
        bool drag;
        int x, y;
        std::optional<TGridCell> cell;
    } cases[] = {
        {false, 10, 30, std::nullopt},     {false, 40, 10, std::nullopt},    {false, 40, 30, TGridCell{1, 4}},
        {false, 300, 30, std::nullopt},    {true, 10, 30, TGridCell{1, 4}},  {true, 40, 10, TGridCell{1, 4}},
        {true, -50, -50, TGridCell{1, 4}}, {true, 100, 60, TGridCell{2, 5}}, {true, 300, 30, std::nullopt},
    };
    for (const auto& c : cases) {
        const TGridGeometry g = At(4);
        EXPECT_EQ(c.drag ? g.DragTarget(c.x, c.y) : g.PressTarget(c.x, c.y), c.cell)
            << c.drag << " " << c.x << "," << c.y;
    }
}

TEST_F(GridGeometry, KeysMoveTheCurrentCellInsideTheScrollablePart) {
    // A page is three rows and moves the cell and the top row together: from row 5 with top 4,
    // vkNext gives row 8 and top 7. Both are limited separately, so from row 8 the cell stops at
    // 9. Keys that page nothing leave the top row unset.
    const struct {
        unsigned short key;
        TShiftState shift;
        int col, row;
        TGridCell to;
        std::optional<int> top;
    } cases[] = {
        {vkUp, 0, 2, 5, {2, 4}, std::nullopt},
        {vkDown, 0, 2, 5, {2, 6}, std::nullopt},
        {vkLeft, 0, 2, 5, {1, 5}, std::nullopt},
        {vkRight, 0, 2, 5, {3, 5}, std::nullopt},
        {vkRight, 0, 3, 5, {3, 5}, std::nullopt},
        {vkLeft, 0, 1, 5, {1, 5}, std::nullopt},
        {vkUp, 0, 2, 1, {2, 1}, std::nullopt},
        {vkDown, 0, 2, 9, {2, 9}, std::nullopt},
        {vkPrior, 0, 2, 5, {2, 2}, 1},
        {vkNext, 0, 2, 5, {2, 8}, 7},
        {vkNext, 0, 2, 8, {2, 9}, 7},
        {vkPrior, 0, 2, 2, {2, 1}, 1},
        {vkHome, 0, 2, 5, {1, 5}, std::nullopt},
        {vkHome, ssCtrl, 2, 5, {2, 1}, std::nullopt},
        {vkEnd, 0, 2, 5, {3, 5}, std::nullopt},
        {vkEnd, ssCtrl, 2, 5, {2, 9}, std::nullopt},
        {vkHome, ssShift, 2, 5, {1, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        Current(c.col, c.row);
        const auto move = At(4).KeyMove(c.key, c.shift);
        // A key that is blocked at an edge still returns a move, to the same cell; an empty result
        // is for keys the grid does not use.
        ASSERT_TRUE(move) << c.key;
        EXPECT_EQ(move->Cell, c.to) << c.key << " from " << c.col << "," << c.row;
        EXPECT_EQ(move->TopRow, c.top) << c.key << " from " << c.col << "," << c.row;
    }
    EXPECT_FALSE(At(4).KeyMove(vkReturn, 0));
    EXPECT_FALSE(At(4).KeyMove(vkSpace, 0));
}

TEST_F(GridGeometry, ScrollRequestsStayInsideWhatCanBeShown) {
    using R = TScrollRequest;
    // A line is one row or 16 pixels, so offset 20 goes to 4 or 36. Vertical thumb positions count
    // from the first scrollable row: thumb 2 means top row 2 + 1 = 3. Out-of-range results are
    // limited to rows 1 to 7 and offsets 0 to 48.
    const struct {
        R request;
        int thumb, top, left;
    } cases[] = {
        {R::LineBack, 0, 3, 4},     {R::LineForward, 0, 5, 36}, {R::PageBack, 0, 1, 0},
        {R::PageForward, 0, 7, 48}, {R::Start, 0, 1, 0},        {R::End, 0, 7, 48},
        {R::Thumb, 2, 3, 2},        {R::Thumb, 30, 7, 30},      {R::Thumb, -5, 1, 0},
    };
    for (const auto& c : cases) {
        const TGridGeometry g = At(4, 20);
        EXPECT_EQ(g.ScrolledTopRow(c.request, c.thumb), c.top)
            << static_cast<int>(c.request) << " " << c.thumb;
        EXPECT_EQ(g.ScrolledLeftOffset(c.request, c.thumb), c.left)
            << static_cast<int>(c.request) << " " << c.thumb;
    }
    EXPECT_EQ(At(1).ScrolledTopRow(R::LineBack, 0), 1);
    // Positive counts move down, and both ends are limited as above: 4 + 10 stops at 7.
    const struct { int rows, top; } wheel[] = {{3, 7}, {-3, 1}, {10, 7}, {-10, 1}, {1, 5}};
    for (const auto& w : wheel)
        EXPECT_EQ(At(4).WheelTopRow(w.rows), w.top) << w.rows;
}
