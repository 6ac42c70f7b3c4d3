#include "platform/ui/GridModel.h"

#include "platform/rtl/SysUtils.h"

#include <limits>

namespace {
constexpr int kDefaultCount = 5;

// Divides instead of multiplying, so the check itself cannot overflow. cols must be at least 1, or
// this divides by zero; the count setters clamp to 1 first.
std::size_t CellCount(int cols, int rows) {
    const auto c = static_cast<std::size_t>(cols);
    const auto r = static_cast<std::size_t>(rows);
    if (r > std::numeric_limits<std::size_t>::max() / TCellTexts::kCellBytes / c)
        throw EOutOfMemory(Msg::kOutOfMemory);
    return c * r;
}
} // namespace

void TGridModel::ThrowIndex(int index) {
    throw EListError(Format(Msg::kListIndex, {std::int64_t{index}}));
}

TGridModel::TGridModel()
    : colCount_(kDefaultCount), rowCount_(kDefaultCount), texts_(CellCount(kDefaultCount, kDefaultCount)) {}

// The counts are stored last, so an exception while the texts are moved leaves them as they were.
void TGridModel::Resize(int cols, int rows) {
    if (cols == colCount_) {
        texts_.Resize(CellCount(cols, rows)); // rows are contiguous: a tail is added or cut
    } else {
        // A new column count shifts the cells below row 0, so the texts go to a second store: from
        // 5 to 3 columns, column 2 of row 1 moves from index 7 to 5.
        TCellTexts next(CellCount(cols, rows));
        next.Reserve(texts_.StoreBytes() - texts_.DeadBytes());
        const int keepCols = cols < colCount_ ? cols : colCount_;
        const int keepRows = rows < rowCount_ ? rows : rowCount_;
        for (std::size_t r = 0; r < static_cast<std::size_t>(keepRows); ++r)
            for (std::size_t c = 0; c < static_cast<std::size_t>(keepCols); ++c)
                next.Set(r * cols + c, texts_.Get(r * colCount_ + c));
        next.ShrinkToFit();
        texts_ = std::move(next);
    }
    colCount_ = cols;
    rowCount_ = rows;
}

void TGridModel::SetColCount(int count) {
    if (count < 1) count = 1;
    if (count == colCount_) return;
    Resize(count, rowCount_);
    if (fixedCols_ >= count) fixedCols_ = count - 1;
    GridChanged(false);
}

void TGridModel::SetRowCount(int count) {
    if (count < 1) count = 1;
    if (count == rowCount_) return;
    Resize(colCount_, count);
    if (fixedRows_ >= count) fixedRows_ = count - 1;
    GridChanged(true);
}

void TGridModel::SetFixedCols(int count) {
    if (count < 0 || count >= colCount_) ThrowIndex(count);
    if (count == fixedCols_) return;
    fixedCols_ = count;
    GridChanged(false);
}

void TGridModel::SetFixedRows(int count) {
    if (count < 0 || count >= rowCount_) ThrowIndex(count);
    if (count == fixedRows_) return;
    fixedRows_ = count;
    GridChanged(false);
}

void TGridModel::SetCells(int col, int row, std::string_view text) {
    texts_.Set(IndexOf(col, row), text);
    GridChanged(false);
}

void TGridModel::StartFill(int firstRow, std::size_t textBytes) {
    // firstRow must already exist; otherwise this throws before any text is cleared.
    const std::size_t first = IndexOf(0, firstRow);
    texts_.ClearFrom(first);
    texts_.Reserve(textBytes);
}

void TGridModel::EndFill() {
    texts_.ShrinkToFit();
    GridChanged(true);
}
