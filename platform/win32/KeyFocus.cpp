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

bool TKeyFocus::Shown() const {
    // Only once the keyboard has been used here: a mouse user sees the map as before
    // (docs/behaviour.md).
    return keyboardUsed_ && GetFocus() == host_.Window() &&
           !(SendMessageW(host_.Window(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void TKeyFocus::Paint(HDC dc) {
    painted_ = {};
    if (!host_.Container().Navigator() || !Shown()) return;
    const RECT r = FocusRect();
    if (IsRectEmpty(&r)) return;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &r);
    painted_ = r;
}

void TKeyFocus::Repaint() {
    if (!IsRectEmpty(&painted_)) host_.Invalidate(painted_);
    if (const RECT r = FocusRect(); !IsRectEmpty(&r)) host_.Invalidate(r);
    UpdateTip();
}

void TKeyFocus::Changed(bool rebuilt) {
    if (!host_.Window()) return;
    Repaint();
    TChildNavigator* nav = host_.Container().Navigator();
    if (rebuilt) NotifyWinEvent(EVENT_OBJECT_REORDER, host_.Window(), OBJID_CLIENT, CHILDID_SELF);
    if (GetFocus() != host_.Window() || !nav) return;
    if (const int index = nav->Focused(); index >= 0)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, host_.Window(), OBJID_CLIENT, index + 1);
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
        // Arrows, Enter and Space are the map's; Tab and Escape stay the window's.
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (m && m->message == WM_KEYDOWN) {
            if (m->wParam == VK_RETURN) result |= DLGC_WANTMESSAGE;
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
    case WM_CHAR:
        // Enter and Space have been handled as keys; no beep for them.
        result = 0;
        return wParam == L'\r' || wParam == L' ';
    case WM_CONTEXTMENU:
        // The keyboard's context menu was the key itself, already handled.
        result = 0;
        return lParam == -1;
    case WM_SETFOCUS:
        result = host_.DefaultMessage(msg, wParam, lParam);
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
