#include "platform/win32/Win32Input.h"

bool ButtonMessage(UINT msg, TButtonMessage& b) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        b = {TMouseButton::mbLeft, 1, true, false};
        return true;
    case WM_LBUTTONDBLCLK:
        b = {TMouseButton::mbLeft, 1, true, true};
        return true;
    case WM_LBUTTONUP:
        b = {TMouseButton::mbLeft, 1, false, false};
        return true;
    case WM_RBUTTONDOWN:
        b = {TMouseButton::mbRight, 2, true, false};
        return true;
    case WM_RBUTTONDBLCLK:
        b = {TMouseButton::mbRight, 2, true, true};
        return true;
    case WM_RBUTTONUP:
        b = {TMouseButton::mbRight, 2, false, false};
        return true;
    case WM_MBUTTONDOWN:
        b = {TMouseButton::mbMiddle, 4, true, false};
        return true;
    case WM_MBUTTONDBLCLK:
        b = {TMouseButton::mbMiddle, 4, true, true};
        return true;
    case WM_MBUTTONUP:
        b = {TMouseButton::mbMiddle, 4, false, false};
        return true;
    default:
        return false;
    }
}

TShiftState ShiftFromKeys(WPARAM keys) {
    TShiftState s = 0;
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    if (keys & MK_LBUTTON) s |= ssLeft;
    if (keys & MK_RBUTTON) s |= ssRight;
    if (keys & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

TShiftState KeyShift() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}
