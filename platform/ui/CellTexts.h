#pragma once
// The texts of many cells in one byte store. A cell is four bytes: a text of up to three bytes sits
// in them, a longer one is appended to the store (its length, then its bytes) and the cell holds its
// place. A text written over leaves its old bytes dead; once they are the majority the store is
// packed again. A table of a million cities so costs about 28 bytes a row instead of four strings.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class TCellTexts {
public:
    static constexpr std::size_t kCellBytes = 4;

    TCellTexts() = default;
    explicit TCellTexts(std::size_t count) : cells_(count) {}
    TCellTexts(TCellTexts&& other) noexcept { Swap(other); }
    TCellTexts& operator=(TCellTexts&& other) noexcept {
        TCellTexts(std::move(other)).Swap(*this);
        return *this;
    }

    std::size_t Count() const { return cells_.size(); }

    // Valid until the next change of any cell or of the count.
    std::string_view Get(std::size_t index) const {
        const TCell& cell = cells_[index];
        if (!cell.InStore()) return {cell.b + 1, cell.InlineSize()};
        return Stored(bytes_.get() + cell.Place());
    }

    // The text may be one of this store's own. Inline for a bulk fill, where every cell starts
    // empty: only a cell written over takes the long way.
    void Set(std::size_t index, std::string_view text) {
        TCell& cell = cells_[index];
        if (cell.InStore()) [[unlikely]] {
            Replace(index, text);
        } else if (text.size() <= kInlineMax) {
            SetInline(cell, text);
        } else if (Inside(text)) [[unlikely]] {
            Replace(index, text);
        } else {
            Append(cell, text);
        }
    }

    // Cells past the new count are lost, new ones empty.
    void Resize(std::size_t count);
    // Empties the cells from index `first` on.
    void ClearFrom(std::size_t first);
    // Room for this many more bytes of long texts, so that a bulk fill grows the store once.
    void Reserve(std::size_t bytes);
    // Gives back the room no text took: after a bulk fill.
    void ShrinkToFit();

    // Bytes of the store, live and dead ones, and the dead ones alone.
    std::size_t StoreBytes() const { return size_; }
    std::size_t DeadBytes() const { return dead_; }

private:
    static constexpr std::size_t kInlineMax = kCellBytes - 1;
    static constexpr std::size_t kLengthBytesMax = 5; // a 32-bit length, seven bits a byte
    static constexpr std::size_t kPlaceLimit = std::size_t{1} << 31;

    // b[0] bit 0 clear: b[0] >> 1 bytes inline in b[1..3] (all zero: the empty text). Set: the
    // text's place in the store, 31 bits from b[0] >> 1 upwards.
    struct TCell {
        char b[kCellBytes] = {};
        bool InStore() const { return (b[0] & 1) != 0; }
        std::size_t InlineSize() const { return static_cast<unsigned char>(b[0]) >> 1; }
        std::size_t Place() const {
            const auto u = [this](int i) { return std::size_t{static_cast<unsigned char>(b[i])}; };
            return (u(0) >> 1) | (u(1) << 7) | (u(2) << 15) | (u(3) << 23);
        }
        void SetPlace(std::size_t place) {
            b[0] = static_cast<char>((place << 1) | 1);
            b[1] = static_cast<char>(place >> 7);
            b[2] = static_cast<char>(place >> 15);
            b[3] = static_cast<char>(place >> 23);
        }
    };
    static_assert(sizeof(TCell) == kCellBytes);
    struct TFree {
        void operator()(char* p) const { std::free(p); }
    };

    // The text may be the cell's own: its bytes are read before the cell is written, in one
    // store and without a branch on the length (a cell put together in memory and copied stalls
    // on the copy's load; lengths of one to three bytes mix at random in a city file).
    static void SetInline(TCell& cell, std::string_view text) {
        const std::size_t n = text.size();
        std::uint32_t bytes = 0;
        if (n != 0) { // bytes 0, n / 2 and n - 1 are readable and cover one to three
            bytes = static_cast<unsigned char>(text[0]) |
                    std::uint32_t{static_cast<unsigned char>(text[n / 2])} << 8 |
                    std::uint32_t{static_cast<unsigned char>(text[n - 1])} << 16;
            bytes &= (std::uint32_t{1} << (8 * n)) - 1;
        }
        std::uint32_t word = static_cast<std::uint32_t>(n << 1) | bytes << 8;
        if constexpr (std::endian::native == std::endian::big)
            word = (word >> 24) | (word >> 8 & 0xFF00u) | (word << 8 & 0xFF0000u) | (word << 24);
        std::memcpy(cell.b, &word, kCellBytes);
    }
    // The text whose length starts at p.
    static std::string_view Stored(const char* p) {
        std::size_t size = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(*p++);
            size |= std::size_t{b & 0x7Fu} << shift;
            if (b < 0x80) break;
        }
        return {p, size};
    }
    // Bytes the text of a cell takes in the store, its length included.
    std::size_t StoredSize(const TCell& cell) const {
        const char* p = bytes_.get() + cell.Place();
        const std::string_view text = Stored(p);
        return static_cast<std::size_t>(text.data() + text.size() - p);
    }
    bool Inside(std::string_view text) const {
        const auto p = reinterpret_cast<std::uintptr_t>(text.data());
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes_.get());
        return begin != 0 && p >= begin && p < begin + size_;
    }

    void Append(TCell& cell, std::string_view text) {
        const std::size_t n = text.size();
        if (capacity_ - size_ < kLengthBytesMax + n) Grow(size_ + kLengthBytesMax + n);
        const std::size_t place = size_;
        char* p = bytes_.get() + place;
        if (n < 0x80) {
            *p++ = static_cast<char>(n);
        } else {
            for (std::size_t rest = n; rest != 0; rest >>= 7)
                *p++ = static_cast<char>((rest & 0x7F) | (rest > 0x7F ? 0x80 : 0));
        }
        const char* from = text.data();
        // More than three bytes, and mostly a few: two overlapping word copies instead of a call.
        if (n <= 8) {
            std::memcpy(p, from, 4);
            std::memcpy(p + n - 4, from + n - 4, 4);
        } else if (n <= 16) {
            std::memcpy(p, from, 8);
            std::memcpy(p + n - 8, from + n - 8, 8);
        } else {
            std::memcpy(p, from, n);
        }
        size_ = static_cast<std::size_t>(p + n - bytes_.get());
        cell.SetPlace(place);
    }
    void Swap(TCellTexts& other) noexcept {
        cells_.swap(other.cells_);
        bytes_.swap(other.bytes_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(dead_, other.dead_);
    }
    void Forget(const TCell& cell) {
        if (cell.InStore()) dead_ += StoredSize(cell);
    }
    void Replace(std::size_t index, std::string_view text);
    void Grow(std::size_t need);
    void CompactIfMostlyDead();
    void Compact();

    std::vector<TCell> cells_;
    std::unique_ptr<char, TFree> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t dead_ = 0;
};
