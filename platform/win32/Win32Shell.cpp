#include "platform/win32/Win32Shell.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Text.h"

#include <windows.h>

#include <shellapi.h>

#include <climits>
#include <optional>
#include <string>

namespace {
// The shell's DLL is large (on Wine it brings OLE along) and only the Help menu and the About
// box's links need it: loaded on the first request, from the system folder only.
decltype(&::ShellExecuteExW) ShellExecuteFunction() {
    static const auto function = [] {
        HMODULE shell32 = SystemLibrary(L"shell32.dll");
        return shell32 ? reinterpret_cast<decltype(&::ShellExecuteExW)>(
                             reinterpret_cast<void (*)()>(GetProcAddress(shell32, "ShellExecuteExW")))
                       : nullptr;
    }();
    return function;
}

// type: the file type (".htm") whose registered program is handed the target, or null to let the
// shell decide from the target itself.
int Execute(const std::wstring& target, const wchar_t* type, void* ownerWindow) {
    const auto shellExecute = ShellExecuteFunction();
    if (!shellExecute) return kShellFileNotFound;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The caller reports a failure in its own box.
    info.fMask = SEE_MASK_FLAG_NO_UI | (type ? SEE_MASK_CLASSNAME : 0);
    info.hwnd = static_cast<HWND>(ownerWindow);
    info.lpVerb = L"open";
    info.lpFile = target.c_str();
    info.lpClass = type;
    info.nShow = SW_SHOW;
    const BOOL started = shellExecute(&info);
    // The result is a small code squeezed into a handle; only "above 32" matters.
    const INT_PTR code = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (!started) return code > 0 && code <= 32 ? static_cast<int>(code) : kShellFileNotFound;
    return code > INT_MAX ? INT_MAX : code > 32 ? static_cast<int>(code) : 33;
}

// The name's extension with its dot, or empty when the last name has none.
std::wstring Extension(const std::wstring& path) {
    const size_t name = path.find_last_of(L"\\/");
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (name != std::wstring::npos && dot < name)) return {};
    return path.substr(dot);
}
} // namespace

int TWin32Shell::OpenFile(const TPath& file, void* ownerWindow) {
    // A document is opened by its type alone: whatever the file holds, even a program, goes to the
    // program registered for that type and never runs by itself (docs/behaviour.md).
    const std::wstring type = Extension(file.native());
    if (type.size() < 2) return kShellFileNotFound;
    return Execute(file.native(), type.c_str(), ownerWindow);
}

int TWin32Shell::Open(const AnsiString& target, void* ownerWindow) {
    // Strict: a target with bytes that are no Shift-JIS would open some other file.
    const std::optional<std::wstring> wide = WideFrom932Strict(target);
    if (!wide) return kShellFileNotFound;
    return Execute(*wide, nullptr, ownerWindow);
}
