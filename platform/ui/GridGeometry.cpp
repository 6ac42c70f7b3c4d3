/*
 * Translates between view pixels and grid cells, and works out where keys, presses and scrolling
 * lead. Nothing here changes the grid: methods read its current state and return a new cell, top
 * row or offset for the caller to apply. Rows scroll by whole rows and share one pitch, so they
 * are found by division; columns differ in width and scroll by pixels, so they are summed one by
 * one. Fixed rows and columns come first and do not scroll.
 */
#include "platform/ui/GridGeometry.h"

#include <algorithm>

namespace {
// The pixels a click on a horizontal scroll arrow moves.
constexpr int kScrollLine = 16;
} // namespace

int TGridGeometry::ColPitch(int col) const {
    // A negative width counts as 0, but the column still takes up its grid line.
    return std::max(grid_.ColWidths(col), 0) + TStringGrid::kGridLineWidth;
}

int TGridGeometry::FixedWidth() const {
    int w = 0;
    for (int c = 0; c < grid_.FixedCols(); ++c)
        w += ColPitch(c);
    return w;
}

int TGridGeometry::ScrollWidth() const {
    int w = 0;
    for (int c = grid_.FixedCols(); c < grid_.ColCount(); ++c)
        w += ColPitch(c);
    return w;
}

int TGridGeometry::MaxTopRow() const {
    // With 20 rows, 1 fixed and 5 visible this is 15, which shows rows 15 to 19. If all rows fit,
    // the first scrollable row is the only top row.
    return std::max(grid_.FixedRows(), grid_.RowCount() - VisibleRows());
}

int TGridGeometry::MaxLeftOffset() const {
    // Scrollable columns of 500 pixels in a view of 300 with 100 fixed leave 500 - 200 = 300 to
    // scroll.
    return std::max(0, ScrollWidth() - std::max(0, view_.Width - FixedWidth()));
}

TGridCell TGridGeometry::CellAt(int x, int y) const {
    // Needed before dividing: integer division rounds toward zero, so a y just above the view
    // would land in row 0.
    if (x < 0 || y < 0) return {};
    const int pitch = grid_.RowPitch();
    // With a pitch of 20, one fixed row and top row 4, y = 65 gives 4 + 45 / 20 = row 6.
    const int row = y < FixedHeight() ? y / pitch : grid_.TopRow() + (y - FixedHeight()) / pitch;
    if (row >= grid_.RowCount()) return {};
    const bool fixed = x < FixedWidth();
    const int from = fixed ? 0 : grid_.FixedCols(), to = fixed ? grid_.FixedCols() : grid_.ColCount();
    // From here on x counts from the start of the fixed or of the scrollable columns: with 100
    // fixed pixels and an offset of 30, x = 120 becomes 50.
    const int sx = fixed ? x : x - FixedWidth() + leftOffset_;
    for (int c = from, left = 0; c < to; left += ColPitch(c), ++c)
        if (sx < left + ColPitch(c)) return {c, row};
    return {};
}

TRect TGridGeometry::CellRect(int col, int row) const {
    const bool fixedCol = col < grid_.FixedCols();
    int x = fixedCol ? 0 : FixedWidth() - leftOffset_;
    for (int c = fixedCol ? 0 : grid_.FixedCols(); c < col; ++c)
        x += ColPitch(c);
    const int pitch = grid_.RowPitch();
    // The inverse of CellAt: with a pitch of 20, one fixed row and top row 4, row 6 starts at 20 +
    // 2 * 20 = 60. A row above the top row gets a y less than the fixed height.
    const int y = row < grid_.FixedRows() ? row * pitch : FixedHeight() + (row - grid_.TopRow()) * pitch;
    return {x, y, x + std::max(grid_.ColWidths(col), 0), y + pitch - 1};
}

int TGridGeometry::TopRowShowingCurrent() const {
    return grid_.TopRowShowing(grid_.Row(), VisibleRows());
}

int TGridGeometry::LeftOffsetShowingCurrent() const {
    const int col = grid_.Col();
    // A fixed column is in view at any offset, so nothing has to move.
    if (col < grid_.FixedCols()) return leftOffset_;
    int start = 0;
    for (int c = grid_.FixedCols(); c < col; ++c)
        start += ColPitch(c);
    const int end = start + ColPitch(col);
    const int view = view_.Width - FixedWidth();
    if (start < leftOffset_) return start;
    // Aligns the column's right edge with the view's, unless that would hide its left edge. With a
    // view of 150, a column from 200 to 260 gives 110; one from 200 to 400 is too wide and gives
    // its start, 200.
    if (end > leftOffset_ + view) return std::max(0, std::min(start, end - view));
    return leftOffset_;
}

