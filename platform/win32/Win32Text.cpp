#include "platform/win32/Win32Text.h"

#include <windows.h>

#include <climits>

namespace {
constexpr UINT kCodePage = 932;
}

std::wstring WideFrom932(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX / 2) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(kCodePage, 0, text.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(kCodePage, 0, text.data(), size, wide.data(), n);
    return wide;
}

AnsiString AnsiFromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int size = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    AnsiString ansi(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), n, nullptr, nullptr);
    return ansi;
}
