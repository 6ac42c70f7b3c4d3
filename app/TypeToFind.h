#pragma once
// Finding a city by typing its name's first characters, as list views do: a character typed
// within a second of the last one adds to the text, a new text starts after the focused city, one
// character typed again and again steps through the names that start with it. Names and typed
// characters are Shift-JIS; single-byte Latin letters match either case.
#include <cstdint>
#include <string_view>
#include <vector>

class TTypeToFind {
public:
    // The name at an index; a plain function, so that finding allocates nothing and cannot throw.
    using TNameAt = std::string_view (*)(const void* context, int index);
    static constexpr std::uint32_t kGrowMs = 1000;
    // Longer texts stop growing: no name is typed that far.
    static constexpr std::size_t kMaxText = 64;

    // Where the names are read: a search reads a name itself only when a text longer than four
    // bytes fits the name's first four, which Add keeps folded, four bytes a name.
    void SetNames(TNameAt nameAt, const void* context);
    // The next name, added where it is made, while its bytes are in the caches: a pass over a
    // hundred thousand markers afterwards reads them all from memory again.
    void Add(std::string_view name);
    // No names; a short list after a long one keeps none of its room.
    void Clear();
    int Count() const { return static_cast<int>(keys_.size()); }

    // One character (one or two bytes) typed at `ms` on a millisecond clock that may wrap; the
    // index of the name to focus, searching from `focused` in index order and wrapping; -1 when
    // no name matches, or for a control character or blank, which ends the text.
    int Type(std::string_view character, std::uint32_t ms, int focused) noexcept;
    std::string_view Text() const { return {text_, size_}; }

private:
    std::vector<std::uint32_t> keys_;
    TNameAt nameAt_ = nullptr;
    const void* context_ = nullptr;
    char text_[kMaxText];
    std::size_t size_ = 0;
    std::uint32_t last_ = 0;
    bool repeats_ = false; // the text is its first character again and again
};

// Whether `name` starts with `prefix`, single-byte Latin letters at character boundaries in either
// case; never a trail byte of a double-byte character.
bool StartsWithFolded(std::string_view name, std::string_view prefix) noexcept;
