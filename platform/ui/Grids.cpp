#include "platform/ui/Grids.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>

TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
}

int TStringGrid::ColWidths(int col) const {
    if (col >= 0 && col < static_cast<int>(colWidths_.size()) && colWidths_[col] >= 0) return colWidths_[col];
    return DefaultColWidth;
}

void TStringGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    // -1 marks columns without a width of their own; ColWidths gives those the default.
    if (static_cast<int>(colWidths_.size()) <= col) colWidths_.resize(col + 1, -1);
    colWidths_[col] = width;
    Changed(TChange::Content);
}

void TStringGrid::SetRow(int row) {
    // The min keeps the lower bound from passing the upper one, which std::clamp requires.
    row = std::clamp(row, std::min(FixedRows(), RowCount() - 1), RowCount() - 1);
    if (row == row_) return;
    row_ = row;
    Changed(TChange::Focus);
}

void TStringGrid::SetCol(int col) {
    col = std::clamp(col, std::min(FixedCols(), ColCount() - 1), ColCount() - 1);
    if (col == col_) return;
    col_ = col;
    Changed(TChange::Focus);
}

void TStringGrid::SetTopRow(int row) {
    row = std::clamp(row, std::min(FixedRows(), RowCount() - 1), RowCount() - 1);
    if (row == topRow_) return;
    topRow_ = row;
    Changed(TChange::Focus);
}

// With the constructor's height of 120, 116 pixels less one 25-pixel fixed row leave 91, so 3
// rows.
int TStringGrid::RowsInView(int clientHeight) const {
    return std::max(1, (clientHeight - FixedRows() * RowPitch()) / RowPitch());
}

int TStringGrid::TopRowShowing(int row, int rowsInView) const {
    if (row < FixedRows()) return TopRow();
    if (row < TopRow()) return row;
    if (row - TopRow() >= rowsInView) return row - rowsInView + 1;
    return TopRow();
}

// Writes the fields directly, since each setter would send a focus notice of its own.
void TStringGrid::KeepCurrentInside() {
    int lowRow = std::min(FixedRows(), RowCount() - 1), lowCol = std::min(FixedCols(), ColCount() - 1);
    row_ = std::clamp(row_, lowRow, RowCount() - 1);
    col_ = std::clamp(col_, lowCol, ColCount() - 1);
    topRow_ = std::clamp(topRow_, lowRow, RowCount() - 1);
}

void TStringGrid::GridChanged(bool rows) {
    KeepCurrentInside();
    Changed(rows ? TChange::Children : TChange::Content);
}

bool TStringGrid::KeyDown(unsigned short key, TShiftState shift) {
    if (key != vkReturn || (shift & (ssShift | ssCtrl | ssAlt))) return false;
    DblClick();
    return true;
}

AnsiString CellDescription(const TStringGrid& grid, int col, int row) {
    if (row < grid.FixedRows() || col < grid.FixedCols()) return AnsiString();
    AnsiString text;
    if (grid.FixedRows() > 0) {
        text = grid.Cells(col, 0);
        text += "、";
    }
    text += IntToStr(std::int64_t{row} - grid.FixedRows() + 1);
    text += " 行目";
    return text;
}
