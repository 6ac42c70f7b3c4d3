/*
 * Converts between code page 932 and UTF-16, measuring with one system call and filling with a
 * second. Both widening functions share Widen and differ in its flags and in what a failure gives:
 * an empty text or nullopt.
 */
#include "platform/win32/Win32Text.h"

#include <windows.h>

#include <climits>

namespace {
constexpr UINT kCodePage = 932;

std::optional<std::wstring> Widen(std::string_view text, DWORD flags) {
    if (text.empty()) return std::wstring();
    // The system call takes int lengths, so a longer text is refused instead of being cut by the
    // cast.
    if (text.size() > INT_MAX / 2) return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(kCodePage, flags, text.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    // A count other than the measured one is a failure, not a partial text.
    if (MultiByteToWideChar(kCodePage, flags, text.data(), size, wide.data(), n) != n) return std::nullopt;
    return wide;
}
} // namespace

std::wstring WideFrom932(std::string_view text) {
    return Widen(text, 0).value_or(std::wstring());
}

std::optional<std::wstring> WideFrom932Strict(std::string_view text) {
    return Widen(text, MB_ERR_INVALID_CHARS);
}

AnsiString AnsiFromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int size = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    AnsiString ansi(static_cast<std::size_t>(n), '\0');
    if (WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), n, nullptr,
                            nullptr) != n)
        return {};
    return ansi;
}
