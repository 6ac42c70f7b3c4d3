#include "platform/ui/Input.h"

TShiftState ShiftState(const THeldKeys& held) {
    TShiftState s = 0;
    if (held.Shift) s |= ssShift;
    if (held.Ctrl) s |= ssCtrl;
    if (held.Alt) s |= ssAlt;
    if (held.Left) s |= ssLeft;
    if (held.Right) s |= ssRight;
    if (held.Middle) s |= ssMiddle;
    return s;
}
