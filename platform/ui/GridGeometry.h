#pragma once
// Where the string grid's cells lie in its view and what a point, a key or a scroll request there
// means, in 96-dpi pixels of the view (the client area inside the grid's border). A realisation
// reads its messages into these terms and paints; the rules live here.
#include "platform/ui/Grids.h"

#include <algorithm>
#include <optional>

struct TGridCell {
    int Col = -1, Row = -1;
    bool operator==(const TGridCell&) const = default;
};

// The scroll bar's requests, either bar.
enum class TScrollRequest { LineBack, LineForward, PageBack, PageForward, Start, End, Thumb };

// A key's effect: the new current cell, and a new top row when the key pages.
struct TGridKeyMove {
    TGridCell Cell;
    std::optional<int> TopRow;
};

class TGridGeometry {
public:
    // leftOffset: the pixels of the scrollable columns scrolled away to the left; view: the size
    // of the area the cells show in.
    TGridGeometry(const TStringGrid& grid, int leftOffset, TSize view)
        : grid_(grid), leftOffset_(leftOffset), view_(view) {}
    TSize View() const { return view_; }

    int ColPitch(int col) const;
    int FixedHeight() const { return grid_.FixedRows() * grid_.RowPitch(); }
    int FixedWidth() const;
    // The width of the scrollable columns together.
    int ScrollWidth() const;
    // The scrollable rows wholly in view (at least one) and the largest top row that still fills it.
    int VisibleRows() const { return grid_.RowsInView(view_.Height); }
    int MaxTopRow() const;
    int MaxLeftOffset() const;

    // The cell under a point of the view, or {-1, -1}.
    TGridCell CellAt(int x, int y) const;
    // Where a cell is drawn: its inside, without the lines after it; outside the view when scrolled
    // away.
    TRect CellRect(int col, int row) const;

    // The top row and the left offset that show the current cell wholly, moving as little as that
    // takes (fixed rows and columns are always shown).
    int TopRowShowingCurrent() const;
    int LeftOffsetShowingCurrent() const;
    // Where a press at (x, y) moves the current cell: the scrollable cell under it; nothing for a
    // fixed cell or outside the cells.
    std::optional<TGridCell> PressTarget(int x, int y) const;
    // Where the pointer moving with the button held moves it: as a press, the fixed rows and
    // columns counting as the first scrollable ones under them.
    std::optional<TGridCell> DragTarget(int x, int y) const;
    // The arrows, Page Up and Down, Home and End (with Ctrl: the first and last row); nothing
    // for any other key. The cell stays inside the scrollable part.
    std::optional<TGridKeyMove> KeyMove(unsigned short key, TShiftState shift) const;
    // The top row and left offset a scroll request leads to; thumb: the bar's position.
    int ScrolledTopRow(TScrollRequest request, int thumb) const;
    int ScrolledLeftOffset(TScrollRequest request, int thumb) const;
    // The top row after the wheel turned by `rows` (down positive), kept in range.
    int WheelTopRow(int rows) const;

private:
    // The pixels a click on a horizontal scroll arrow moves.
    static constexpr int kScrollLine = 16;
    int ClampTopRow(int top) const;
    TGridCell Inside(int col, int row) const;

    const TStringGrid& grid_;
    int leftOffset_;
    TSize view_;
};

// Used by one realisation: defined here, where its calls inline them.

inline int TGridGeometry::ColPitch(int col) const {
    return std::max(grid_.ColWidths(col), 0) + TStringGrid::kGridLineWidth;
}

inline int TGridGeometry::FixedWidth() const {
    int w = 0;
    for (int c = 0; c < grid_.FixedCols(); ++c)
        w += ColPitch(c);
    return w;
}

inline int TGridGeometry::ScrollWidth() const {
    int w = 0;
    for (int c = grid_.FixedCols(); c < grid_.ColCount(); ++c)
        w += ColPitch(c);
    return w;
}

inline int TGridGeometry::MaxTopRow() const {
    return std::max(grid_.FixedRows(), grid_.RowCount() - VisibleRows());
}

inline int TGridGeometry::MaxLeftOffset() const {
    return std::max(0, ScrollWidth() - std::max(0, view_.Width - FixedWidth()));
}

