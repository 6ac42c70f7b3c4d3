// latency.exe COUNT: how long Quillmere takes to answer the pointer on its map (interaction.sh).
// Finds the running main window, then COUNT times posts a left press and release on the next probe
// marker of cities.py (Probe01, Probe02, ...) and waits for line 1's name to show it, and COUNT
// times presses the open map and waits for line 1's name to change, and COUNT times posts a move to
// the open part of the map and waits for the status bar to show its place.
// Each time runs from just before the post to the first reading of the new text; prints one line
// per kind: "press|mappress|move MEDIAN MIN MAX" in ms.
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

// Posts, then reads until the text shows: ms from just before the post, or -1 after 30 s.
template <class Post, class Shown> double Time(Post&& post, Shown&& shown) {
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    post();
    for (;;) {
        const bool done = shown();
        QueryPerformanceCounter(&now);
        if (done) return Ms(start, now);
        if (Ms(start, now) > 30000) return -1;
    }
}

void Report(const char* kind, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("%s %.2f %.2f %.2f\n", kind, median, ms.front(), ms.back());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool reload = argc > 1 && std::wstring(argv[1]) == L"reload";
    const int count = argc > 1 && !reload ? std::max(1, _wtoi(argv[1])) : 50;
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
    Report("press", press);
    Report("mappress", mapPress);
    Report("move", move);
    return 0;
}
