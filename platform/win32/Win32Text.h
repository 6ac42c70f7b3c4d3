#pragma once
// The one crossing between the program's code page 932 texts and the UTF-16 of the W functions.
//
// Two policies, by what the text is for:
// - lenient, for what is shown (captions, hints, cells, message boxes, paths in messages): a byte
//   that is no Shift-JIS shows as U+FFFD, a character code page 932 lacks as '?', and the rest
//   stays readable;
// - strict, for what names something to open or look up (the shell's target, a version key): a
//   text with bytes that are no Shift-JIS is refused, since a guessed character would name
//   another thing.
#include "platform/rtl/AnsiString.h"

#include <optional>
#include <string>
#include <string_view>

// Lenient: bytes that are no Shift-JIS come out as U+FFFD; the rest converts exactly.
std::wstring WideFrom932(std::string_view text);
// Strict: the exact UTF-16 of text, or nothing when it holds bytes that are no Shift-JIS.
std::optional<std::wstring> WideFrom932Strict(std::string_view text);
// Lenient: characters code page 932 lacks come out as '?', never as a look-alike.
AnsiString AnsiFromWide(std::wstring_view text);
