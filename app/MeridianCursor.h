#pragma once
// A meridian chosen by keys on the focused map, as a pointer would point at it: Ctrl+Right and
// Ctrl+Left move it a degree east or west (with Shift 15), from the focused marker's own column and
// around the map's edges; while it shows, the keys that press a marker press the open map at its
// column instead, and the marker keys or Esc put it away.
#include "platform/ui/Controls.h"

class TFormMain;
class TShapeCity;

// The map's columns, one a degree.
inline constexpr int kMapColumns = 360;

// The button that a key presses a marker or the map with: Enter and Space the left one, Shift+Enter,
// Shift+F10 and the context-menu key the right one; -1 for any other key.
int PressedButton(unsigned short key, TShiftState shift);

// Column `column` moved by `degrees`, around the map's edges.
constexpr int WrapColumn(int column, int degrees) {
    const int c = (column + degrees) % kMapColumns;
    return c < 0 ? c + kMapColumns : c;
}

class TMeridianCursor {
public:
    explicit TMeridianCursor(TFormMain& form) : form_(form) {}

    bool Shown() const { return column_ >= 0; }
    // The map column it stands on, -1 while hidden; the row is the marker's it started from.
    int Column() const { return column_; }
    int Row() const { return row_; }
    // A key while the map has the focus, `from` the focused marker; true when the cursor used it.
    bool KeyDown(unsigned short key, TShiftState shift, const TShapeCity* from);
    void Hide();

private:
    TFormMain& form_;
    int column_ = -1;
    int row_ = 0;
};

struct TMapPixel {
    int X = 0, Y = 0;
};
// The map pixel under a marker's centre: a 5 x 5 marker on the panel, the map at (4, 4) in it.
inline TMapPixel MarkerPixel(const TControl& marker) {
    return {marker.Left() - 2, marker.Top() - 2};
}