TGridCell TGridGeometry::Inside(int col, int row) const {
    // Not std::clamp: a grid with only fixed columns or rows has its low bound above its high one.
    return {std::max(grid_.FixedCols(), std::min(col, grid_.ColCount() - 1)),
            std::max(grid_.FixedRows(), std::min(row, grid_.RowCount() - 1))};
}

std::optional<TGridCell> TGridGeometry::PressTarget(int x, int y) const {
    const TGridCell cell = CellAt(x, y);
    // Also catches a point outside the cells, as the -1 from CellAt is below any fixed count.
    if (cell.Row < grid_.FixedRows() || cell.Col < grid_.FixedCols()) return std::nullopt;
    return cell;
}

std::optional<TGridCell> TGridGeometry::DragTarget(int x, int y) const {
    // A pointer over the fixed part is moved to its edge and so finds the first row or column now
    // in view. Beyond the last row or column there is still no target.
    const TGridCell cell = CellAt(std::max(x, FixedWidth()), std::max(y, FixedHeight()));
    if (cell.Row < grid_.FixedRows() || cell.Col < grid_.FixedCols()) return std::nullopt;
    return cell;
}

std::optional<TGridKeyMove> TGridGeometry::KeyMove(unsigned short key, TShiftState shift) const {
    const bool ctrl = (shift & ssCtrl) != 0;
    const int page = VisibleRows();
    int row = grid_.Row(), col = grid_.Col();
    std::optional<int> top;
    switch (key) {
    case vkUp:
        --row;
        break;
    case vkDown:
        ++row;
        break;
    case vkLeft:
        --col;
        break;
    case vkRight:
        ++col;
        break;
    case vkPrior:
        row -= page;
        // Paging moves the view by the same number of rows as the cell, so the cell keeps its
        // place on screen until one of them meets a limit.
        top = grid_.TopRow() - page;
        break;
    case vkNext:
        row += page;
        top = grid_.TopRow() + page;
        break;
    // The conditional picks the variable to assign: the row with Ctrl, else the column. The other
    // keeps its value.
    case vkHome:
        (ctrl ? row : col) = ctrl ? grid_.FixedRows() : grid_.FixedCols();
        break;
    case vkEnd:
        (ctrl ? row : col) = ctrl ? grid_.RowCount() - 1 : grid_.ColCount() - 1;
        break;
    default:
        return std::nullopt;
    }
    // The steps above may overshoot; the top row and the cell are brought into range only here and
    // in Inside.
    if (top) top = ClampTopRow(*top);
    return TGridKeyMove{Inside(col, row), top};
}

int TGridGeometry::ClampTopRow(int top) const {
    // std::clamp needs low <= high, which holds because MaxTopRow is never below FixedRows.
    return std::clamp(top, grid_.FixedRows(), MaxTopRow());
}

int TGridGeometry::ScrolledTopRow(TScrollRequest request, int thumb) const {
    const int page = VisibleRows();
    int top = grid_.TopRow();
    switch (request) {
    case TScrollRequest::LineBack:
        --top;
        break;
    case TScrollRequest::LineForward:
        ++top;
        break;
    case TScrollRequest::PageBack:
        top -= page;
        break;
    case TScrollRequest::PageForward:
        top += page;
        break;
    case TScrollRequest::Start:
        top = grid_.FixedRows();
        break;
    case TScrollRequest::End:
        top = grid_.RowCount() - page;
        break;
    case TScrollRequest::Thumb:
        // The thumb counts from the first scrollable row: position 3 with one fixed row means row
        // 4.
        top = grid_.FixedRows() + thumb;
        break;
    }
    return ClampTopRow(top);
}

int TGridGeometry::ScrolledLeftOffset(TScrollRequest request, int thumb) const {
    // At least 1, so paging still moves when the fixed columns fill the view.
    const int page = std::max(1, view_.Width - FixedWidth());
    int offset = leftOffset_;
    switch (request) {
    case TScrollRequest::LineBack:
        offset -= kScrollLine;
        break;
    case TScrollRequest::LineForward:
        offset += kScrollLine;
        break;
    case TScrollRequest::PageBack:
        offset -= page;
        break;
    case TScrollRequest::PageForward:
        offset += page;
        break;
    case TScrollRequest::Start:
        offset = 0;
        break;
    case TScrollRequest::End:
        // Never less than the largest offset, so the clamp below turns it into exactly that.
        offset = ScrollWidth();
        break;
    case TScrollRequest::Thumb:
        offset = thumb;
        break;
    }
    return std::clamp(offset, 0, MaxLeftOffset());
}

int TGridGeometry::WheelTopRow(int rows) const {
    return ClampTopRow(grid_.TopRow() + rows);
}
