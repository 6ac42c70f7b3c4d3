#pragma once
// The keys and buttons held at an input event, as a realisation reads them, and the one rule that
// makes the event's shift state of them.
#include "platform/ui/Controls.h"

struct THeldKeys {
    bool Shift = false, Ctrl = false, Alt = false;
    bool Left = false, Right = false, Middle = false;
};

TShiftState ShiftState(const THeldKeys& held);
