// The fair floor of the whole-process benchmark (bench/wine/process.sh): Quillmere's main window
// written straight in Win32, without the component layer. The same manifest, the menu, a panel
// showing the map bitmap, a group box with twelve labels, a status bar with three panels, and a
// 200 ms timer that rewrites the three time texts (each changes once a second, and is set only
// then, as Quillmere does). What Quillmere costs beyond this is its component layer's doing.
#include <windows.h>

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 200;
HBITMAP map = nullptr;
HWND times[3] = {};
HWND lines[3][4] = {};
HBRUSH lineBrushes[3] = {};
// COLORREF holds blue, green, red from the high byte down: 0xEBD7FF is red FF, green D7, blue EB,
// a light pink.
const COLORREF lineColors[3] = {0xEBD7FF, 0xFFFFCA, 0xC1FFC1};
// The text last set on each time line. It starts empty, so the first Tick() writes all three.
wchar_t shown[3][32] = {};

// Serves both the map panel and the group box, told apart by child id. The window class has no
// background brush, so the whole client area must be filled here.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wparam, lparam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (GetWindowLongPtrW(hwnd, GWLP_ID) == 2) {
        // The group box: an etched frame through the middle of its caption's line.
        RECT frame{client.left, client.top + 6, client.right, client.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    } else if (HDC source = CreateCompatibleDC(dc)) {
        DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_RECT);
        // The bitmap is selected out again before the DC goes, and stays usable for the next
        // paint.
        HGDIOBJ old = SelectObject(source, map);
        // 360 x 182 at (4, 4) leaves a 4 px margin all round in the 368 x 190 panel.
        BitBlt(dc, 4, 4, 360, 182, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void Tick() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER t{{file.dwLowDateTime, file.dwHighDateTime}};
    // Tokyo and two cities, as three offsets from the local clock.
    const long long offsets[3] = {0, -9 * 3600LL, -3 * 3600LL - 1800};
    for (int i = 0; i < 3; ++i) {
        ULARGE_INTEGER u = t;
        // FILETIME counts 100 ns units, 10,000,000 to the second. A negative offset wraps as
        // unsigned and the sum wraps back, so it subtracts: at 12:00:00 local, -32400 s gives
        // 03:00:00 and -12600 s gives 08:30:00.
        u.QuadPart += static_cast<ULONGLONG>(offsets[i] * 10000000LL);
        FILETIME f{u.LowPart, u.HighPart};
        SYSTEMTIME s;
        FileTimeToSystemTime(&f, &s);
        wchar_t text[32];
        std::swprintf(text, 32, L"%04u/%02u/%02u %02u:%02u:%02u", s.wYear, s.wMonth, s.wDay, s.wHour,
                      s.wMinute, s.wSecond);
        // With five ticks a second, most stop here, which spares the label a needless repaint.
        if (std::wcscmp(text, shown[i]) == 0) continue;
        std::wcscpy(shown[i], text);
        SetWindowTextW(times[i], text);
    }
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_TIMER:
        Tick();
        return 0;
    // Sent by a label before it draws: wparam is its DC, lparam its window. The background colour
    // goes behind the glyphs and the returned brush fills the rest, so both must match. The brush
    // stays ours and must outlive the labels.
    case WM_CTLCOLORSTATIC:
        for (int line = 0; line < 3; ++line)
            for (HWND label : lines[line])
                if (label == reinterpret_cast<HWND>(lparam)) {
                    SetBkColor(reinterpret_cast<HDC>(wparam), lineColors[line]);
                    return reinterpret_cast<LRESULT>(lineBrushes[line]);
                }
        break;
    case WM_COMMAND:
        // Only the close item acts; the other commands are swallowed.
        if (LOWORD(wparam) == 40003) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Each popup belongs to the bar once appended, and the bar to the window it is given to, which
// destroys them along with itself.
HMENU Menu() {
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), help = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 40001, L"データ呼出(&L)");
    AppendMenuW(file, MF_STRING, 40002, L"データ編集(&E)");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, 40003, L"閉じる(&X)");
    AppendMenuW(help, MF_STRING, 40004, L"お読みください(&R)");
    AppendMenuW(help, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(help, MF_STRING, 40005, L"バージョン情報(&A)");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"ファイル(&F)");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"ヘルプ(&H)");
    return bar;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Registers the status bar's window class, which must exist before the bar is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    map = static_cast<HBITMAP>(LoadImageW(instance, L"WORLDMAP", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"QuillmereFairFloor";
    if (!RegisterClassExW(&wc)) return 1;
    wc.lpfnWndProc = PanelProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = L"QuillmereFairPanel";
    if (!RegisterClassExW(&wc)) return 1;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, 385, 313};
    // Grows the 385 x 313 client area by caption, borders and menu. Left and top turn negative, so
    // the size is taken as differences.
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, L"QuillmereFairFloor", L"Quillmere fair floor", style,
                                CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, Menu(), instance, nullptr);
    if (!hwnd) return 1;
    CreateWindowExW(0, L"QuillmereFairPanel", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 8, 0, 368,
                    190, hwnd, nullptr, instance, nullptr);
    // For a child window the menu argument is its id: 2 is what PanelProc tests for the group box.
    CreateWindowExW(0, L"QuillmereFairPanel", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 8, 192, 369,
                    89, hwnd, reinterpret_cast<HMENU>(2), instance, nullptr);
    HFONT font =
        CreateFontW(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, L"ＭＳ ゴシック");
    // Made before the window is shown, since the labels ask for them when they paint.
    for (int line = 0; line < 3; ++line)
        lineBrushes[line] = CreateSolidBrush(lineColors[line]);
    const wchar_t* texts[4] = {L"", L"東京", L"2001/01/01 00:00:00", L"（GMT＋09:00）"};
    const int lefts[4] = {16, 24, 144, 280}, widths[4] = {9, 121, 137, 89};
    for (int line = 0; line < 3; ++line)
        for (int k = 0; k < 4; ++k) {
            HWND label =
                CreateWindowExW(0, L"STATIC", texts[k], WS_CHILD | WS_VISIBLE | (k == 3 ? SS_CENTER : 0),
                                lefts[k], 208 + 24 * line, widths[k], 17, hwnd, nullptr, instance, nullptr);
            SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // The labels are siblings of the group box, not its children, so their colour messages
            // reach FloorProc. Raised above the box, they are clipped out of its painting.
            SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            lines[line][k] = label;
            if (k == 2) times[line] = label;
        }
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr,
                               instance, nullptr);
    // Right edges, not widths: the second part spans 170 to 200, and -1 runs to the end of the
    // bar.
    int parts[3] = {170, 200, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"45"));
    // The leading tab centres the text in its part.
    SendMessageW(bar, SB_SETTEXTW, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L"\tQuillmere 2.6"));

    // Replaces the placeholder times before the window is first shown, not 200 ms later.
    Tick();
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    if (!SetTimer(hwnd, kTickTimer, kTickMs, nullptr)) return 1;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A message handled as dialog navigation has already been dispatched, so it must not go
        // through the loop's own dispatch again.
        if (IsDialogMessageW(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
