#include "platform/ui/CellTexts.h"

#include <algorithm>
#include <new>
#include <string>

namespace {
constexpr std::size_t kMinCapacity = 64;
} // namespace

void TCellTexts::Replace(std::size_t index, std::string_view text) {
    // A long text of this store moves when the store grows or is packed.
    if (text.size() > kInlineMax && Inside(text)) {
        const std::string copy(text);
        Replace(index, copy);
        return;
    }
    Forget(cells_[index]);
    if (text.size() <= kInlineMax) {
        SetInline(cells_[index], text);
        CompactIfMostlyDead();
    } else {
        cells_[index] = TCell{};
        CompactIfMostlyDead();
        Append(cells_[index], text);
    }
}

void TCellTexts::Grow(std::size_t need) {
    // A place has 31 bits; a store that large cannot be in a 32-bit process anyway.
    if (need > kPlaceLimit || need < size_) throw std::bad_alloc();
    const std::size_t capacity =
        std::min(kPlaceLimit, std::max({need, capacity_ + capacity_ / 2, kMinCapacity}));
    if (size_ == 0) { // nothing to keep: a reload does not copy the last table's texts
        bytes_.reset();
        capacity_ = 0;
    }
    char* grown = static_cast<char*>(std::realloc(bytes_.get(), capacity));
    if (!grown) throw std::bad_alloc();
    (void)bytes_.release();
    bytes_.reset(grown);
    capacity_ = capacity;
}

void TCellTexts::Reserve(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(std::min(size_ + std::min(bytes, kPlaceLimit), kPlaceLimit));
}

void TCellTexts::ShrinkToFit() {
    if (capacity_ - size_ <= capacity_ / 8) return;
    if (size_ == 0) {
        bytes_.reset();
        capacity_ = 0;
        return;
    }
    if (char* shrunk = static_cast<char*>(std::realloc(bytes_.get(), size_))) {
        (void)bytes_.release();
        bytes_.reset(shrunk);
        capacity_ = size_;
    }
}

void TCellTexts::Resize(std::size_t count) {
    for (std::size_t i = count; i < cells_.size(); ++i)
        Forget(cells_[i]);
    cells_.resize(count);
    // A large table replaced by a small one gives its room back.
    if (cells_.capacity() > 256 && count < cells_.capacity() / 4) std::vector<TCell>(cells_).swap(cells_);
    CompactIfMostlyDead();
}

void TCellTexts::ClearFrom(std::size_t first) {
    if (first == 0) {
        std::fill(cells_.begin(), cells_.end(), TCell{});
        size_ = dead_ = 0;
        return;
    }
    for (std::size_t i = first; i < cells_.size(); ++i) {
        Forget(cells_[i]);
        cells_[i] = TCell{};
    }
    CompactIfMostlyDead();
}

void TCellTexts::CompactIfMostlyDead() {
    if (dead_ == size_) {
        size_ = dead_ = 0; // nothing lives in the store: no cell to walk
        return;
    }
    // Dead bytes at least one per cell as well, so that a walk over the cells is paid for by as
    // many bytes written before it.
    if (dead_ > size_ - dead_ && dead_ >= cells_.size()) Compact();
}

void TCellTexts::Compact() {
    const std::size_t live = size_ - dead_;
    const std::size_t capacity = std::max(live + live / 2, kMinCapacity);
    std::unique_ptr<char, TFree> packed(static_cast<char*>(std::malloc(capacity)));
    if (!packed) throw std::bad_alloc();
    std::size_t size = 0;
    for (TCell& cell : cells_) {
        if (!cell.InStore()) continue;
        const std::size_t stored = StoredSize(cell);
        std::memcpy(packed.get() + size, bytes_.get() + cell.Place(), stored);
        cell.SetPlace(size);
        size += stored;
    }
    bytes_ = std::move(packed);
    size_ = size;
    capacity_ = capacity;
    dead_ = 0;
}
