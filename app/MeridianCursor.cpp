/*
 * Turns keys into moves of a column on the map and into mouse events there. Ctrl+Left and
 * Ctrl+Right come first because they alone can show the cursor; while it is hidden, other keys
 * return false.
 */
#include "app/MeridianCursor.h"

#include "app/FormMain.h"

int PressedButton(unsigned short key, TShiftState shift) {
    const bool shifted = (shift & ssShift) != 0;
    // Shift matters only for Return here, so Shift+Space is still a left press.
    if (key == vkSpace || (key == vkReturn && !shifted)) return static_cast<int>(TMouseButton::mbLeft);
    if (key == vkApps || (shifted && (key == vkReturn || key == vkF10)))
        return static_cast<int>(TMouseButton::mbRight);
    return -1;
}

bool TMeridianCursor::KeyDown(unsigned short key, TShiftState shift, const TShapeCity* from) {
    const bool ctrl = (shift & ssCtrl) != 0, shifted = (shift & ssShift) != 0;
    if (ctrl && (key == vkLeft || key == vkRight)) {
        if (!from) return false;
        if (!Shown()) {
            const TMapPixel start = MarkerPixel(*from);
            column_ = start.X;
            row_ = start.Y;
        }
        // The first key moves too: from a marker at column 359, Ctrl+Right gives 0; from 5,
        // Ctrl+Shift+Left gives 350.
        column_ = WrapColumn(column_, (shifted ? 15 : 1) * (key == vkRight ? 1 : -1));
        // The read-out the pointer would give there.
        form_.ImageMapMouseMove(form_.ImageMap, 0, column_, row_);
        form_.Panel->NavigatorChanged(TChange::Focus);
        return true;
    }
    if (!Shown() || ctrl) return false;
    if (const int button = PressedButton(key, shift); button >= 0) {
        form_.ImageMap->MouseDown(static_cast<TMouseButton>(button), shift, column_, row_);
        return true;
    }
    // A marker key or Esc: back to the markers, on the one the cursor left from.
    if (key != vkEscape && (key < vkEnd || key > vkDown)) return false;
    Hide();
    return true;
}

void TMeridianCursor::Hide() {
    if (!Shown()) return;
    // Cleared before the notification, so that a listener already finds Shown() false.
    column_ = -1;
    form_.Panel->NavigatorChanged(TChange::Focus);
}
