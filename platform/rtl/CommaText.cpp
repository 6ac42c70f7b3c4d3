#include "platform/rtl/CommaText.h"

namespace {

bool IsBlankByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x01 && b <= 0x20;
}

// Where the text's last character starts, stepping over double-byte characters from the front.
std::size_t LastCharacterStart(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        start = i;
        i += IsLeadByte932(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return start;
}

} // namespace

std::vector<AnsiString> SplitCommaText(std::string_view line, std::size_t maxFields) {
    line = line.substr(0, line.find('\0'));
    std::vector<AnsiString> fields;
    auto put = [&](AnsiString field) {
        if (fields.size() < maxFields) fields.push_back(field.empty() ? AnsiString(" ") : std::move(field));
    };
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && IsBlankByte(line[i]))
            ++i;
    };

    skipBlanks();
    while (i < line.size()) {
        AnsiString field;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
            }
            if (!closed) {
                if (!field.empty()) field.erase(LastCharacterStart(field));
                put(std::move(field));
                break;
            }
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ',' && !IsBlankByte(line[i]))
                ++i;
            field.assign(line.substr(start, i - start));
        }
        put(std::move(field));
        skipBlanks();
        if (i < line.size() && line[i] == ',') {
            if (i + 1 == line.size()) put(AnsiString());
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

AnsiString QuoteCommaField(const AnsiString& cell) {
    if (cell.empty() || cell == " ") return cell;
    bool needsQuotes = cell.front() == '"';
    for (char c : cell)
        needsQuotes = needsQuotes || c == ',' || IsBlankByte(c);
    if (!needsQuotes) return cell;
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
