#include "app/TypeToFind.h"

#include <cstring>

namespace {

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

unsigned char Folded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// The first four bytes of a text, folded, the first one highest; zeros past its end.
std::uint32_t FoldedKey(std::string_view text) noexcept {
    std::uint32_t key = 0;
    bool boundary = true;
    for (std::size_t i = 0; i < 4; ++i) {
        unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (boundary) c = Folded(c);
        boundary = !boundary || !IsLeadByte(c);
        key = key << 8 | c;
    }
    return key;
}

} // namespace

bool StartsWithFolded(std::string_view name, std::string_view prefix) noexcept {
    if (name.size() < prefix.size()) return false;
    bool boundary = true;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(name[i]), b = static_cast<unsigned char>(prefix[i]);
        // Both sides agree up to here, so their character boundaries are the same ones.
        if (boundary ? Folded(a) != Folded(b) : a != b) return false;
        boundary = !boundary || !IsLeadByte(a);
    }
    return true;
}

void TTypeToFind::SetNames(TNameAt nameAt, const void* context) {
    nameAt_ = nameAt;
    context_ = context;
}

void TTypeToFind::Add(std::string_view name) {
    keys_.push_back(FoldedKey(name));
}

void TTypeToFind::Clear() {
    std::vector<std::uint32_t>().swap(keys_);
}

int TTypeToFind::Type(std::string_view character, std::uint32_t ms, int focused) noexcept {
    const unsigned first = character.empty() ? 0 : static_cast<unsigned char>(character[0]);
    if (first <= ' ' || first == 0x7F) {
        size_ = 0;
        return -1;
    }
    const bool grows = size_ > 0 && ms - last_ <= kGrowMs;
    last_ = ms;
    if (!grows) size_ = 0;
    repeats_ = !grows || (repeats_ && StartsWithFolded(Text(), character));
    if (size_ + character.size() <= kMaxText) {
        std::memcpy(text_ + size_, character.data(), character.size());
        size_ += character.size();
    }
    // A growing text may still fit the focused name; a new one, or a repeat, looks further on.
    const std::string_view wanted = repeats_ ? character : Text();
    const std::uint32_t key = FoldedKey(wanted),
                        mask = wanted.size() >= 4 ? ~0u : ~(~0u >> (8 * wanted.size()));
    const int count = Count();
    const int start = focused >= 0 && focused < count ? focused + (repeats_ ? 1 : 0) : 0;
    const auto fits = [&](int i) {
        return (keys_[static_cast<std::size_t>(i)] & mask) == key &&
               (wanted.size() <= 4 || StartsWithFolded(nameAt_(context_, i), wanted));
    };
    // From the start to the end, then round from the first: no division per name.
    for (int i = start; i < count; ++i)
        if (fits(i)) return i;
    for (int i = 0; i < start && i < count; ++i)
        if (fits(i)) return i;
    return -1;
}
