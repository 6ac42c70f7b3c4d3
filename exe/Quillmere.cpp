// The program's entry: the Windows realisation, the user's separators, the application and its
// main window, then the message loop.
#include "app/FormMain.h"
#include "citydata/FormGrid.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Path.h"
#include "platform/ui/Forms.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Realisation.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32VersionService.h"

#include <memory>
#include <string>

namespace {
// The executable's full path, however long it is.
TPath ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return TPath(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// One character of the user's regional settings, or the fallback when it is longer or no ASCII.
char LocaleChar(LCTYPE type, char fallback) {
    wchar_t value[8] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 8);
    if (n != 2 || value[0] == L'\0' || value[0] > 0x7E) return fallback;
    return static_cast<char>(value[0]);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Any DLL loaded later comes from the system folder only, never from beside the exe. First of
    // all: user32, gdi32, imm32 and comctl32 are delay-imported and load at their first call.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    TWin32Realisation realisation(instance);
    TWin32VersionService versionService;
    TWin32Shell shell;
    TWin32Clock clock;
    TWin32FileSystem fileSystem;
    SetFileSystem(&fileSystem);
    SetClock(&clock);
    SetVersionService(&versionService);
    SetShell(&shell);

    FormatSettings.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, '.');
    FormatSettings.DateSeparator = LocaleChar(LOCALE_SDATE, '/');
    FormatSettings.TimeSeparator = LocaleChar(LOCALE_STIME, ':');

    int exitCode = 0;
    auto application = std::make_unique<TApplication>();
    application->ExeName = ExecutablePath();
    application->Title = "Quillmere";
    SetModuleName(AnsiFromWide(application->ExeName.filename().native()));
    try {
        application->CreateForm(FormMain);
        application->CreateForm(FormGrid);
        application->Run();
    } catch (...) {
        application->HandleException();
        exitCode = 1;
    }
    // The forms go with the application; their OnDestroy handlers run now.
    application.reset();
    SetShell(nullptr);
    SetVersionService(nullptr);
    SetClock(nullptr);
    SetFileSystem(nullptr);
    return exitCode;
}
