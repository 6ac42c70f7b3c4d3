#pragma once
// Mouse and key messages decoded into the control model's terms (the rule is platform/ui/Input.h's).
#include "platform/win32/Win32Api.h"

// The shift state of a mouse message's key flags, with Alt from the keyboard.
TShiftState ShiftFromKeys(WPARAM keys);
// The shift state of the keyboard now: Shift, Ctrl and Alt.
TShiftState KeyShift();

// A mouse button message decoded: which button, its bit among the held ones, press or release.
struct TButtonMessage {
    TMouseButton Button = TMouseButton::mbLeft;
    unsigned Bit = 0; // 1 left, 2 right, 4 middle
    bool Down = false;
    bool Double = false;
};
// The one decoder of WM_xBUTTONDOWN/UP/DBLCLK; false for any other message.
bool ButtonMessage(UINT msg, TButtonMessage& b);
