/*
 * Translates Win32 mouse messages and key states into the model's button and shift values. Mouse
 * handling reads the held buttons from the message, key handling asks only for the modifier keys.
 */
#include "platform/win32/Win32Input.h"

#include "platform/ui/Input.h"

// Leaves b untouched when it returns false. Windows sends a double-click message in place of the
// second press, so those cases count as presses too.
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

// The message's flags have no bit for Alt, so it is asked for separately; GetKeyState is negative
// while a key is down.
TShiftState ShiftFromKeys(WPARAM keys) {
    return ShiftState({.Shift = (keys & MK_SHIFT) != 0,
                       .Ctrl = (keys & MK_CONTROL) != 0,
                       .Alt = GetKeyState(VK_MENU) < 0,
                       .Left = (keys & MK_LBUTTON) != 0,
                       .Right = (keys & MK_RBUTTON) != 0,
                       .Middle = (keys & MK_MBUTTON) != 0});
}

TShiftState KeyShift() {
    return ShiftState({.Shift = GetKeyState(VK_SHIFT) < 0,
                       .Ctrl = GetKeyState(VK_CONTROL) < 0,
                       .Alt = GetKeyState(VK_MENU) < 0});
}
