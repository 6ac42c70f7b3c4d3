#include "platform/win32/Win32Shell.h"

#include <windows.h>
#include <shellapi.h>

#include <climits>
#include <string>

namespace {
int Execute(const std::wstring& target, void* ownerWindow) {
    HINSTANCE result =
        ShellExecuteW(static_cast<HWND>(ownerWindow), L"open", target.c_str(), nullptr, nullptr, SW_SHOW);
    // The result is a small code squeezed into a handle; only "above 32" matters.
    INT_PTR code = reinterpret_cast<INT_PTR>(result);
    return code > INT_MAX ? INT_MAX : static_cast<int>(code);
}
} // namespace

int TWin32Shell::OpenFile(const TPath& file, void* ownerWindow) {
    return Execute(file.native(), ownerWindow);
}

int TWin32Shell::Open(const AnsiString& target, void* ownerWindow) {
    std::wstring wide;
    if (!target.empty()) {
        if (target.size() > INT_MAX) return kShellFileNotFound;
        int size = static_cast<int>(target.size());
        int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, target.data(), size, nullptr, 0);
        if (n <= 0) return kShellFileNotFound;
        wide.resize(n);
        if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, target.data(), size, wide.data(), n) != n)
            return kShellFileNotFound;
    }
    return Execute(wide, ownerWindow);
}
