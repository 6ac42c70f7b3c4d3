#pragma once
// The cells of a string grid, without any window: what a visible grid shows and the city table holds.
#include "platform/ui/CellTexts.h"

#include <cstddef>
#include <string_view>

class TGridModel {
public:
    TGridModel();
    virtual ~TGridModel() = default;

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }

    // Counts below 1 give 1. Cells of removed columns or rows are lost; new ones are empty.
    // A count at or below the fixed count lowers the fixed count to one less, so that one
    // scrollable column or row always remains.
    void SetColCount(int count);
    void SetRowCount(int count);
    // Throws EListError, leaving the grid as it was, unless 0 <= count < ColCount (RowCount).
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // Throws EListError naming the index that is out of range. The text stays valid until the
    // next change of the grid.
    std::string_view Cells(int col, int row) const { return texts_.Get(IndexOf(col, row)); }
    void SetCells(int col, int row, std::string_view text);

    // Filling a whole table at once without a notice per cell: StartFill empties every row from
    // firstRow on and makes room for about textBytes bytes of texts; FillCell writes a cell as
    // SetCells does, without the notice; EndFill gives the unused room back and sends the one
    // notice.
    void StartFill(int firstRow, std::size_t textBytes);
    void FillCell(int col, int row, std::string_view text) { texts_.Set(IndexOf(col, row), text); }
    void EndFill();

protected:
    // Called after every change of a count or a cell; a visible grid repaints here. rows: the rows
    // were added, removed or filled anew, which screen readers are told.
    virtual void GridChanged(bool /*rows*/) {}

private:
    std::size_t IndexOf(int col, int row) const {
        if (col < 0 || col >= colCount_) [[unlikely]]
            ThrowIndex(col);
        if (row < 0 || row >= rowCount_) [[unlikely]]
            ThrowIndex(row);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
               static_cast<std::size_t>(col);
    }
    [[noreturn]] static void ThrowIndex(int index);
    void Resize(int cols, int rows);

    int colCount_;
    int rowCount_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    TCellTexts texts_; // row by row, colCount_ cells each
};
