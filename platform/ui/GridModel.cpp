#include "platform/ui/GridModel.h"

#include "platform/rtl/SysUtils.h"

#include <limits>
#include <utility>

namespace {
constexpr int kDefaultCount = 5;

[[noreturn]] void ThrowIndex(int index) {
    throw EListError(Format(Msg::kListIndex, {std::int64_t{index}}));
}

std::size_t CellCount(int cols, int rows) {
    const auto c = static_cast<std::size_t>(cols);
    const auto r = static_cast<std::size_t>(rows);
    if (r > std::numeric_limits<std::size_t>::max() / sizeof(AnsiString) / c)
        throw EOutOfMemory(Msg::kOutOfMemory);
    return c * r;
}
} // namespace

TGridModel::TGridModel()
    : colCount_(kDefaultCount), rowCount_(kDefaultCount), cells_(CellCount(kDefaultCount, kDefaultCount)) {}

void TGridModel::Resize(int cols, int rows) {
    if (cols == colCount_) {
        cells_.resize(CellCount(cols, rows)); // rows are contiguous: a tail is added or cut
    } else {
        std::vector<AnsiString> next(CellCount(cols, rows));
        const int keepCols = cols < colCount_ ? cols : colCount_;
        const int keepRows = rows < rowCount_ ? rows : rowCount_;
        for (std::size_t r = 0; r < static_cast<std::size_t>(keepRows); ++r)
            for (std::size_t c = 0; c < static_cast<std::size_t>(keepCols); ++c)
                next[r * cols + c] = std::move(cells_[r * colCount_ + c]);
        cells_.swap(next);
    }
    colCount_ = cols;
    rowCount_ = rows;
}

void TGridModel::SetColCount(int count) {
    if (count < 1) count = 1;
    if (count == colCount_) return;
    Resize(count, rowCount_);
    if (fixedCols_ >= count) fixedCols_ = count - 1;
    GridChanged();
}

void TGridModel::SetRowCount(int count) {
    if (count < 1) count = 1;
    if (count == rowCount_) return;
    Resize(colCount_, count);
    if (fixedRows_ >= count) fixedRows_ = count - 1;
    GridChanged();
}

void TGridModel::SetFixedCols(int count) {
    if (count < 0 || count >= colCount_) ThrowIndex(count);
    if (count == fixedCols_) return;
    fixedCols_ = count;
    GridChanged();
}

void TGridModel::SetFixedRows(int count) {
    if (count < 0 || count >= rowCount_) ThrowIndex(count);
    if (count == fixedRows_) return;
    fixedRows_ = count;
    GridChanged();
}

std::size_t TGridModel::IndexOf(int col, int row) const {
    if (col < 0 || col >= colCount_) ThrowIndex(col);
    if (row < 0 || row >= rowCount_) ThrowIndex(row);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
           static_cast<std::size_t>(col);
}

const AnsiString& TGridModel::Cells(int col, int row) const {
    return cells_[IndexOf(col, row)];
}

AnsiString* TGridModel::RowCells(int row) {
    return &cells_[IndexOf(0, row)];
}

void TGridModel::SetCells(int col, int row, AnsiString text) {
    cells_[IndexOf(col, row)] = std::move(text);
    GridChanged();
}