inline TGridCell TGridGeometry::CellAt(int x, int y) const {
    if (x < 0 || y < 0) return {};
    const int pitch = grid_.RowPitch();
    const int row = y < FixedHeight() ? y / pitch : grid_.TopRow() + (y - FixedHeight()) / pitch;
    if (row >= grid_.RowCount()) return {};
    const bool fixed = x < FixedWidth();
    const int from = fixed ? 0 : grid_.FixedCols(), to = fixed ? grid_.FixedCols() : grid_.ColCount();
    const int sx = fixed ? x : x - FixedWidth() + leftOffset_;
    for (int c = from, left = 0; c < to; left += ColPitch(c), ++c)
        if (sx < left + ColPitch(c)) return {c, row};
    return {};
}

inline TRect TGridGeometry::CellRect(int col, int row) const {
    const bool fixedCol = col < grid_.FixedCols();
    int x = fixedCol ? 0 : FixedWidth() - leftOffset_;
    for (int c = fixedCol ? 0 : grid_.FixedCols(); c < col; ++c)
        x += ColPitch(c);
    const int pitch = grid_.RowPitch();
    const int y = row < grid_.FixedRows() ? row * pitch : FixedHeight() + (row - grid_.TopRow()) * pitch;
    return {x, y, x + std::max(grid_.ColWidths(col), 0), y + pitch - 1};
}

inline int TGridGeometry::TopRowShowingCurrent() const {
    return grid_.TopRowShowing(grid_.Row(), VisibleRows());
}

inline int TGridGeometry::LeftOffsetShowingCurrent() const {
    const int col = grid_.Col();
    if (col < grid_.FixedCols()) return leftOffset_;
    int start = 0;
    for (int c = grid_.FixedCols(); c < col; ++c)
        start += ColPitch(c);
    const int end = start + ColPitch(col);
    const int view = view_.Width - FixedWidth();
    if (start < leftOffset_) return start;
    if (end > leftOffset_ + view) return std::max(0, std::min(start, end - view));
    return leftOffset_;
}

inline TGridCell TGridGeometry::Inside(int col, int row) const {
    // Not std::clamp: a grid with only fixed columns or rows has its low bound above its high one.
    return {std::max(grid_.FixedCols(), std::min(col, grid_.ColCount() - 1)),
            std::max(grid_.FixedRows(), std::min(row, grid_.RowCount() - 1))};
}

inline std::optional<TGridCell> TGridGeometry::PressTarget(int x, int y) const {
    const TGridCell cell = CellAt(x, y);
    if (cell.Row < grid_.FixedRows() || cell.Col < grid_.FixedCols()) return std::nullopt;
    return cell;
}

inline std::optional<TGridCell> TGridGeometry::DragTarget(int x, int y) const {
    const TGridCell cell = CellAt(std::max(x, FixedWidth()), std::max(y, FixedHeight()));
    if (cell.Row < grid_.FixedRows() || cell.Col < grid_.FixedCols()) return std::nullopt;
    return cell;
}

inline std::optional<TGridKeyMove> TGridGeometry::KeyMove(unsigned short key, TShiftState shift) const {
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
        top = grid_.TopRow() - page;
        break;
    case vkNext:
        row += page;
        top = grid_.TopRow() + page;
        break;
    case vkHome:
        (ctrl ? row : col) = ctrl ? grid_.FixedRows() : grid_.FixedCols();
        break;
    case vkEnd:
        (ctrl ? row : col) = ctrl ? grid_.RowCount() - 1 : grid_.ColCount() - 1;
        break;
    default:
        return std::nullopt;
    }
    if (top) top = ClampTopRow(*top);
    return TGridKeyMove{Inside(col, row), top};
}

inline int TGridGeometry::ClampTopRow(int top) const {
    return std::clamp(top, grid_.FixedRows(), MaxTopRow());
}

inline int TGridGeometry::ScrolledTopRow(TScrollRequest request, int thumb) const {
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
        top = grid_.FixedRows() + thumb;
        break;
    }
    return ClampTopRow(top);
}

inline int TGridGeometry::ScrolledLeftOffset(TScrollRequest request, int thumb) const {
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
        offset = ScrollWidth();
        break;
    case TScrollRequest::Thumb:
        offset = thumb;
        break;
    }
    return std::clamp(offset, 0, MaxLeftOffset());
}

inline int TGridGeometry::WheelTopRow(int rows) const {
    return ClampTopRow(grid_.TopRow() + rows);
}
