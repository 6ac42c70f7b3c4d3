// The floor of the whole-process benchmark (bench/wine/process.sh): the least a program shaped like
// Quillmere does under Wine. One ordinary top-level window of about the main window's size, a 200 ms
// timer whose tick does nothing, a standard message loop. Whatever Quillmere costs beyond this is its
// own doing; what this costs is Wine's and the X server's.
#include <windows.h>

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 200;

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_TIMER:
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"QuillmereFloor";
    if (!RegisterClassExW(&wc)) return 1;

    // About Quillmere's main window: a 385 x 313 client area under a caption and a menu, above a
    // status bar.
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Quillmere floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 390, 420, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    if (!SetTimer(hwnd, kTickTimer, kTickMs, nullptr)) return 1;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
