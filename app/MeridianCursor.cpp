#include "app/MeridianCursor.h"

#include "app/FormMain.h"

int PressedButton(unsigned short key, TShiftState shift) {
    const bool shifted = (shift & ssShift) != 0;
    if (key == vkSpace || (key == vkReturn && !shifted)) return static_cast<int>(TMouseButton::mbLeft);
    if (key == vkApps || (shifted && (key == vkReturn || key == vkF10)))
        return static_cast<int>(TMouseButton::mbRight);
    return -1;
}

int WrapColumn(int column, int degrees) {
    const int c = (column + degrees) % kMapColumns;
    return c < 0 ? c + kMapColumns : c;
}

TMapPixel MarkerPixel(const TShapeCity& marker) {
    // A 5 x 5 marker on the panel, the map at (4, 4) in it.
    return {marker.Left() - 2, marker.Top() - 2};
}

bool TMeridianCursor::KeyDown(unsigned short key, TShiftState shift, const TShapeCity* from) {
    const bool ctrl = (shift & ssCtrl) != 0, shifted = (shift & ssShift) != 0;
    if (ctrl && (key == vkLeft || key == vkRight)) {
        if (!from) return false;
        if (!Shown()) {
            const TMapPixel start = MarkerPixel(*from);
            column_ = WrapColumn(start.X, 0);
            row_ = start.Y;
        }
        const int step = shifted ? 15 : 1;
        column_ = WrapColumn(column_, key == vkRight ? step : -step);
        // The read-out the pointer would give there.
        form_.ImageMapMouseMove(form_.ImageMap, 0, column_, row_);
        form_.Panel->NavigatorChanged(TChange::Content);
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
    column_ = -1;
    form_.Panel->NavigatorChanged(TChange::Content);
}
