#pragma once
// The keys and buttons held at an input event, as a realisation reads them, and the one rule that
// makes the event's shift state of them.
#include "platform/ui/Controls.h"

struct THeldKeys {
    bool Shift = false, Ctrl = false, Alt = false;
    bool Left = false, Right = false, Middle = false;
};

TShiftState ShiftState(const THeldKeys& held);

// Used by one realisation: defined here, where its calls inline them.
inline TShiftState ShiftState(const THeldKeys& held) {
    TShiftState s = 0;
    if (held.Shift) s |= ssShift;
    if (held.Ctrl) s |= ssCtrl;
    if (held.Alt) s |= ssAlt;
    if (held.Left) s |= ssLeft;
    if (held.Right) s |= ssRight;
    if (held.Middle) s |= ssMiddle;
    return s;
}
