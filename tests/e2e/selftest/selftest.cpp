// A small window for proving qmdriver: fixed Japanese texts, a ticking clock, a three-panel status bar
// that reports the mouse messages it gets, a button with a counter, an edit mirrored into a label and a
// command that asks an OK/Cancel question.

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace {

// Child control ids run on from 101, so kIdStatus is 109 and kIdMoves 110. kCmdAsk lies far above
// them but still fits the 16-bit low word of WM_COMMAND, where Command looks for it.
enum : int {
    kIdName = 101,
    kIdCodePage,
    kIdClock,
    kIdButton,
    kIdCount,
    kIdEdit,
    kIdMirror,
    kIdAnswer,
    kIdStatus,
    kIdMoves,
    kCmdAsk = 40001,
};

constexpr const wchar_t* kTitle = L"ドライバー試験";
constexpr UINT_PTR kClockTimer = 1;

// Counts button clicks for the whole run; Command raises it and WM_DESTROY hands it to
// PostQuitMessage as the exit code.
int clicks = 0;

HWND Item(HWND window, int id) {
    return GetDlgItem(window, id);
}

// The panel index travels in wParam with no drawing flags, so the panel keeps its default sunken
// border.
void SetPanel(HWND window, int panel, const std::wstring& text) {
    SendMessageW(Item(window, kIdStatus), SB_SETTEXTW, panel, reinterpret_cast<LPARAM>(text.c_str()));
}

void ShowClock(HWND window) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[32];
    wsprintfW(text, L"%02d:%02d:%02d.%03d", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    SetWindowTextW(Item(window, kIdClock), text);
}

// Runs inside WM_CREATE, so the children exist before CreateWindowExW returns to wWinMain. The
// font loop and the panel texts need the controls to be there already, hence they come last.
void Create(HWND window) {
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                     int id) {
        // Comparing through std::wstring compares the characters; two bare pointers would compare
        // addresses. Only the edit gets the sunken edge.
        CreateWindowExW(cls == std::wstring(L"Edit") ? WS_EX_CLIENTEDGE : 0, cls, text,
                        WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    child(L"Static", L"東京　ソ表（GMT＋09:00）", 0, 10, 10, 300, 20, kIdName);
    child(L"Static", (L"ACP=" + std::to_wstring(GetACP())).c_str(), 0, 10, 35, 150, 20, kIdCodePage);
    child(L"Static", L"", 0, 170, 35, 140, 20, kIdClock);
    child(L"Button", L"押す(&P)", BS_PUSHBUTTON, 10, 60, 100, 25, kIdButton);
    child(L"Static", L"0 回", 0, 120, 64, 100, 20, kIdCount);
    child(L"Edit", L"", ES_AUTOHSCROLL, 10, 95, 200, 22, kIdEdit);
    child(L"Static", L"", 0, 220, 97, 160, 20, kIdMirror);
    child(L"Static", L"", 0, 10, 125, 200, 20, kIdAnswer);
    child(L"Static", L"", 0, 220, 125, 160, 20, kIdMoves);
    // The status bar places itself along the bottom edge of its parent, so its position and size
    // are given as zeros.
    child(STATUSCLASSNAMEW, L"", 0, 0, 0, 0, 0, kIdStatus);
    // The program's own font, which the prefix maps to an IPA font: Japanese shows under any code page.
    HFONT font =
        CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック");
    // A child created after this loop would keep the system font. No redraw is asked for, as the
    // window is not shown yet.
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Right edges in client pixels: panel 0 ends at 170, panel 1 spans 170 to 200, and -1
    // stretches panel 2 to the end of the bar.
    int edges[] = {170, 200, -1};
    SendMessageW(Item(window, kIdStatus), SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    // Tabs centre and right-align panel texts.
    SetPanel(window, 1, L"\t12");
    SetPanel(window, 2, L"\t\t試験 版");
    ShowClock(window);
    SetTimer(window, kClockTimer, 200, nullptr);
}

// Writes the event into panel 0, replacing the last one. A left press at 12,34 reads "L down 12,34
// +L"; its release reads "L up 12,34", because the key flags no longer include the released
// button.
void Mouse(HWND window, const wchar_t* what, WPARAM keys, LPARAM point) {
    // The casts to short keep the sign: a low word of 0xFFFF gives -1, where the plain word would
    // give 65535.
    std::wstring text = std::wstring(what) + L" " + std::to_wstring(static_cast<short>(LOWORD(point))) +
                        L"," + std::to_wstring(static_cast<short>(HIWORD(point)));
    if (keys & MK_LBUTTON) text += L" +L";
    if (keys & MK_RBUTTON) text += L" +R";
    if (keys & MK_MBUTTON) text += L" +M";
    SetPanel(window, 0, text);
}

void Command(HWND window, int id, int code) {
    if (id == kIdButton && code == BN_CLICKED) {
        SetWindowTextW(Item(window, kIdCount), (std::to_wstring(++clicks) + L" 回").c_str());
    } else if (id == kIdEdit && code == EN_CHANGE) {
        // Holds 255 characters and the terminator; the mirror label shows no more than that of a
        // longer text.
        wchar_t text[256] = {};
        GetWindowTextW(Item(window, kIdEdit), text, 256);
        SetWindowTextW(Item(window, kIdMirror), (std::wstring(L"＝") + text).c_str());
    } else if (id == kCmdAsk) {
        // MessageBoxW returns only once the question is answered, but its own message loop still
        // dispatches WM_TIMER, so the clock goes on ticking meanwhile. Whatever result is not IDOK
        // counts as cancel.
        int answer = MessageBoxW(
            window, L"ファイルが見つかりません，または開くことができません。\rZ:\\tmp\\readme.htm", kTitle,
            MB_OKCANCEL);
        SetWindowTextW(Item(window, kIdAnswer), answer == IDOK ? L"答え OK" : L"答え キャンセル");
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept apart from the panel text, which shows just the latest event, so the total number of
    // moves stays readable after a click.
    static int moves = 0;
    switch (message) {
    case WM_CREATE:
        Create(window);
        return 0;
    case WM_TIMER:
        ShowClock(window);
        return 0;
    case WM_MOUSEMOVE:
        SetWindowTextW(Item(window, kIdMoves), (L"moves " + std::to_wstring(++moves)).c_str());
        Mouse(window, L"move", wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        Mouse(window, L"L down", wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        Mouse(window, L"R down", wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        Mouse(window, L"M down", wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        Mouse(window, L"L up", wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        Mouse(window, L"R up", wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        Mouse(window, L"M up", wParam, lParam);
        return 0;
    case WM_COMMAND:
        Command(window, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(clicks);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The bar classes must be registered before the window is created, since WM_CREATE already
    // makes the status bar.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW cls{};
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class brush may be a system colour index plus one instead of a real brush handle.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"QmSelfTest";
    RegisterClassW(&cls);
    HWND window = CreateWindowExW(0, cls.lpszClassName, kTitle,
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 400, 220, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; comparing with > 0 ends the loop in both
    // cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The exit code tells the test how many button clicks arrived.
    return static_cast<int>(message.wParam);
}
