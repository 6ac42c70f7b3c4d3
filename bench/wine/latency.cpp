// latency.exe COUNT: how long Quillmere takes to answer the pointer on its map (interaction.sh).
// Finds the running main window, then COUNT times posts a left press and release on the next probe
// marker of cities.py (Probe01, Probe02, ...) and waits for line 1's name to show it, and COUNT
// times presses the open map and waits for line 1's name to change, and COUNT times posts a move to
// the open part of the map and waits for the status bar to show its place, and COUNT times (20 at
// most) types "pr" on the map, timed from the "r" to the status bar showing Probe01's place.
// Each time runs from just before the post to the first reading of the new text; prints one line
// per kind: "press|mappress|move|type MEDIAN MIN MAX" in ms.
// latency.exe keys COUNT: COUNT times posts an arrow key to the map (Right, Down, Left, Up in turn)
// and waits for the map to say its focused marker moved (EVENT_OBJECT_FOCUS), "key MEDIAN MIN MAX";
// then posts 1,000 Right keys at once and a move to the open map after them, and times until the
// status bar shows that move: "repeats MS".
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

double Ms(LARGE_INTEGER from, LARGE_INTEGER to) {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

struct TFind {
    HWND form;
    RECT want; // in the form's client area
    HWND found;
};

BOOL CALLBACK FindAt(HWND hwnd, LPARAM data) {
    auto& f = *reinterpret_cast<TFind*>(data);
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, f.form, reinterpret_cast<POINT*>(&r), 2);
    if (EqualRect(&r, &f.want)) {
        f.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ChildAt(HWND form, RECT want) {
    TFind f{form, want, nullptr};
    EnumChildWindows(form, FindAt, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::wstring Text(HWND hwnd) {
    wchar_t buffer[256] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                        &got);
    return buffer;
}

// The status bar's first panel, read through memory in its own process.
class TStatusReader {
public:
    explicit TStatusReader(HWND bar) : bar_(bar) {
        DWORD pid = 0;
        GetWindowThreadProcessId(bar, &pid);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process_)
            remote_ = VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    bool Ok() const { return remote_ != nullptr; }
    std::wstring First() const { return Panel(0); }
    std::wstring Panel(int index) const {
        wchar_t buffer[512] = {};
        DWORD_PTR got = 0;
        SendMessageTimeoutW(bar_, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote_),
                            SMTO_ABORTIFHUNG, 5000, &got);
        SIZE_T read = 0;
        ReadProcessMemory(process_, remote_, buffer, sizeof buffer - sizeof(wchar_t), &read);
        return buffer;
    }

private:
    HWND bar_;
    HANDLE process_ = nullptr;
    void* remote_ = nullptr;
};

// Posts, then reads until the text shows: ms from just before the post, or -1 after `limit` ms.
template <class Post, class Shown> double Time(Post&& post, Shown&& shown, double limit = 30000) {
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    post();
    for (;;) {
        const bool done = shown();
        QueryPerformanceCounter(&now);
        if (done) return Ms(start, now);
        if (Ms(start, now) > limit) return -1;
    }
}

// The focus events of the map's process, heard in this thread's message loop.
struct TFocusEvents {
    static inline LONG heard = 0;
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++heard; }
    // Pumps until `count` more events than `from` have come; false after 30 s.
    static bool WaitFor(LONG from, LONG count) {
        const ULONGLONG deadline = GetTickCount64() + 30000;
        while (heard - from < count) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            if (heard - from >= count) break;
            if (GetTickCount64() > deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return true;
    }
};

void Report(const char* kind, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("%s %.2f %.2f %.2f\n", kind, median, ms.front(), ms.back());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool reload = argc > 1 && std::wstring(argv[1]) == L"reload";
    const bool keys = argc > 1 && std::wstring(argv[1]) == L"keys";
    const int count = std::max(1, argc > 1 + keys && !reload ? _wtoi(argv[1 + keys]) : 50);
    HWND form = nullptr;
    for (int i = 0; i < 600 && !(form = FindWindowW(nullptr, L"Quillmere")); ++i)
        Sleep(100);
    if (!form) {
        std::fprintf(stderr, "latency: no Quillmere window\n");
        return 2;
    }
    // The map panel and line 1's name label, at 96 dpi; the status bar by its class.
    HWND map = ChildAt(form, RECT{8, 0, 8 + 368, 190});
    HWND name = ChildAt(form, RECT{24, 232, 24 + 121, 232 + 17});
    HWND bar = FindWindowExW(form, nullptr, STATUSCLASSNAMEW, nullptr);
    TStatusReader status(bar);
    if (!map || !name || !bar || !status.Ok()) {
        std::fprintf(stderr, "latency: map %p, name label %p, status bar %p not all found\n", (void*)map,
                     (void*)name, (void*)bar);
        return 2;
    }
    if (reload) {
        // データ呼出 (the city file read again), timed to the status bar's count of the new set.
        const std::wstring before = status.Panel(1);
        const double ms = Time([&] { PostMessageW(form, WM_COMMAND, 40001, 0); },
                               [&] { return status.Panel(1) != before; });
        if (ms < 0) {
            std::fprintf(stderr, "latency: the count stayed %ls\n", before.c_str());
            return 2;
        }
        std::printf("reload %.2f %ls\n", ms, status.Panel(1).c_str());
        return 0;
    }
    if (keys) {
        DWORD pid = 0;
        GetWindowThreadProcessId(map, &pid);
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
                                             TFocusEvents::Heard, pid, 0, WINEVENT_OUTOFCONTEXT);
        if (!hook) {
            std::fprintf(stderr, "latency: SetWinEventHook failed\n");
            return 2;
        }
        // From the first city, wherever the presses above left the focus (on the last probe, at the
        // map's right edge, where Right finds nothing).
        const LONG start = TFocusEvents::heard;
        PostMessageW(map, WM_KEYDOWN, VK_HOME, 1);
        PostMessageW(map, WM_KEYUP, VK_HOME, 0xC0000001);
        if (!TFocusEvents::WaitFor(start, 1)) {
            std::fprintf(stderr, "latency: no focus event after Home\n");
            return 2;
        }
        const WPARAM arrows[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
        std::vector<double> key;
        for (int i = 0; i < count; ++i) {
            LARGE_INTEGER start, now;
            const LONG before = TFocusEvents::heard;
            QueryPerformanceCounter(&start);
            PostMessageW(map, WM_KEYDOWN, arrows[i % 4], 1);
            PostMessageW(map, WM_KEYUP, arrows[i % 4], 0xC0000001);
            if (!TFocusEvents::WaitFor(before, 1)) {
                std::fprintf(stderr, "latency: no focus event after key %d\n", i);
                return 2;
            }
            QueryPerformanceCounter(&now);
            key.push_back(Ms(start, now));
        }
        UnhookWinEvent(hook);
        Report("key", key);
        // Queued repeats, as a held key sends them: the move after them shows when all are done.
        const int x = 160, y = 130;
        wchar_t want[32];
        std::swprintf(want, 32, L"X:%d , Y:%d ]", x - 2, y - 2);
        const double ms = Time(
            [&] {
                for (int i = 0; i < 1000; ++i)
                    PostMessageW(map, WM_KEYDOWN, VK_RIGHT, i ? 0x40000001 : 1);
                PostMessageW(map, WM_KEYUP, VK_RIGHT, 0xC0000001);
                PostMessageW(map, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
            },
            [&] { return status.First().find(want) != std::wstring::npos; }, 120000);
        if (ms < 0) {
            std::fprintf(stderr, "latency: the status bar did not show %ls within 120 s\n", want);
            return 2;
        }
        std::printf("repeats %.2f\n", ms);
        return 0;
    }
    std::vector<double> press, mapPress, move;
    for (int i = 0; i < count; ++i) {
        wchar_t want[16];
        std::swprintf(want, 16, L"Probe%02d", i % 50 + 1);
        const LPARAM at = MAKELPARAM(20 + 7 * (i % 50) + 2, 60 + 2);
        const double ms = Time(
            [&] {
                PostMessageW(map, WM_MOUSEMOVE, 0, at);
                PostMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageW(map, WM_LBUTTONUP, 0, at);
            },
            [&] { return Text(name) == want; });
        if (ms < 0) {
            std::fprintf(stderr, "latency: line 1 never showed %ls\n", want);
            return 2;
        }
        press.push_back(ms);
    }
    // A press on the open map (no marker there: the whole stack is looked through for one) names the
    // pressed meridian on line 1; each press is a pixel further on, so the name changes each time.
    for (int i = 0; i < count; ++i) {
        const LPARAM at = MAKELPARAM(150 + i % 70, 130);
        const std::wstring before = Text(name);
        const double ms = Time(
            [&] {
                PostMessageW(map, WM_MOUSEMOVE, 0, at);
                PostMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageW(map, WM_LBUTTONUP, 0, at);
            },
            [&] { return Text(name) != before; });
        if (ms < 0) {
            std::fprintf(stderr, "latency: line 1 kept %ls\n", before.c_str());
            return 2;
        }
        mapPress.push_back(ms);
    }
    for (int i = 0; i < count; ++i) {
        // The status bar shows the pointed place of the map (4 px in from the panel) as the Left and
        // Top of a marker centred there: the panel point - 2.
        const int x = 150 + i % 70, y = 120 + (i * 7) % 40;
        wchar_t want[32];
        std::swprintf(want, 32, L"X:%d , Y:%d ]", x - 2, y - 2);
        const double ms = Time([&] { PostMessageW(map, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); },
                               [&] { return status.First().find(want) != std::wstring::npos; });
        if (ms < 0) {
            std::fprintf(stderr, "latency: the status bar never showed %ls\n", want);
            return 2;
        }
        move.push_back(ms);
    }
    // Type to find at its longest: Home focuses the first city, "p" the first Paris near it, and "r"
    // then looks from there through nearly every city to Probe01, the first name starting "pr",
    // timed to the read-out showing Probe01's place.
    std::vector<double> type;
    for (int i = 0; i < std::min(count, 20); ++i) {
        const std::wstring first = status.First();
        const double home =
            Time([&] { PostMessageW(map, WM_KEYDOWN, VK_HOME, 0); }, [&] { return status.First() != first; });
        const std::wstring atHome = status.First();
        const double found =
            Time([&] { PostMessageW(map, WM_CHAR, L'p', 0); }, [&] { return status.First() != atHome; });
        const double ms = Time([&] { PostMessageW(map, WM_CHAR, L'r', 0); },
                               [&] { return status.First().find(L"X:20 , Y:60 ]") != std::wstring::npos; });
        if (home < 0 || found < 0 || ms < 0) {
            std::fprintf(stderr, "latency: typing never reached Probe01\n");
            return 2;
        }
        type.push_back(ms);
        // The next round's Home starts a new text: the last key is more than a second old.
        Sleep(1100);
    }
    Report("press", press);
    Report("mappress", mapPress);
    Report("move", move);
    Report("type", type);
    return 0;
}
