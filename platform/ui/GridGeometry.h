#pragma once
// Where the string grid's cells lie in its view and what a point, a key or a scroll request there
// means, in 96-dpi pixels of the view (the client area inside the grid's border). A realisation
// reads its messages into these terms and paints; the rules live here.
#include "platform/ui/Grids.h"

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
    int ClampTopRow(int top) const;
    TGridCell Inside(int col, int row) const;

    const TStringGrid& grid_;
    int leftOffset_;
    TSize view_;
};
