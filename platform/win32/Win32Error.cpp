#include "platform/win32/Win32Error.h"

#include "platform/win32/Win32Text.h"

#include <windows.h>

void RaiseWin32Error(const AnsiString& what, unsigned long code) {
    wchar_t buffer[256] = {};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             buffer, 256, nullptr);
    // The system's words end in a full stop and a line break; the error box adds its own stop.
    while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L'.' ||
                     buffer[n - 1] == L' ' || buffer[n - 1] == L'。'))
        --n;
    AnsiString message = Format("%s (%d", {what, static_cast<std::int64_t>(code)});
    if (n > 0) message += ": " + AnsiFromWide(std::wstring_view(buffer, n));
    message += ")";
    throw EWin32Error(message);
}
