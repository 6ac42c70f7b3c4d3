#pragma once
// The string lists' comma-text rule: a comma or a blank byte splits fields, double quotes enclose.
#include "AnsiString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The fields of one line in order, at most maxFields of them; an empty field comes back as " ".
// Bytes 0x01-0x20 around fields are skipped and also end an unquoted field; a NUL ends the line.
// A quoted field whose closing quote is missing runs to the end less its last character.
std::vector<AnsiString> SplitCommaText(std::string_view line, std::size_t maxFields);

// The same fields one at a time, without allocating for unquoted ones: for reading whole files.
class TCommaFieldReader {
public:
    // Starts on a line, which holds no NUL; the reader may be reused line after line. When the
    // line lies inside a larger text, readableEnd is that text's end: the scan then reads whole
    // words even at the line's end.
    void Reset(std::string_view line, const char* readableEnd = nullptr) {
        p_ = line.data();
        n_ = line.size();
        readable_ = readableEnd ? static_cast<std::size_t>(readableEnd - line.data()) : n_;
        i_ = 0;
        trailingEmpty_ = false;
        done_ = false;
        SkipBlanks();
    }

    // The next field, valid until the next call; false after the last. Inline, with the
    // scan on locals: a city file is little else than these calls.
    bool Next(std::string_view& field) {
        if (trailingEmpty_) [[unlikely]] {
            trailingEmpty_ = false;
            done_ = true;
            field = " ";
            return true;
        }
        if (done_ || i_ >= n_) return false;
        if (p_[i_] == '"') [[unlikely]] {
            ReadQuoted(field);
        } else {
            const std::size_t start = i_;
            const std::size_t end = UnquotedEnd(start);
            i_ = end;
            field = std::string_view(p_ + start, end - start);
        }
        if (field.empty()) field = " ";
        if (!done_) SkipSeparator();
        return true;
    }

private:
    static bool IsBlank(char c) { return static_cast<unsigned char>(c) - 1u < 0x20u; } // 0x01-0x20
    void SkipBlanks() {
        while (i_ < n_ && IsBlank(p_[i_]))
            ++i_;
    }
    void SkipSeparator() {
        SkipBlanks();
        if (i_ < n_ && p_[i_] == ',') {
            if (i_ + 1 == n_) trailingEmpty_ = true; // a comma ended the line: one more empty field
            ++i_;
            SkipBlanks();
        }
    }
    void ReadQuoted(std::string_view& field);

    // Where the unquoted field at i ends: at a comma, a blank or the line's end. Eight bytes at a
    // time where they can be read, so that a short field costs one step, not one per byte.
    std::size_t UnquotedEnd(std::size_t i) const {
        const char* p = p_;
        const std::size_t n = n_;
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
            while (i < n && readable_ - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                // High bit of each byte below 0x21 (blanks, and NUL past a line) or equal to ','.
                // Carries only ever mark bytes after the first true one, which is all that counts.
                const std::uint64_t commas = word ^ (kOnes * ',');
                const std::uint64_t stops =
                    ((word - kOnes * 0x21) & ~word & kHighs) | ((commas - kOnes) & ~commas & kHighs);
                if (stops != 0) {
                    const std::size_t end = i + static_cast<std::size_t>(std::countr_zero(stops) / 8);
                    return end < n ? end : n;
                }
                i += 8;
            }
        }
        while (i < n && !IsBlank(p[i]) && p[i] != ',')
            ++i;
        return i < n ? i : n;
    }

    const char* p_ = nullptr;
    std::size_t n_ = 0;
    std::size_t readable_ = 0; // bytes from p_ that may be read
    std::size_t i_ = 0;
    bool trailingEmpty_ = false;
    bool done_ = true;
    AnsiString quoted_; // a quoted field's text without its quotes
};

// The cell as a field SplitCommaText gives back unchanged: in double quotes, inner ones doubled,
// when it holds a comma, a byte 0x01-0x20 or starts with a double quote; otherwise as it is.
// "" and " " stay bare (both are read back as " "). On purpose: docs/behaviour.md.
AnsiString QuoteCommaField(std::string_view cell);

// The parts of text between separators, CR and LF; empty parts are left out. A ' or " opens a
// stretch up to the next quote of its kind in which nothing cuts; the quotes stay in the part.
// Blanks are kept as they are.
std::vector<AnsiString> ExtractStrings(std::string_view text, char separator);
