#include "platform/win32/KeyFocus.h"

#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Text.h"

namespace {
// The key tip's tool; the hover tips count up from 1 and never get here.
constexpr UINT_PTR kKeyTipId = ~UINT_PTR{0};
} // namespace

RECT TKeyFocus::FocusRect() const {
    TChildNavigator* nav = host_.Container().Navigator();
    const int index = nav ? nav->Focused() : -1;
    TControl* child = index >= 0 ? nav->Child(index) : nullptr;
    if (!child) return {};
    RECT r = host_.Scaling().Device(*child);
    const int gap = host_.Scaling().Device(2);
    InflateRect(&r, gap, gap);
    return r;
}

RECT TKeyFocus::CursorRect() const {
    TChildNavigator* nav = host_.Container().Navigator();
    const TRect line = nav ? nav->CursorLine() : TRect{};
    if (line.Left >= line.Right) return {};
    // One device pixel wide at every scale: the first of the column's.
    const TRect d = host_.Scaling().Device(line);
    return {d.Left, d.Top, d.Left + 1, d.Bottom};
}

bool TKeyFocus::Shown() const {
    // Only once the keyboard has been used here: a mouse user sees the map as before
    // (docs/behaviour.md).
    return keyboardUsed_ && GetFocus() == host_.Window() &&
           !(SendMessageW(host_.Window(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void TKeyFocus::Paint(HDC dc) {
    painted_ = cursorPainted_ = {};
    if (!host_.Container().Navigator() || !Shown()) return;
    const RECT c = CursorRect();
    // Dotted, in the inverse of what lies under it: it shows on sea and land alike.
    for (int y = c.top; y < c.bottom; y += 2)
        PatBlt(dc, c.left, y, 1, 1, DSTINVERT);
    cursorPainted_ = c;
    const RECT r = FocusRect();
    if (IsRectEmpty(&r)) return;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &r);
    painted_ = r;
}

void TKeyFocus::Repaint() {
    for (const RECT& r : {painted_, FocusRect(), cursorPainted_, CursorRect()})
        if (!IsRectEmpty(&r)) host_.Invalidate(r);
    // Each move of a tooltip is a round trip to the display: queued keys move it once.
    tipPending_ = true;
    host_.RequestFlush();
}

void TKeyFocus::Flushed() {
    if (!tipPending_) return;
    tipPending_ = false;
    UpdateTip();
}

void TKeyFocus::Changed(bool rebuilt) {
    if (!host_.Window()) return;
    Repaint();
    TChildNavigator* nav = host_.Container().Navigator();
    if (rebuilt) NotifyWinEvent(EVENT_OBJECT_REORDER, host_.Window(), OBJID_CLIENT, CHILDID_SELF);
    if (GetFocus() != host_.Window() || !nav) return;
    // Only a move of the focus is told: the navigator's cursor moving over the map is none.
    if (const int index = nav->Focused(); index >= 0 && (rebuilt || index != announced_)) {
        announced_ = index;
        NotifyWinEvent(EVENT_OBJECT_FOCUS, host_.Window(), OBJID_CLIENT, index + 1);
    }
}

void TKeyFocus::ShowCues() {
    if (keyboardUsed_) return;
    keyboardUsed_ = true;
    if (SendMessageW(host_.Window(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)
        SendMessageW(GetAncestor(host_.Window(), GA_ROOT), WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    else
        Repaint();
}

void TKeyFocus::DropTip() {
    if (!tipWindow_) return;
    if (IsWindow(tipWindow_)) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = host_.Window();
        info.uId = kKeyTipId;
        SendMessageW(tipWindow_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        SendMessageW(tipWindow_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    tipWindow_ = nullptr;
}

void TKeyFocus::UpdateTip() {
    DropTip();
    TChildNavigator* nav = host_.Container().Navigator();
    const int index = nav && Shown() ? nav->Focused() : -1;
    TControl* child = index >= 0 ? nav->Child(index) : nullptr;
    if (!child || !child->EffectiveShowHint() || child->Hint().empty()) return;
    HWND tip = host_.ToolTip();
    if (!tip) return;
    std::wstring text = WideFrom932(child->Hint());
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = host_.Window();
    info.uId = kKeyTipId;
    info.lpszText = text.data();
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return;
    tipWindow_ = tip;
    // Where a hover tip would stand: under the marker, a pointer's height down.
    RECT r = host_.Scaling().Device(*child);
    POINT at{r.left, r.bottom + GetSystemMetrics(SM_CYCURSOR) / 2};
    ClientToScreen(host_.Window(), &at);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

bool TKeyFocus::Message(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_GETDLGCODE: {
        // Arrows, Enter, Space, Escape and typed characters are the map's; Tab stays the window's.
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (m && m->message == WM_KEYDOWN) {
            // Escape puts the navigator's cursor away; the main window has no cancel button.
            if (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) result |= DLGC_WANTMESSAGE;
            ShowCues();
        }
        return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const auto key = static_cast<unsigned short>(wParam);
        if (msg == WM_SYSKEYDOWN && key != VK_F10) return false;
        ShowCues();
        // Nothing of this peer is touched after the key's handler: it may have freed it.
        if (!host_.Container().DispatchKeyDown(key, KeyShift())) return false;
        result = 0;
        return true;
    }
    case WM_CHAR: {
        // Enter and Space have been handled as keys; no beep for them. An input method's result
        // comes here too, a character at a time.
        result = 0;
        if (wParam == L'\r' || wParam == L' ') return true;
        const wchar_t c = static_cast<wchar_t>(wParam);
        const AnsiString typed = AnsiFromWide({&c, 1});
        TWinControl& container = host_.Container();
        bool used = false;
        GuardedCall(&container, [&] { used = container.Navigator()->KeyPress(typed, GetMessageTime()); });
        return used;
    }
    case WM_KEYUP:
        // Tab's release reaches the window the focus went to by it, or stayed in.
        // Nothing here can free the window; the window procedure shows an exception.
        if (wParam == VK_TAB) host_.Container().Navigator()->TabbedTo();
        return false;
    case WM_CONTEXTMENU:
        // The keyboard's context menu was the key itself, already handled.
        result = 0;
        return lParam == -1;
    case WM_SETFOCUS:
        result = host_.DefaultMessage(msg, wParam, lParam);
        announced_ = -1;
        if (GetKeyState(VK_TAB) < 0) ShowCues();
        Changed(false);
        return true;
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        result = host_.DefaultMessage(msg, wParam, lParam);
        Repaint();
        if (msg == WM_KILLFOCUS) DropTip();
        return true;
    case WM_GETOBJECT:
        result = AccessibleContainer(host_.Window(), wParam, lParam);
        return result != 0;
    default:
        return false;
    }
}
