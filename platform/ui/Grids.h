#pragma once
// The visible string grid: the cell model with column widths, a row height and a current cell.
#include "platform/ui/Forms.h"
#include "platform/ui/GridModel.h"

#include <algorithm>
#include <vector>

class TStringGrid : public TWinControl, public TGridModel {
public:
    explicit TStringGrid(TComponent* owner);

    int DefaultColWidth = 64;
    int DefaultRowHeight = 24;
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);

    // The current cell; kept inside the scrollable part as the counts change.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The first scrollable row shown; the realisation scrolls the current row into view.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);

    // The border around the cells on each side, and the line after each row and column.
    static constexpr int kBorderWidth = 2;
    static constexpr int kGridLineWidth = 1;
    int RowPitch() const { return std::max(DefaultRowHeight, 0) + kGridLineWidth; }
    // The scrollable rows wholly in view under the fixed ones when the cells have clientHeight
    // pixels, at least one; without it, the grid's own height less its border.
    int RowsInView(int clientHeight) const;
    int RowsInView() const { return RowsInView(Height() - 2 * kBorderWidth); }
    // The top row that shows row wholly when rowsInView rows fit under the fixed ones, as close to
    // TopRow as that allows; a fixed row is always shown.
    int TopRowShowing(int row, int rowsInView) const;
    // Moves TopRow as little as it takes to show row wholly.
    void ScrollRowIntoView(int row) { SetTopRow(TopRowShowing(row, RowsInView())); }
    // Enter does what a double click on the current row does.
    bool KeyDown(unsigned short key, TShiftState shift) override;

protected:
    void GridChanged(bool rows) override;

private:
    void KeepCurrentInside();
    std::vector<int> colWidths_;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
};

// What a reader tells of a cell besides its text: its column's header and its row among the data
// rows, "時差、3 行目" ("3 行目" without a header row); empty for a header cell.
AnsiString CellDescription(const TStringGrid& grid, int col, int row);
