#pragma once
// Where a window opens on the screens: centred on another frame or kept where the program put it,
// and moved into a work area when it would not show. The realisation finds the frames and the
// work areas; the rule is here.
#include "platform/ui/Controls.h"

#include <algorithm>
#include <optional>

struct TPlace {
    int Left = 0, Top = 0;
    bool operator==(const TPlace&) const = default;
};

// The place along one axis nearest to `place` at which `size` lies inside [low, high); low when
// it is larger than that.
int FitInto(int place, int size, int low, int high);

// wanted: where the program put the window's top left; centreOn: the frame to centre it on (the
// main window's, or the work area itself), none to keep wanted; offScreen: wanted shows on no
// screen. A centred window, or one off the screens, is fitted into work.
TPlace PlaceWindow(TPlace wanted, int width, int height, const std::optional<TRect>& centreOn,
                   const TRect& work, bool offScreen);

// Used by one realisation: defined here, where its calls inline them.
inline int FitInto(int place, int size, int low, int high) {
    return std::max(low, std::min(place, high - size));
}

inline TPlace PlaceWindow(TPlace wanted, int width, int height, const std::optional<TRect>& centreOn,
                          const TRect& work, bool offScreen) {
    TPlace place = wanted;
    if (centreOn) {
        place.Left = centreOn->Left + (centreOn->Right - centreOn->Left - width) / 2;
        place.Top = centreOn->Top + (centreOn->Bottom - centreOn->Top - height) / 2;
    }
    // Centred on a window near an edge, or entirely off the screens: into the work area.
    if (centreOn || offScreen) {
        place.Left = FitInto(place.Left, width, work.Left, work.Right);
        place.Top = FitInto(place.Top, height, work.Top, work.Bottom);
    }
    return place;
}
