/*
 * Splits and quotes comma-text in code page 932. SplitCommaText drives the reader declared in the
 * header, which calls ReadQuoted when a field starts with a double quote; QuoteCommaField goes the
 * other way. ExtractStrings is a separate splitter with its own quote rules. Bytes can be searched
 * for quotes and commas directly, since the second byte of a double-byte character is never below
 * 0x40.
 */
#include "platform/rtl/CommaText.h"

namespace {

bool IsBlankByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x01 && b <= 0x20;
}

// Where the text's last character starts, stepping over double-byte characters from the front.
std::size_t LastCharacterStart(std::string_view text) {
    // Scanning back from the end would fail, as a second byte can look like a first one. For 41 83
    // 5C the result is 1, not 2.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        start = i;
        i += IsLeadByte932(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return start;
}

} // namespace

// Expects i_ on the opening quote and leaves it after the closing one. The field views quoted_,
// which the next quoted field overwrites.
void TCommaFieldReader::ReadQuoted(std::string_view& field) {
    const std::string_view line(p_, n_);
    ++i_;
    quoted_.clear();
    bool closed = false;
    while (i_ < n_) {
        if (p_[i_] == '"') {
            if (i_ + 1 < n_ && p_[i_ + 1] == '"') {
                quoted_ += '"';
                i_ += 2;
                continue;
            }
            ++i_;
            closed = true;
            break;
        }
        // Everything up to the next quote at once.
        std::size_t end = line.find('"', i_);
        if (end == std::string_view::npos) end = n_;
        quoted_.append(line.substr(i_, end - i_));
        i_ = end;
    }
    if (!closed) {
        // Without a closing quote, "abc yields ab, and done_ ends the line.
        if (!quoted_.empty()) quoted_.erase(LastCharacterStart(quoted_));
        done_ = true;
    }
    field = quoted_;
}

std::vector<AnsiString> SplitCommaText(std::string_view line, std::size_t maxFields) {
    std::vector<AnsiString> fields;
    TCommaFieldReader reader;
    reader.Reset(line.substr(0, line.find('\0')));
    std::string_view field;
    // The count is tested first, so surplus fields are dropped unread. "a,,b," gives a, " ", b and
    // " ".
    while (fields.size() < maxFields && reader.Next(field))
        fields.emplace_back(field);
    return fields;
}

AnsiString QuoteCommaField(std::string_view cell) {
    if (cell.empty() || cell == " ") return AnsiString(cell);
    // A quote further in needs no enclosing by itself, since the reader treats one as special only
    // at a field's start.
    bool needsQuotes = cell.front() == '"';
    for (char c : cell)
        needsQuotes = needsQuotes || c == ',' || IsBlankByte(c);
    if (!needsQuotes) return AnsiString(cell);
    AnsiString quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::vector<AnsiString> ExtractStrings(std::string_view text, char separator) {
    std::vector<AnsiString> parts;
    auto isBreak = [&](char c) { return c == separator || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBreak(text[i])) {
            const char c = text[i];
            if (c == '\'' || c == '"') {
                const std::size_t close = text.find(c, i + 1);
                // An unclosed quote takes the rest of the text into this part.
                i = close == std::string_view::npos ? text.size() : close + 1;
            } else {
                // A separator byte inside a double-byte character does not cut it.
                i += IsLeadByte932(static_cast<unsigned char>(c)) && i + 1 < text.size() ? 2 : 1;
            }
        }
        if (i > start) parts.emplace_back(text.substr(start, i - start));
        if (i < text.size()) ++i;
    }
    return parts;
}
