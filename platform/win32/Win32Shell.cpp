#include "platform/win32/Win32Shell.h"

#include <windows.h>
#include <shellapi.h>

#include <climits>
#include <string>

namespace {
// The shell's DLL is large (on Wine it brings OLE along) and only the Help menu and the About
// box's links need it: loaded on the first request, from the system folder only.
decltype(&::ShellExecuteW) ShellExecuteFunction() {
    static const auto function = [] {
        HMODULE shell32 = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shell32 ? reinterpret_cast<decltype(&::ShellExecuteW)>(
                             reinterpret_cast<void (*)()>(GetProcAddress(shell32, "ShellExecuteW")))
                       : nullptr;
    }();
    return function;
}

int Execute(const std::wstring& target, void* ownerWindow) {
    const auto shellExecute = ShellExecuteFunction();
    if (!shellExecute) return kShellFileNotFound;
    HINSTANCE result =
        shellExecute(static_cast<HWND>(ownerWindow), L"open", target.c_str(), nullptr, nullptr, SW_SHOW);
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
