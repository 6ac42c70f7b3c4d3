#pragma once
// Every text of the program: bytes in code page 932 (Shift-JIS), as Windows' ANSI strings hold them.
#include <string>
#include <string_view>

using AnsiString = std::string;

// True when byte b opens a double-byte character in code page 932.
constexpr bool IsLeadByte932(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
