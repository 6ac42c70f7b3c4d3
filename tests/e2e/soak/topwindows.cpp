// topwindows TITLE: counts the windows of the process that owns the visible top-level window titled
// TITLE: its top-level windows (all, and the visible ones), its message-only windows, and the GDI and
// USER object counts the system reports for it. Prints "pid=... windows=... visible=... messageonly=...
// gdi=... user=...", then one line per window class: "class NAME COUNT VISIBLE".
// Exit code: 0 success, 1 no such window, 2 bad usage.

#include <windows.h>

#include <map>
#include <string>

namespace {

struct Tally {
    int all = 0;
    int visible = 0;
};

// Carries the wanted title into FindTitled and the match back out. The title is borrowed, so the
// string must outlive the search.
struct Search {
    const std::wstring* title;
    HWND found = nullptr;
};

struct Census {
    DWORD pid;
    std::map<std::wstring, Tally> byClass;
    Tally total;
};

// The zeroed buffer makes an untitled window, or a failed call, yield an empty string. Titles are
// cut at 511 characters.
std::wstring TitleOf(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t buffer[256] = {};
    GetClassNameW(hwnd, buffer, 256);
    return buffer;
}

DWORD PidOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// Returning FALSE stops the enumeration at the first match, so among several windows with the same
// title the topmost one decides the process.
BOOL CALLBACK FindTitled(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (IsWindowVisible(hwnd) && TitleOf(hwnd) == *search->title) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Always returns TRUE so that the enumeration reaches all top-level windows; those of other
// processes are passed over.
BOOL CALLBACK Count(HWND hwnd, LPARAM param) {
    auto* census = reinterpret_cast<Census*>(param);
    if (PidOf(hwnd) != census->pid) return TRUE;
    const bool visible = IsWindowVisible(hwnd) != FALSE;
    // The map adds a zeroed tally when a class is first met. Each window raises its class tally
    // and the total together, so the class lines add up to the totals.
    Tally& tally = census->byClass[ClassOf(hwnd)];
    ++tally.all;
    ++census->total.all;
    if (visible) {
        ++tally.visible;
        ++census->total.visible;
    }
    return TRUE;
}

// Writes UTF-8 bytes whatever the console code page. The first conversion call only measures; as
// the length is passed explicitly, no terminator is counted or written.
void Print(const std::wstring& line) {
    const std::wstring text = line + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        Print(L"usage: topwindows TITLE");
        return 2;
    }
    const std::wstring title = argv[1];
    Search search{&title};
    // EnumWindows also returns FALSE when the callback stops it, so success is judged by
    // search.found, not by the result.
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        Print(L"topwindows: no visible window titled \"" + title + L"\"");
        return 1;
    }
    Census census{PidOf(search.found), {}, {}};
    EnumWindows(Count, reinterpret_cast<LPARAM>(&census));

    int messageOnly = 0;
    // EnumWindows does not list message-only windows. They are walked as children of HWND_MESSAGE,
    // each call resuming after the window found before, until null ends the walk.
    for (HWND hwnd = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); hwnd;
         hwnd = FindWindowExW(HWND_MESSAGE, hwnd, nullptr, nullptr))
        if (PidOf(hwnd) == census.pid) ++messageOnly;

    DWORD gdi = 0;
    DWORD user = 0;
    // If the process cannot be opened, both counts stay 0 and the report is still printed with
    // exit code 0.
    if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, census.pid)) {
        gdi = GetGuiResources(process, GR_GDIOBJECTS);
        user = GetGuiResources(process, GR_USEROBJECTS);
        CloseHandle(process);
    }
    Print(L"pid=" + std::to_wstring(census.pid) + L" windows=" + std::to_wstring(census.total.all) +
          L" visible=" + std::to_wstring(census.total.visible) + L" messageonly=" +
          std::to_wstring(messageOnly) + L" gdi=" + std::to_wstring(gdi) + L" user=" + std::to_wstring(user));
    // The map is ordered by class name, so the lines come out sorted, independent of window order.
    for (const auto& [name, tally] : census.byClass)
        Print(L"class " + name + L" " + std::to_wstring(tally.all) + L" " + std::to_wstring(tally.visible));
    return 0;
}
