#pragma once
// The one crossing between the program's code page 932 texts and the UTF-16 of the W functions.
#include "platform/rtl/AnsiString.h"

#include <string>
#include <string_view>

// Bytes that are no Shift-JIS come out as U+FFFD; the rest converts exactly.
std::wstring WideFrom932(std::string_view text);
// Characters code page 932 lacks come out as '?', never as a look-alike.
AnsiString AnsiFromWide(std::wstring_view text);
