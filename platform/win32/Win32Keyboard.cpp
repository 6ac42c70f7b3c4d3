// The keyboard among a container's windowless children: the focused child, its focus rectangle
// while keyboard cues are on, its tooltip, and the keys that move or choose.
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Text.h"

namespace {
// The key tip's tool; the hover tips count up from 1 and never get here.
constexpr UINT_PTR kKeyTipId = ~UINT_PTR{0};

TShiftState KeyShift() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}
} // namespace

RECT TContainerPeer::KeyFocusRect() const {
    TChildNavigator* nav = Container().Navigator();
    const int index = nav ? nav->Focused() : -1;
    TControl* child = index >= 0 ? nav->Child(index) : nullptr;
    if (!child) return {};
    RECT r = Scale().Device(*child);
    const int gap = Scale().Device(2);
    InflateRect(&r, gap, gap);
    return r;
}

bool TContainerPeer::KeyFocusShown() const {
    // Only once the keyboard has been used here: a mouse user sees the map as before
    // (docs/behaviour.md).
    return keyboardUsed_ && GetFocus() == Handle() &&
           !(SendMessageW(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void TContainerPeer::PaintKeyFocus(HDC dc) {
    keyFocusPainted_ = {};
    if (!Container().Navigator() || !KeyFocusShown()) return;
    const RECT r = KeyFocusRect();
    if (IsRectEmpty(&r)) return;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &r);
    keyFocusPainted_ = r;
}

void TContainerPeer::RepaintKeyFocus() {
    if (!IsRectEmpty(&keyFocusPainted_)) Invalidate(keyFocusPainted_);
    if (const RECT r = KeyFocusRect(); !IsRectEmpty(&r)) Invalidate(r);
    UpdateKeyTip();
}

void TContainerPeer::KeyFocusChanged(bool rebuilt) {
    if (!Handle()) return;
    RepaintKeyFocus();
    TChildNavigator* nav = Container().Navigator();
    if (rebuilt) NotifyWinEvent(EVENT_OBJECT_REORDER, Handle(), OBJID_CLIENT, CHILDID_SELF);
    if (GetFocus() != Handle() || !nav) return;
    if (const int index = nav->Focused(); index >= 0)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, index + 1);
}

void TContainerPeer::ShowKeyCues() {
    if (keyboardUsed_) return;
    keyboardUsed_ = true;
    if (SendMessageW(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)
        SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS),
                     0);
    else
        RepaintKeyFocus();
}

void TContainerPeer::DropKeyTip() {
    if (!keyTipWindow_) return;
    if (IsWindow(keyTipWindow_)) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = Handle();
        info.uId = kKeyTipId;
        SendMessageW(keyTipWindow_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        SendMessageW(keyTipWindow_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    keyTipWindow_ = nullptr;
}

void TContainerPeer::UpdateKeyTip() {
    DropKeyTip();
    TChildNavigator* nav = Container().Navigator();
    const int index = nav && KeyFocusShown() ? nav->Focused() : -1;
    TControl* child = index >= 0 ? nav->Child(index) : nullptr;
    if (!child || !child->EffectiveShowHint() || child->Hint().empty()) return;
    TFormPeer* form = FormPeer();
    HWND tip = form ? form->ToolTip() : nullptr;
    if (!tip) return;
    std::wstring text = WideFrom932(child->Hint());
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = Handle();
    info.uId = kKeyTipId;
    info.lpszText = text.data();
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return;
    keyTipWindow_ = tip;
    // Where a hover tip would stand: under the marker, a pointer's height down.
    RECT r = Scale().Device(*child);
    POINT at{r.left, r.bottom + GetSystemMetrics(SM_CYCURSOR) / 2};
    ClientToScreen(Handle(), &at);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

bool TContainerPeer::NavigatorMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_GETDLGCODE: {
        // Arrows, Enter and Space are the map's; Tab and Escape stay the window's.
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (m && m->message == WM_KEYDOWN) {
            if (m->wParam == VK_RETURN) result |= DLGC_WANTMESSAGE;
            ShowKeyCues();
        }
        return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const auto key = static_cast<unsigned short>(wParam);
        if (msg == WM_SYSKEYDOWN && key != VK_F10) return false;
        ShowKeyCues();
        // Nothing of this peer is touched after the key's handler: it may have freed it.
        if (!Container().DispatchKeyDown(key, KeyShift())) return false;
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
        result = Default(msg, wParam, lParam);
        if (GetKeyState(VK_TAB) < 0) ShowKeyCues();
        KeyFocusChanged(false);
        return true;
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        result = Default(msg, wParam, lParam);
        RepaintKeyFocus();
        if (msg == WM_KILLFOCUS) DropKeyTip();
        return true;
    case WM_GETOBJECT:
        result = AccessibleContainer(Handle(), wParam, lParam);
        return result != 0;
    default:
        return false;
    }
}
