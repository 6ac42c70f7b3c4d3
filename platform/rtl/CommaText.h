#pragma once
// The string lists' comma-text rule: a comma or a blank byte splits fields, double quotes enclose.
#include "AnsiString.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The fields of one line in order, at most maxFields of them; an empty field comes back as " ".
// Bytes 0x01-0x20 around fields are skipped and also end an unquoted field; a NUL ends the line.
// A quoted field whose closing quote is missing runs to the end less its last character.
std::vector<AnsiString> SplitCommaText(std::string_view line, std::size_t maxFields);

// The cell as a field SplitCommaText gives back unchanged: in double quotes, inner ones doubled,
// when it holds a comma, a byte 0x01-0x20 or starts with a double quote; otherwise as it is.
// "" and " " stay bare (both are read back as " ").
AnsiString QuoteCommaField(const AnsiString& cell);

// The parts of text between separators, CR and LF; empty parts are left out. A ' or " opens a
// stretch up to the next quote of its kind in which nothing cuts; the quotes stay in the part.
// Blanks are kept as they are.
std::vector<AnsiString> ExtractStrings(std::string_view text, char separator);
