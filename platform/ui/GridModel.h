#pragma once
// The cells of a string grid, without any window: what a visible grid shows and the city table holds.
#include "platform/rtl/AnsiString.h"

#include <cstddef>
#include <vector>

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

    // Throws EListError naming the index that is out of range.
    const AnsiString& Cells(int col, int row) const;
    void SetCells(int col, int row, AnsiString text);

    // The ColCount cells of one row, for filling a whole table at once without a notice per
    // cell; CellsChanged() sends the one notice afterwards. Throws EListError like Cells.
    AnsiString* RowCells(int row);
    void CellsChanged() { GridChanged(); }

protected:
    // Called after every change of a count or a cell; a visible grid repaints here.
    virtual void GridChanged() {}

private:
    std::size_t IndexOf(int col, int row) const;
    void Resize(int cols, int rows);

    int colCount_;
    int rowCount_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    std::vector<AnsiString> cells_; // row by row, colCount_ cells each
};
